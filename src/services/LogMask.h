// Log copies of XML message texts with the values of password-bearing
// fields replaced, so that no password reaches a log line.
#pragma once

#include <string>

namespace ykservice {

// The text with the value of every text field whose field tag is one of
// the password fields of the message catalogue replaced by "******". A text
// that is not XML comes back unchanged.
std::string maskSecrets(const std::string& xml);

}  // namespace ykservice
