// The stored DB2 storage-paths list: any stored text reads without a crash,
// appends after what the list held, and a list read back from a stored text
// that a write made is the list that was written. A list whose paths hold no
// '?' always has a stored form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>

#include "AppMgr/DerivedBackupSets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Any stored text.
    std::list<std::string> read = {"kept"};
    DB2DatabaseBackupSet::decodeStoragePaths(text, read);
    if (read.empty() || read.front() != "kept") abort();

    // The same bytes as a list of paths, split at NUL bytes.
    std::list<std::string> paths;
    std::string current;
    bool holdsSeparator = false;
    for (char c : text) {
        if (c == '\0') {
            paths.push_back(current);
            current.clear();
        } else {
            holdsSeparator |= c == '?';
            current.push_back(c);
        }
    }
    if (!text.empty()) paths.push_back(current);
    std::string stored;
    const bool encoded = DB2DatabaseBackupSet::encodeStoragePaths(paths, stored);
    if (encoded == holdsSeparator) abort();
    if (!encoded) return 0;
    std::list<std::string> back;
    DB2DatabaseBackupSet::decodeStoragePaths(stored, back);
    if (back != paths) abort();
    return 0;
}
