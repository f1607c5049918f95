// The end-user erase folder list reader: any stored text reads without harm;
// a list of folders without ';' written as the writer writes it reads back
// unchanged; every folder read from a piece holds no ';' after its first
// byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "AppMgr/BasicConversion.h"
#include "AppMgr/DerivedAppTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    std::list<std::string> any{"kept"};
    ykAppendEraseFolders(input, any);
    if (any.front() != "kept") abort();
    any.pop_front();
    for (const std::string& folder : any)
        if (folder.size() > 1 && folder.find(';', 1) != std::string::npos) abort();

    // Folders are the input cut at NUL bytes, with ';' left out.
    std::vector<std::string> folders;
    std::string current;
    for (char c : input) {
        if (c == '\0') {
            folders.push_back(current);
            current.clear();
        } else if (c != ';') {
            current += c;
        }
    }
    folders.push_back(current);
    std::list<std::string> back;
    ykAppendEraseFolders(encodeStringList(folders, ' '), back);
    if (std::vector<std::string>(back.begin(), back.end()) != folders) abort();
    return 0;
}
