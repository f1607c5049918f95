/*
 * Turns request and answer XML into text a log line may show. The message reader
 * ykxml::messageLogView rewrites the text under rules built from the secret field tags and the
 * secret-name test, and caps it at the byte limit. A text the reader refuses is reduced to its
 * size, status text and SHA-256 digest. maskSecretXmlAt does this work only when the line would be
 * printed.
 */
#include "foundation/LogMask.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "EvDebug.h"
#include "QMMessageBase.h"
#include "QMMessageClasses.h"
#include "XmlLogText.h"
#include "YKPassword.h"

#include "foundation/SecretNames.h"

namespace ykservice {

namespace {

// One entry per YK_SECRET_FIELD_TAG line of SecretFieldTags.def, in file order.
constexpr std::uint32_t kSecretTags[] = {
#define YK_SECRET_FIELD_TAG(tag) tag,
#include "foundation/SecretFieldTags.def"
#undef YK_SECRET_FIELD_TAG
};

bool isSecretTag(std::uint32_t tag)
{
    return std::find(std::begin(kSecretTags), std::end(kSecretTags), tag) != std::end(kSecretTags);
}

bool isSecretElementName(const char* name) { return ykIsSecretName(name); }

// The digest of a text, read in place.
std::string digestOf(std::string_view text)
{
    try {
        // sha256 takes an int length, so a text longer than INT_MAX bytes is hashed over its first
        // INT_MAX bytes only.
        const int size = text.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(text.size());
        return Ykc::bin2hex(Ykc::sha256(text.data(), size));
    } catch (...) {
        return "unavailable";
    }
}

}  // namespace

std::string maskSecretXml(std::string_view xml)
{
    if (xml.empty()) return std::string();
    const ykxml::LogViewRules rules{isSecretTag, isSecretElementName, kMaskedXmlValue, kMaxLoggedXmlBytes};
    std::string view;
    std::size_t leftOut = 0;
    const int status = ykxml::messageLogView(xml.data(), xml.size(), rules, view, leftOut);
    if (status == QM_SUCCESS) {
        // A view cut at the limit with 100 bytes left gives "… (100 bytes left out)" at its end.
        if (leftOut != 0) view += "\u2026 (" + std::to_string(leftOut) + " bytes left out)";
        return view;
    }
    return refusedXml(xml, status);
}

std::string refusedXml(std::string_view xml, int status)
{
    return "(" + std::to_string(xml.size()) + " bytes, not a message: " + QMMessageBase::statusText(status) +
           ", SHA-256 " + digestOf(xml) + ")";
}

std::string maskSecretXmlAt(int level, std::string_view xml)
{
    return level < 0 || level <= EvDebug::getDebugLevel() ? maskSecretXml(xml) : std::string();
}

}  // namespace ykservice
