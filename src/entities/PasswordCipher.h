// The platform's password cipher, as the entities use it.
#pragma once

#include <cstddef>
#include <string>

namespace ykentity {

// Overwrites a buffer in a way the compiler cannot drop.
void wipe(char* data, std::size_t size);

// Runs a text through the platform's password cipher (encrypt or decrypt);
// true on success with the result in `out`. On failure `out` is untouched
// and `why` receives the cipher's reason (never a key or the text). The
// work buffer is wiped; the text itself is never logged.
bool runCipher(bool encrypt, const std::string& in, std::string& out, std::string& why);

}  // namespace ykentity
