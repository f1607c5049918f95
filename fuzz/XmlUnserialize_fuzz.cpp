// Feeds arbitrary bytes to QMMessageBase::unserialize.  Whatever it accepts
// must serialise again, in both text forms, and parse back to the same text;
// only a text holding a byte that is not UTF-8 (read from its byte
// reference) is read but not written.
#include "QMMessageBase.h"
#include "XMLDecoder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s\n[%s]\n", what, text.c_str());
    std::abort();
}

// Whether the text holds a byte reference (to U+DC80..U+DCFF); the raw
// bytes of its surrogate give no byte.
bool holdsByteReference(const std::string& text)
{
    for (std::size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 2)) {
        const bool hex = at + 2 < text.size() && text[at + 2] == 'x';
        const unsigned long codePoint = std::strtoul(text.c_str() + at + 2 + hex, nullptr, hex ? 16 : 10);
        if (codePoint >= 0xDC80 && codePoint <= 0xDCFF)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The generic kind accepts any root name; the named one checks it.
    QMMessageBase message(30, 561);
    if (message.unserialize(reinterpret_cast<const char*>(data), size) != 0)
        return 0;

    std::string utf8, ascii;
    const int written = message.serializeUTF8(utf8, false);
    if (written == QM_ERR_ENCODING && holdsByteReference(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    if (written != 0)
        fail("accepted message does not serialise", utf8);
    if (message.serialize(ascii, false) != 0)
        fail("accepted message does not serialise to ASCII", ascii);

    XMLDecoder decoder;
    QMMessageBase again(30, 561);
    if (decoder.unSerialize(again, utf8, nullptr) != 0)
        fail("own UTF-8 text refused", utf8);
    std::string utf8Again;
    if (again.serializeUTF8(utf8Again, false) != 0 || utf8Again != utf8)
        fail("UTF-8 text not stable", utf8 + "]\n[" + utf8Again);

    QMMessageBase fromAscii(30, 561);
    if (fromAscii.unserialize(ascii) != 0)
        fail("own ASCII text refused", ascii);
    std::string utf8FromAscii;
    if (fromAscii.serializeUTF8(utf8FromAscii, false) != 0 || utf8FromAscii != utf8)
        fail("ASCII text parses to another message", utf8 + "]\n[" + utf8FromAscii);

    // Copies carry everything.
    QMMessageBase copy = message;
    std::string copied;
    if (copy.serializeUTF8(copied, false) != 0 || copied != utf8)
        fail("copy differs", copied);
    return 0;
}
