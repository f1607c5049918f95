// Password cipher and key wrapping (libYkLib), over OpenSSL.
//
// Texts are enciphered with AES-256-GCM; the key is a 64-digit hexadecimal
// text in section "Base", key "sPasswordCipherKey" of the configuration
// store, made at random and stored on first use. No key lives in the code.
// Deciphering tampered or foreign text fails (zero answer).
//
// Cipher text form: lower-case hexadecimal of iv (12 bytes) | cipher text |
// GCM tag (16 bytes), so a text of n bytes becomes 2 * (n + 28) characters.
// Key wrapping (Ykc::wrapKey) uses AES-256 key wrap with padding (RFC 5649)
// under a second key, section "Base", key "sKeyWrapKey", made the same way.
// Both keys belong to the store of the process focus (YKPI_Focus).
//
// Each key made is recorded beside the store, in "<store>.keys" (section
// "Keys", the key's name, a SHA-256 check text of the key; never the key).
// A key is made only when the store never had one: the record does not list
// it (and holds nothing it cannot read), and the store holds no entry, no
// line that fails to parse and no text one byte away from the key's name. A
// key that the record lists but the store lacks (a damaged or removed line,
// a store restored from before the key, a lost store), a key that differs
// from its record, or a malformed key entry fails every operation that needs
// the key (YKPWD_KEY_DAMAGED) and the store is left as it is, so that no
// password or wrapped key enciphered before is lost to a new key. A store
// with keys but no record yet gains one at the first use of either key.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

// Why the last operation of a YKPassword failed.
enum YKPasswordStatus : int {
    YKPWD_OK = 0,
    YKPWD_BAD_ARGUMENT = 1,      // null text, output or size
    YKPWD_OUTPUT_TOO_SMALL = 2,  // the result does not fit with its terminator
    YKPWD_NO_KEY = 3,            // deciphering with no key in the store
    YKPWD_KEY_DAMAGED = 4,       // key entry malformed or lost, or the store damaged where it may be
    YKPWD_STORE_FAILED = 5,      // the store cannot be read or written (or YK_HOME is unset)
    YKPWD_REJECTED = 6,          // not a text enciphered with this key and variant
    YKPWD_CIPHER_FAILED = 7,     // the crypto library failed
};

class YKPassword {
public:
    YKPassword();
    // The variant argument selects nothing: every object uses the store's
    // one password cipher key.
    explicit YKPassword(int variant);
    ~YKPassword();
    // Non-zero on success; *size is the capacity of out and receives the
    // length of the result (without its terminator). A result that does not
    // fit with its terminator fails; on failure out holds an empty text
    // (when its capacity is at least 1) and *size is left as it was.
    // Length query: with a null out, *size receives the length of the result
    // (without its terminator) and the answer is non-zero; a buffer of that
    // length plus one then holds it. The enciphered form of a text always
    // has the same length.
    int encrypt(const char* in, char* out, unsigned long* size);
    int decrypt(const char* in, char* out, unsigned long* size);
    // Accepts a plain password for getEncPwd; non-zero when accepted.
    int putEncPwd(const char* in);
    // The enciphered form of the password given to putEncPwd for variant n
    // (the variant is bound into the cipher text as associated data).
    int getEncPwd(char* out, unsigned long* size, unsigned long n);
    // Deciphers a text made by getEncPwd for the same variant n.
    int decryptEncPwd(const char* in, char* out, unsigned long* size, unsigned long n);
    // Status of the last operation (YKPasswordStatus), and a short English
    // text for a status; neither ever holds a key or a password.
    int getLastStatus() const { return status_; }
    static const char* statusText(int status);
private:
    std::string pending_;
    int status_ = YKPWD_OK;
};

// Byte buffer of the crypto library.
class YkcBucket {
public:
    explicit YkcBucket(size_t size = 0) : bytes_(size) {}
    YkcBucket(const void* data, size_t size)
        : bytes_(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + size) {}
    unsigned char* getData() { return bytes_.data(); }
    const unsigned char* getData() const { return bytes_.data(); }
    int getSize() const { return static_cast<int>(bytes_.size()); }
    void resize(size_t n) { bytes_.resize(n); }
private:
    std::vector<unsigned char> bytes_;
};

class YkcError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Crypto helpers; each throws YkcError on failure.
class Ykc {
public:
    // The data ciphers; properties store them as their integer values.
    enum CIPHER : int {
        NO_CIPHER = 0,
        BLOWFISH = 1,
        AES = 2,
        SERPENT = 3,
        TWOFISH = 4,
        DES3 = 5,
        GOST = 6,
    };
    static YkcBucket sha256(const void* data, int size);
    // Wraps a key with the store's wrapping key (AES key wrap with padding).
    // The flag is accepted for compatibility and has no effect. Unwrapping
    // never creates the wrapping key; it throws when there is none.
    static YkcBucket wrapKey(const YkcBucket& key, bool flag);
    static YkcBucket unWrapKey(const YkcBucket& wrapped);
    static YkcBucket unWrapKey(const std::string& hex) { return unWrapKey(hex2bin(hex.c_str())); }
    // Lower-case hexadecimal text.
    static std::string bin2hex(const void* data, int size);
    static std::string bin2hex(const YkcBucket& b) { return bin2hex(b.getData(), b.getSize()); }
    // Accepts either letter case; throws on odd length or a non-hex digit.
    static YkcBucket hex2bin(const char* hex);
};
