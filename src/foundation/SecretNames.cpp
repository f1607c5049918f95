/*
 * Decides whether a name marks a secret by searching it, without regard to case, for each fixed
 * part in turn.
 */
#include "foundation/SecretNames.h"

#include <cctype>

namespace {

constexpr std::string_view kSecretNameParts[] = {"password", "passwd",     "pwd",    "key",
                                                 "token",    "credential", "secret", "auth"};

bool holdsNoCase(std::string_view text, std::string_view lowerPart)
{
    if (text.size() < lowerPart.size()) return false;
    // Each start i leaves room for the whole part; only text is lowered, so parts must be
    // lowercase: "ApiKey" matches "key" at i = 3.
    for (std::size_t i = 0; i + lowerPart.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < lowerPart.size() && std::tolower(static_cast<unsigned char>(text[i + k])) == lowerPart[k]) ++k;
        if (k == lowerPart.size()) return true;
    }
    return false;
}

}  // namespace

bool ykIsSecretName(std::string_view name)
{
    for (std::string_view part : kSecretNameParts)
        if (holdsNoCase(name, part)) return true;
    return false;
}
