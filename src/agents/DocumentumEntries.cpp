#include "agents/DocumentumEntries.h"

#include "AppMgr/BasicConversion.h"
#include "AppMgr/Content.h"
#include "AppMgr/DerivedProperties.h"

namespace ykdocumentum {

namespace {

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
    if (names.size() < ids.size() || paths.size() < ids.size()) return false;
    for (std::size_t i = 0; i < ids.size(); ++i) add.addToContent(encodeEntry(ids[i], names[i], paths[i]));
    return true;
}

// The fields are those of StringParser(entry, ' ').getComponents(3): split
// at every space, empty fields kept, missing ones empty, the rest ignored.
// They are cut into three texts that move into the caller's vectors, without
// the parser's copy of the entry and its vector of components: a list of
// many entries is read at the cost of its texts.
void decodeEntry(const std::string& entry, std::vector<unsigned long>& ids, std::vector<std::string>& names,
                 std::vector<std::string>& paths)
{
    std::string fields[3];
    std::string::size_type start = 0;
    for (std::string& field : fields) {
        if (start > entry.size()) break;  // behind the last field: empty
        std::string::size_type end = entry.find(prop_delimiter, start);
        if (end == std::string::npos) end = entry.size();
        field.assign(entry, start, end - start);
        start = end + 1;
    }
    unsigned long id = 0;
    BasicConversion::fromString(id, fields[0]);
    ids.push_back(id);
    names.emplace_back();
    names.back().swap(fields[1]);
    transform_string_decode(names.back(), prop_no_char, prop_yes_char);
    paths.emplace_back();
    paths.back().swap(fields[2]);
    transform_string_decode(paths.back(), prop_no_char, prop_yes_char);
}

void decodeEntries(const BackupContent& entries, std::vector<unsigned long>& ids, std::vector<std::string>& names,
                   std::vector<std::string>& paths)
{
    ids.reserve(ids.size() + entries.size());
    names.reserve(names.size() + entries.size());
    paths.reserve(paths.size() + entries.size());
    for (const std::string* entry : entries) decodeEntry(*entry, ids, names, paths);
}

}  // namespace ykdocumentum
