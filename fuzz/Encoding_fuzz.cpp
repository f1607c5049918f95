// transform_string_encode / transform_string_decode: any text comes back from
// its encoding, the encoding holds no separator, and decoding arbitrary text
// never reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "AppMgr/BasicConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The pair: the system's own (' ', '+') most of the time, else any pair
    // whose escape is not the backquote.
    char from = ' ';
    char to = '+';
    if (data[0] & 1) {
        from = static_cast<char>(data[0]);
        to = static_cast<char>(data[1]);
        if (to == '`')
            to = '+';
    }
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    std::string encoded = text;
    transform_string_encode(encoded, from, to);
    // The separator survives only as a character the encoder itself writes
    // (a backquote, or the digits 1 and 2 behind the escape).
    if (from != '`' && from != '1' && from != '2' && from != to && encoded.find(from) != std::string::npos)
        abort();
    std::string decoded = encoded;
    transform_string_decode(decoded, from, to);
    if (decoded != text)
        abort();

    std::string raw = text;
    transform_string_decode(raw, from, to);
    return 0;
}
