// Request and answer XML as the log may show it: the value of every element
// or attribute that can hold a password, token or key is replaced by
// kMaskedXmlValue. Works on any text (also one that is not well formed).
#pragma once

#include <string>

namespace ykservice {

constexpr const char* kMaskedXmlValue = "******";

// Masked are: the content of an element whose tag attribute names a field of
// SecretFieldTags.def; the content of an element, and the value of an
// attribute, whose name holds "password", "passwd", "pwd", "secret" or
// "token" or ends in "key" (any case). Content runs to the element's own end
// tag; without one, to the end of the text.
std::string maskSecretXml(const std::string& xml);

}  // namespace ykservice
