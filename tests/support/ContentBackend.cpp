/*
 * Serves the content load and write operations of the subclient and instance interfaces from an
 * in-memory map keyed by owner and entity id, and builds XML texts for tests. serve registers
 * handlers that forward to load and write, while put and items let a test seed and inspect entries
 * directly. fail queues scripted answers per owner and per load or write, and takeFailure pops
 * them in order, so each queued failure answers exactly one call. write records every call in
 * writes_ before it checks for a failure. The free functions turn item lists into strings and
 * serialize message objects to UTF-8 XML.
 */
#include "ContentBackend.h"

#include "AppMgr/SubclientMessages.h"

#include "AppMgr/Properties.h"
#include "QMMessageBase.h"

namespace tb {

void ContentStore::serve(ScriptableBackend& backend)
{
    // The subclient load passes the asked type through; the instance load below passes 0, so it
    // always delivers entries of every type.
    backend.on<SCInterface, 9>([this](unsigned long id, long, std::string& err, ContentCallBack* cb, void*, bool,
                                      int type, bool) { return load(kSubclient, id, type, err, cb); });
    backend.on<SCInterface, 10>([this](unsigned long id, int type, const std::list<std::string*>& add,
                                       const std::list<std::string*>& del, bool isFiles, bool pit, bool full,
                                       std::string& err, void*, int*) {
        // The braces leave add and del empty; write fills them from the raw item lists.
        return write({kSubclient, id, type, {}, {}, isFiles, pit, full}, add, del, err);
    });
    backend.on<InstInterface, 10>([this](unsigned long id, long, std::string& err, ContentCallBack* cb, void*) {
        return load(kInstance, id, 0, err, cb);
    });
    backend.on<InstInterface, 11>([this](unsigned long id, int type, const std::list<std::string*>& add,
                                         const std::list<std::string*>& del, bool isFiles, bool pit, bool full,
                                         std::string& err, void*, int*) {
        return write({kInstance, id, type, {}, {}, isFiles, pit, full}, add, del, err);
    });
}

void ContentStore::put(ContentOwner owner, unsigned long id, int type, const std::string& text)
{
    // Unlike write, put does no duplicate check, so putting the same text twice stores two
    // entries.
    entries_[{owner, id}].push_back({type, text});
}

std::vector<std::string> ContentStore::items(ContentOwner owner, unsigned long id, int type) const
{
    std::vector<std::string> out;
    // find rather than operator[], so a const lookup of an unknown entity returns an empty vector
    // and inserts nothing.
    auto it = entries_.find({owner, id});
    if (it == entries_.end()) return out;
    for (const ContentEntry& e : it->second)
        if (e.type == type) out.push_back(e.text);
    return out;
}

void ContentStore::fail(ContentOwner owner, bool load, int status, const std::string& text, bool deliverFirst)
{
    failures_[{owner, load}].push_back({status, text, deliverFirst});
}

bool ContentStore::takeFailure(ContentOwner owner, bool load, Failure& f)
{
    auto it = failures_.find({owner, load});
    // A deque emptied by earlier pops stays in the map, so the empty check is needed as well as
    // the lookup.
    if (it == failures_.end() || it->second.empty()) return false;
    f = it->second.front();
    it->second.pop_front();
    return true;
}

int ContentStore::load(ContentOwner owner, unsigned long id, int type, std::string& err, ContentCallBack* cb)
{
    Failure f{};
    bool failing = takeFailure(owner, true, f);
    // A failure without deliverFirst skips delivery entirely; with it, the entries are delivered
    // and the failure status is still returned.
    if (!failing || f.deliverFirst) {
        // announce_ stays -1 until setCaseSensitive is called, and while it is -1 the callback is
        // not told a case rule.
        if (announce_ >= 0) cb->SetCaseSensitive(announce_ == 1);
        // operator[] inserts an empty list for an unknown id, so loading an unknown entity
        // delivers nothing and returns 0. For example, with stored types 1, 2, 1, asking for type
        // 1 gives two callbacks and type 0 gives three.
        for (const ContentEntry& e : entries_[{owner, id}])
            if (type == 0 || e.type == type) cb->initContentCallback(static_cast<unsigned long>(e.type), e.text);
    }
    // err is written only when a failure was queued.
    if (!failing) return 0;
    err = f.text;
    return f.status;
}

int ContentStore::write(ContentWrite w, const BackupContent::ItemList& add, const BackupContent::ItemList& del,
                        std::string& err)
{
    w.add = texts(add);
    w.del = texts(del);
    // The write is recorded before the failure check, so failed writes also appear in writes().
    writes_.push_back(w);
    const ContentOwner owner = w.owner;
    const unsigned long id = w.id;
    const int type = w.type;
    Failure f{};
    // A failing write returns before the stored list is touched.
    if (takeFailure(owner, false, f)) {
        err = f.text;
        return f.status;
    }
    std::vector<ContentEntry>& stored = entries_[{owner, id}];
    // Deletes run before adds. For example, stored [a, b] with del a and add a ends as [b, a].
    for (const std::string* item : del) {
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            if (it->type == type && it->text == *item) {
                // erase invalidates the iterator, and the break right after it also limits each
                // delete item to the first match.
                stored.erase(it);
                break;
            }
        }
    }
    for (const std::string* item : add) {
        bool present = false;
        // Items appended earlier in this loop are seen here, so an item repeated in add is stored
        // once.
        for (const ContentEntry& e : stored) present = present || (e.type == type && e.text == *item);
        if (!present) stored.push_back({type, *item});
    }
    return 0;
}

std::vector<std::string> texts(const BackupContent::ItemList& list)
{
    std::vector<std::string> out;
    // A null item pointer is recorded as "<null>" instead of being dereferenced.
    for (const std::string* item : list) out.push_back(item ? *item : std::string("<null>"));
    return out;
}

std::vector<std::string> texts(const BackupContent& list) { return texts(list.getList()); }

BackupContent contentOf(const std::vector<std::string>& items)
{
    BackupContent list;
    for (const std::string& item : items) list.addToContent(item);
    return list;
}

std::string sharePointItemXml(const std::string& key, const std::string& other)
{
    constexpr std::uint32_t tag = 233964484;
    QMMessageBase item(13, 711, tag, "ZARiz_SharePointItem");
    item.setstring(8, 26, key, tag, 13379646);
    // An empty other leaves that field unset rather than writing an empty value.
    if (!other.empty()) item.setstring(9, 27, other, tag, 13379647);
    std::string xml;
    item.serializeUTF8(xml);
    return xml;
}

std::string fileTypesXml(const std::vector<std::pair<std::string, std::vector<std::string>>>& types)
{
    App::FileTypesAndExtensionsResp resp;
    std::vector<QMMessageBase> entries;
    for (const auto& t : types) {
        App::ExtensionListForFileType entry;
        // Each pair becomes one entry holding the type name and its list of patterns.
        ykmsg::setText(entry, ykmsg::kFileTypeName, t.first);
        ykmsg::setTexts(entry, ykmsg::kFileTypeExtensions, t.second);
        entries.push_back(entry);
    }
    ykmsg::setEntries(resp, ykmsg::kFileTypesResponseGroups, entries);
    std::string xml;
    resp.serializeUTF8(xml);
    return xml;
}

std::string spDatabaseListXml(const std::vector<SpDatabase>& databases)
{
    constexpr std::uint32_t listTag = 1694498860;
    constexpr std::uint32_t infoTag = 1694498861;
    QMMessageBase list(101, 44, listTag, "IdxMetadata_SharePoint_DatabaseList");
    std::vector<QMMessageBase> infos;
    for (const SpDatabase& d : databases) {
        QMMessageBase info(101, 45, infoTag, "IdxMetadata_SharePoint_DBInfo");
        // A null pointer field is skipped, so it is absent from that database's XML.
        if (d.directory) info.setstring(0, 0, d.directory, infoTag, 4);
        if (d.database) info.setstring(1, 1, d.database, infoTag, 5);
        if (d.server) info.setstring(2, 2, d.server, infoTag, 6);
        infos.push_back(info);
    }
    // All database entries go into the list message as a single list field.
    list.setlistobject(0, 0, infos, listTag, 1);
    std::string xml;
    list.serializeUTF8(xml);
    return xml;
}

}  // namespace tb
