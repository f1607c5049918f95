// StringParser: k separators give k+1 components (none for the empty text),
// padding only adds empty components, and the components join back into the
// text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "AppMgr/BasicConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const char sep = static_cast<char>(data[0]);
    const int n = data[1] % 16;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    size_t seps = 0;
    for (char c : text)
        seps += (c == sep);
    const size_t parts = text.empty() ? 0 : seps + 1;

    StringParser parser(text, sep);
    const std::vector<std::string>& got = parser.getComponents(n);
    const size_t expected = parts < static_cast<size_t>(n) ? static_cast<size_t>(n) : parts;
    if (got.size() != expected)
        abort();
    std::string joined;
    for (size_t i = 0; i < parts; ++i) {
        if (i != 0)
            joined.push_back(sep);
        joined += got[i];
    }
    if (joined != text)
        abort();
    for (size_t i = parts; i < got.size(); ++i)
        if (!got[i].empty())
            abort();

    // Trimming keeps a middle part of the text.
    std::string trimmed = text;
    trimWhiteSpace(trimmed);
    if (text.find(trimmed) == std::string::npos)
        abort();
    return 0;
}
