// Request and answer XML as the log may show it. The text is read as the
// message parser reads it, and written again with the value of every field,
// element or attribute that holds a password, token, key or credential
// replaced by kMaskedXmlValue; a text the parser refuses is shown only as
// its size and digest.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ykservice {

constexpr const char* kMaskedXmlValue = "******";
// Bytes of a message text one log line shows; the rest is counted.
constexpr std::size_t kMaxLoggedXmlBytes = 63u * 1024u;

// Masked are: the content of a field whose tag (as the parser reads it:
// blanks around it and character references allowed) is one of
// SecretFieldTags.def; the content of an element below the root, and the
// value of an attribute, whose name is a secret's (ykIsSecretName). A
// message text is shown as the parser reads it (comments, processing
// instructions and the declaration left out), cut after kMaxLoggedXmlBytes
// with "… (N bytes left out)". Any other text is shown as
// "(N bytes, not a message: <status text>, SHA-256 <hex>)"; "" stays "".
std::string maskSecretXml(std::string_view xml);

// A text a message reader refused with status, as maskSecretXml shows a text
// that is no message: "(N bytes, not a message: <status text>, SHA-256 <hex>)".
std::string refusedXml(std::string_view xml, int status);

// The text as a debug-log line of that level shows it (maskSecretXml), worked
// out only when such a line is written: level < 0 (an error line) always,
// else when the debug level is at least level; "" otherwise.
std::string maskSecretXmlAt(int level, std::string_view xml);

}  // namespace ykservice
