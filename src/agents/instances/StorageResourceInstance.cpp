// The storage-resource agent instance: its XML settings, converted to UTF-8
// and enciphered by the platform's password cipher, stored in "XML Props".
// The codes below are only returned, never kept in the object; the settings
// text is never logged.
#include <memory>
#include <new>

#include "AppMgr/MailInstances.h"
#include "AppMgr/utilities.h"
#include "YKPassword.h"

#include "agents/instances/MailKeys.h"

YK_LITERAL_KEY(YK_SRM_XML_PROPS, "XML Props")

namespace {

constexpr int kLengthQueryFailed = -1111;
constexpr int kNoRoom = -2222;
constexpr int kCipherFailed = -3333;

using CipherStep = int (YKPassword::*)(const char*, char*, unsigned long*);

// One cipher call pattern: a length query, then the conversion into a
// zero-filled buffer of that length plus one. out receives the result up to
// its first zero byte. The cipher takes `in` as NUL-terminated text; the
// settings it enciphers never hold a NUL byte (unicodeToUtf8 refuses U+0000
// before), so nothing is sealed cut.
int runCipher(CipherStep step, const std::string& in, std::string& out)
{
    YKPassword cipher(0);
    unsigned long length = 0;
    if ((cipher.*step)(in.c_str(), nullptr, &length) == 0) return kLengthQueryFailed;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[length + 1]());
    if (!buffer) return kNoRoom;
    unsigned long room = length + 1;
    if ((cipher.*step)(in.c_str(), buffer.get(), &room) == 0) return kCipherFailed;
    out.assign(buffer.get());
    return 0;
}

}  // namespace

InstanceTypeSRMAgent::InstanceTypeSRMAgent(unsigned long instanceId) : Instance(instanceId) {}

InstanceTypeSRMAgent::~InstanceTypeSRMAgent() = default;

int InstanceTypeSRMAgent::getXMLprops(std::wstring& xml, void* ctx)
{
    std::string stored;
    const int status = getXMLpropsScrambled(stored, ctx);
    if (status != 0) return status;
    if (stored.empty()) {
        xml.clear();
        return 0;
    }
    std::string plain;
    try {
        const int deciphered = runCipher(&YKPassword::decrypt, stored, plain);
        if (deciphered != 0) return deciphered;
        return utf8ToUnicode(plain, xml);
    } catch (...) {
        return kNoRoom;
    }
}

int InstanceTypeSRMAgent::setXMLprops(const std::wstring& xml, void* ctx)
{
    std::string plain;
    std::string sealed;
    try {
        const int converted = unicodeToUtf8(xml, plain);
        if (converted != 0) return converted;
        const int enciphered = runCipher(&YKPassword::encrypt, plain, sealed);
        if (enciphered != 0) return enciphered;
    } catch (...) {
        return kNoRoom;
    }
    return setXMLpropsScrambled(sealed, ctx);
}

#include "AppMgr/rows/YkRowsDefine.h"
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_InstanceTypeSRMAgent YK_ROW_SELECTED
#include "AppMgr/rows/MailInstanceRows.def"
