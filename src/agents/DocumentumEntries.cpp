/*
 * Converts between the text entries of the Documentum content lists and parallel id, name and path
 * vectors. encodeEntry joins an id with the encoded name and path using prop_delimiter, and
 * encodeEntries appends one such entry per id to a BackupContent. decodeEntry splits an entry back
 * into its three fields, and decodeEntries does this for a whole content. The vectors stay aligned
 * by position because each decoded entry pushes exactly one element onto each vector.
 */
#include "agents/DocumentumEntries.h"

#include "AppMgr/BasicConversion.h"
#include "AppMgr/Content.h"
#include "AppMgr/DerivedProperties.h"

namespace ykdocumentum {

namespace {

constexpr int kEntryFields = 3;

// Ids are written and read back as unsigned long, so builds where it has fewer than 64 bits are
// refused.
static_assert(sizeof(unsigned long) == 8, "entry ids keep all 64 bits");

}  // namespace

std::string encodeEntry(unsigned long id, std::string name, std::string path)
{
    std::string entry;
    BasicConversion::toString(id, entry);
    entry += prop_delimiter;
    entry += transform_string_encode(name, prop_no_char, prop_yes_char);
    entry += prop_delimiter;
    entry += transform_string_encode(path, prop_no_char, prop_yes_char);
    return entry;
}

bool encodeEntries(const std::vector<unsigned long>& ids, const std::vector<std::string>& names,
                   const std::vector<std::string>& paths, BackupContent& add)
{
    // Checked before anything is appended, so a failed call leaves add unchanged.
    if (names.size() < ids.size() || paths.size() < ids.size()) return false;
    for (std::size_t i = 0; i < ids.size(); ++i) add.addToContent(encodeEntry(ids[i], names[i], paths[i]));
    return true;
}

void decodeEntry(const std::string& entry, std::vector<unsigned long>& ids, std::vector<std::string>& names,
                 std::vector<std::string>& paths)
{
    StringParser parser(entry, prop_delimiter);
    // Requests exactly kEntryFields components, so fields[0] to fields[2] are the only indexes
    // used.
    std::vector<std::string>& fields = parser.getComponents(kEntryFields);
    unsigned long id = 0;
    BasicConversion::fromString(id, fields[0]);
    ids.push_back(id);
    names.push_back(std::move(transform_string_decode(fields[1], prop_no_char, prop_yes_char)));
    paths.push_back(std::move(transform_string_decode(fields[2], prop_no_char, prop_yes_char)));
}

void decodeEntries(const BackupContent& entries, std::vector<unsigned long>& ids, std::vector<std::string>& names,
                   std::vector<std::string>& paths)
{
    // Each entry adds exactly one element to each vector, so capacity grows by entries.size().
    ids.reserve(ids.size() + entries.size());
    names.reserve(names.size() + entries.size());
    paths.reserve(paths.size() + entries.size());
    for (const std::string* entry : entries) decodeEntry(*entry, ids, names, paths);
}

}  // namespace ykdocumentum
