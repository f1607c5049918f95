// The platform's password cipher, as the entities use it.
#pragma once

#include <cstddef>
#include <string>

#include "properties/NulScan.h"

namespace ykentity {

// Whether a secret can be enciphered whole. The cipher takes NUL-terminated
// text, so a secret holding a NUL byte would be sealed only up to that byte:
// every road that enciphers a secret for a write refuses such a secret
// (YK_INVALID_DATA with its text on the object called) before anything is
// enciphered or stored, and runCipher never enciphers one.
inline bool isSealable(const std::string& secret) noexcept { return !ykHoldsNul(secret); }

// Overwrites a buffer in a way the compiler cannot drop.
void wipe(char* data, std::size_t size);

// Runs a text through the platform's password cipher (encrypt or decrypt);
// true on success with the result in `out`. On failure `out` is untouched
// and `why` receives the cipher's reason (never a key or the text). The
// work buffer is wiped; the text itself is never logged. A text to encipher
// that is not isSealable fails without reaching the cipher.
//
// The fixed-buffer form hands the cipher a buffer of `capacity` bytes with
// the length word set to capacity (a result that does not fit fails); the
// short form sizes the buffer to the text.
bool runCipher(bool encrypt, const std::string& in, std::string& out, std::string& why, std::size_t capacity);
inline bool runCipher(bool encrypt, const std::string& in, std::string& out, std::string& why)
{
    return runCipher(encrypt, in, out, why, 2 * in.size() + 256);
}

}  // namespace ykentity
