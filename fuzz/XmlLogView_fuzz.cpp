// Feeds arbitrary bytes to the log view of message texts. A refused text
// leaves no view; a view keeps to its size and, read again, gives itself; it
// shows a byte reference as a reference, so the bytes of a lone surrogate
// of U+DC80..U+DCFF are in it only when the text held them raw.
#include "XmlLogText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t kSecretTag = 7;
constexpr std::size_t kMaxBytes = 4096;

void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s\n[%s]\n", what, text.c_str());
    std::abort();
}

bool holdsByteSurrogate(const std::string& view)
{
    return view.find("\xED\xB2") != std::string::npos || view.find("\xED\xB3") != std::string::npos;
}

bool secretField(std::uint32_t tag) { return tag == kSecretTag; }
bool secretName(const char* name) { return std::string(name).find("secret") != std::string::npos; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ykxml::LogViewRules rules{secretField, secretName, "******", kMaxBytes};
    const char* text = reinterpret_cast<const char*>(data);
    std::string view;
    std::size_t leftOut = 0;
    if (ykxml::messageLogView(text, size, rules, view, leftOut) != 0) {
        if (!view.empty() || leftOut != 0)
            fail("a refused text left a view", view);
        return 0;
    }
    if (view.size() > kMaxBytes)
        fail("view past its size", view);
    if (std::memchr(text, 0xED, size) == nullptr && holdsByteSurrogate(view))
        fail("a byte reference shown as raw bytes", view);
    if (leftOut == 0) {
        std::string again;
        std::size_t againLeft = 0;
        if (ykxml::messageLogView(view.data(), view.size(), rules, again, againLeft) != 0 || again != view)
            fail("view not stable", view + "]\n[" + again);
    }
    return 0;
}
