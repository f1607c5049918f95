// The document-repository subclient: one definition per row of
// AppMgr/rows/DocumentumSubclientRows.def, and its four lists.
#include "AppMgr/DocumentumSubclient.h"

#include <vector>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/Content.h"
#include "AppMgr/DerivedProperties.h"
#include "agents/DocumentumEntries.h"
#include "agents/subclients/DatabaseSubclientInternal.h"

DocumentumSubclient::DocumentumSubclient(unsigned long subclientId) : SubclientConf(subclientId) {}
DocumentumSubclient::~DocumentumSubclient() = default;

#include "AppMgr/rows/YkRowsDefine.h"
#include "AppMgr/rows/DocumentumSubclientRows.def"

// ---------------------------------------------------------------- lists

namespace {

// These are the content types handed to updateFiles and getFiles. The full-text-index list and the
// storage-area list keep separate entries under them.
constexpr int kFullTextIndexContent = 16;
constexpr int kStorageAreaContent = 17;

// A number of a stored pair: a part that holds none reads as 0.
template <class N>
N numberOf(const std::string& part)
{
    N number = 0;
    BasicConversion::fromString(number, part);
    return number;
}

// Names are encoded before they are joined and decoded after they are split, and setEncryptedList
// and getEncryptedList depend on this matched pair.
std::string encoded(std::string text) { return transform_string_encode(text, prop_no_char, prop_yes_char); }
std::string decoded(std::string text) { return transform_string_decode(text, prop_no_char, prop_yes_char); }

// The pairs of a stored list text, in order; a trailing part without its
// partner is dropped.
template <class F>
void forEachPair(const std::string& text, F&& take)
{
    StringParser parser(text, prop_delimiter);
    const std::vector<std::string>& parts = parser.getComponents(0);
    // Writing the bound as i + 1 < size avoids unsigned wrap on an empty list. With 5 parts, the
    // pairs are (0,1) and (2,3), and part 4 is dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) take(parts[i], parts[i + 1]);
}

// One list text of pairs: each pair's two fields, then pairs, joined by
// single blanks.
template <class A, class B, class F>
std::string pairText(const std::list<A>& first, const std::list<B>& second, F&& fields)
{
    std::string text;
    auto b = second.cbegin();
    // The loop runs on first and moves b alongside it. Callers check beforehand that second is at
    // least as long, so b never passes its end, and any extra items in second are ignored. For
    // example, ids {7,9} with streams {2,3} give 7, 2, 9, 3 joined by the delimiter.
    for (auto a = first.cbegin(); a != first.cend(); ++a, ++b) {
        if (!text.empty()) text += prop_delimiter;
        text += fields(*a, *b);
    }
    return text;
}

template <class T>
std::string textOf(const T& value)
{
    std::string text;
    BasicConversion::toString(value, text);
    return text;
}

}  // namespace

int DocumentumSubclient::setStreams(std::list<unsigned long> ids, std::list<int> streams, void* ctx)
{
    // Fewer streams than ids is refused as invalid data and nothing is written; extra streams are
    // dropped.
    if (streams.size() < ids.size()) return RowAccess::refuseInvalidData(*this);
    const std::string text = pairText(ids, streams, [](unsigned long id, int count) {
        return textOf(id) + prop_delimiter + textOf(count);
    });
    return RowAccess::set<YkPit::Keep, std::string>(*this, ykscd::YK_DOCUMENTUM_STREAMS, APPMGR_PROP_STRING, text,
                                                    ctx);
}

// Decoded pairs are appended to the caller's lists, which are not cleared. An absent property
// reads as the default text and appends nothing with status 0.
int DocumentumSubclient::getStreams(std::list<unsigned long>& ids, std::list<int>& streams, void* ctx)
{
    std::string text;
    const int status = RowAccess::get<std::string, YkAbsent::Default, YkHow::Plain>(
        *this, ykscd::YK_DOCUMENTUM_STREAMS, APPMGR_PROP_STRING, text, YK_DEFAULT_STR_PROP_VALUE, 0, ctx);
    if (status != 0) return status;
    forEachPair(text, [&](const std::string& id, const std::string& count) {
        ids.push_back(numberOf<unsigned long>(id));
        streams.push_back(numberOf<int>(count));
    });
    return status;
}

int DocumentumSubclient::setEncryptedList(std::list<std::string> names, std::list<bool> flags, void* ctx)
{
    // Fewer flags than names is refused as invalid data and nothing is written; extra flags are
    // dropped.
    if (flags.size() < names.size()) return RowAccess::refuseInvalidData(*this);
    const std::string text = pairText(names, flags, [](const std::string& name, bool flag) {
        return encoded(name) + prop_delimiter + textOf(flag);
    });
    return RowAccess::set<YkPit::Keep, std::string>(*this, ykscd::YK_DOCUMENTUM_SA_ENCRYPTION, APPMGR_PROP_STRING,
                                                    text, ctx);
}

int DocumentumSubclient::getEncryptedList(std::list<std::string>& names, std::list<bool>& flags, void* ctx)
{
    std::string text;
    const int status = RowAccess::get<std::string, YkAbsent::Default, YkHow::Plain>(
        *this, ykscd::YK_DOCUMENTUM_SA_ENCRYPTION, APPMGR_PROP_STRING, text, YK_DEFAULT_STR_PROP_VALUE, 0, ctx);
    if (status != 0) return status;
    // Names are appended in stored order to the caller's lists, which are not cleared.
    forEachPair(text, [&](const std::string& name, const std::string& flag) {
        names.push_back(decoded(name));
        bool on = false;
        // A flag text that does not convert leaves on at false.
        BasicConversion::fromString(on, flag);
        flags.push_back(on);
    });
    return status;
}

// ---------------------------------------------------------------- content lists

namespace {

template <class T>
std::vector<T> vectorOf(const std::list<T>& list)
{
    return std::vector<T>(list.begin(), list.end());
}

template <class T>
void append(std::list<T>& list, const std::vector<T>& items)
{
    list.insert(list.end(), items.begin(), items.end());
}

}  // namespace

// The lists are references to the setters' by-value copies, so dropping entries here never changes
// the caller's lists. After the size check, entries are encoded and updated under the given
// content type, with an empty BackupContent passed beside them.
int DocumentumSubclient::writeEntries(int type, std::list<unsigned long>& ids, std::list<std::string>& names,
                                      std::list<std::string>& paths, bool dropUnnamed, void* ctx)
{
    // names and paths must each be at least as long as ids, which also keeps the dereferences in
    // the drop loop inside their lists.
    if (names.size() < ids.size() || paths.size() < ids.size()) return RowAccess::refuseInvalidData(*this);
    if (dropUnnamed) {
        auto n = names.begin();
        auto p = paths.begin();
        for (auto i = ids.begin(); i != ids.end();) {
            // The three lists are walked together and a triple is erased when its name is empty.
            // For example, ids {1,2} with names {"a",""} keep only id 1 and its path.
            if (n->empty()) {
                i = ids.erase(i);
                n = names.erase(n);
                p = paths.erase(p);
            } else {
                ++i, ++n, ++p;
            }
        }
    }
    return guarded("DocumentumSubclient::updateFiles", [&] {
        BackupContent add;
        ykdocumentum::encodeEntries(vectorOf(ids), vectorOf(names), vectorOf(paths), add);
        return ApplBackupContent::updateFiles(type, add, BackupContent(), ctx, nullptr);
    });
}

// Entries are appended to the caller's lists, which are not cleared. A nonzero status from
// getFiles is returned with the lists untouched.
int DocumentumSubclient::readEntries(int type, std::list<unsigned long>& ids, std::list<std::string>& names,
                                     std::list<std::string>& paths, void* ctx)
{
    return guarded("DocumentumSubclient::getFiles", [&] {
        BackupContent entries;
        const int status = ApplBackupContent::getFiles(type, entries, ctx);
        if (status != 0) return status;
        std::vector<unsigned long> readIds;
        std::vector<std::string> readNames, readPaths;
        ykdocumentum::decodeEntries(entries, readIds, readNames, readPaths);
        append(ids, readIds);
        append(names, readNames);
        append(paths, readPaths);
        return 0;
    });
}

int DocumentumSubclient::setFTIList(std::list<unsigned long> ids, std::list<std::string> names,
                                    std::list<std::string> paths, void* ctx)
{
    // Full-text-index entries with an empty name are dropped before writing.
    return writeEntries(kFullTextIndexContent, ids, names, paths, true, ctx);
}

int DocumentumSubclient::getFTIList(std::list<unsigned long>& ids, std::list<std::string>& names,
                                    std::list<std::string>& paths, void* ctx)
{
    return readEntries(kFullTextIndexContent, ids, names, paths, ctx);
}

int DocumentumSubclient::setSAList(std::list<unsigned long> ids, std::list<std::string> names,
                                   std::list<std::string> paths, void* ctx)
{
    // Storage-area entries are all written, including those with an empty name.
    return writeEntries(kStorageAreaContent, ids, names, paths, false, ctx);
}

int DocumentumSubclient::getSAList(std::list<unsigned long>& ids, std::list<std::string>& names,
                                   std::list<std::string>& paths, void* ctx)
{
    return readEntries(kStorageAreaContent, ids, names, paths, ctx);
}
