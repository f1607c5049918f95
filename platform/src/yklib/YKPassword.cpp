// Password cipher and crypto helpers over OpenSSL.
#include "YKPassword.h"

#include "ConfigStore.h"
#include "YKPlatformInfo.h"

#include <cstring>
#include <memory>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

const char kKeySection[] = "Base";
const char kCipherKeyName[] = "sPasswordCipherKey";
const char kWrapKeyName[] = "sKeyWrapKey";
const size_t kKeyLen = 32;
const size_t kIvLen = 12;
const size_t kTagLen = 16;

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

// Clears its bytes when it goes away.
struct SecretBytes {
    std::vector<unsigned char> bytes;
    explicit SecretBytes(size_t n = 0) : bytes(n) {}
    ~SecretBytes() {
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    }
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool decodeHex(const char* hex, size_t len, std::vector<unsigned char>& out) {
    if (len % 2 != 0) return false;
    out.resize(len / 2);
    for (size_t i = 0; i < len / 2; ++i) {
        int hi = hexDigit(hex[2 * i]);
        int lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return true;
}

// Reads the 32-byte key kept under name; when absent and create is true,
// makes one at random and stores it (under the store's write lock, so two
// writers agree on one key). A present but malformed key is never replaced.
bool storedKey(const char* name, bool create, unsigned char key[kKeyLen]) {
    YKPlatformInfo info;
    std::string text;
    std::vector<unsigned char> bytes;
    if (info.getString(kKeySection, name, text)) {
        bool ok = text.size() == 2 * kKeyLen && decodeHex(text.data(), text.size(), bytes);
        if (ok) std::memcpy(key, bytes.data(), kKeyLen);
        OPENSSL_cleanse(&text[0], text.size());
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
        return ok;
    }
    if (!create) return false;
    bool ok = false;
    int rc = ykstore::update(info.getStorePath(), [&](ykstore::Store& store) {
        const std::string* existing = store.find(kKeySection, name);
        if (existing) {
            ok = existing->size() == 2 * kKeyLen && decodeHex(existing->data(), existing->size(), bytes);
            if (ok) std::memcpy(key, bytes.data(), kKeyLen);
            return false;
        }
        unsigned char fresh[kKeyLen];
        if (RAND_bytes(fresh, sizeof fresh) != 1) return false;
        store.set(kKeySection, name, Ykc::bin2hex(fresh, sizeof fresh));
        std::memcpy(key, fresh, kKeyLen);
        OPENSSL_cleanse(fresh, sizeof fresh);
        ok = true;
        return true;
    });
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    return rc == 0 && ok;
}

std::string aadFor(bool variant, unsigned long n) {
    return variant ? "YKPassword/variant/" + std::to_string(n) : std::string("YKPassword");
}

// iv | ciphertext | tag, as lower-case hex.
bool sealText(const std::string& plain, const std::string& aad, std::string& out) {
    unsigned char key[kKeyLen];
    if (!storedKey(kCipherKeyName, true, key)) return false;
    unsigned char iv[kIvLen];
    bool ok = RAND_bytes(iv, sizeof iv) == 1;
    std::vector<unsigned char> buf(kIvLen + plain.size() + kTagLen);
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    int len = 0, fin = 0;
    ok = ok && ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIvLen, nullptr) == 1 &&
         EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key, iv) == 1 &&
         EVP_EncryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()),
                           static_cast<int>(aad.size())) == 1 &&
         EVP_EncryptUpdate(ctx.get(), buf.data() + kIvLen, &len,
                           reinterpret_cast<const unsigned char*>(plain.data()),
                           static_cast<int>(plain.size())) == 1 &&
         EVP_EncryptFinal_ex(ctx.get(), buf.data() + kIvLen + len, &fin) == 1 &&
         EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLen, buf.data() + kIvLen + len + fin) == 1;
    OPENSSL_cleanse(key, sizeof key);
    if (!ok) return false;
    std::memcpy(buf.data(), iv, kIvLen);
    out = Ykc::bin2hex(buf.data(), static_cast<int>(kIvLen + len + fin + kTagLen));
    return true;
}

bool openText(const char* text, const std::string& aad, std::string& out) {
    if (!text) return false;
    std::vector<unsigned char> raw;
    if (!decodeHex(text, std::strlen(text), raw) || raw.size() < kIvLen + kTagLen) return false;
    unsigned char key[kKeyLen];
    if (!storedKey(kCipherKeyName, false, key)) return false;
    size_t ctLen = raw.size() - kIvLen - kTagLen;
    SecretBytes plain(ctLen + 1);
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    int len = 0, fin = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kIvLen, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key, raw.data()) == 1 &&
              EVP_DecryptUpdate(ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(aad.data()),
                                static_cast<int>(aad.size())) == 1 &&
              EVP_DecryptUpdate(ctx.get(), plain.bytes.data(), &len, raw.data() + kIvLen,
                                static_cast<int>(ctLen)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLen,
                                  raw.data() + kIvLen + ctLen) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), plain.bytes.data() + len, &fin) == 1;
    OPENSSL_cleanse(key, sizeof key);
    if (!ok) return false;
    out.assign(reinterpret_cast<const char*>(plain.bytes.data()), static_cast<size_t>(len + fin));
    return true;
}

// Copies result into out when it fits with its terminator.
int deliver(std::string& result, char* out, unsigned long* size) {
    bool fits = out && size && *size > 0 && result.size() < *size;
    if (fits) {
        std::memcpy(out, result.data(), result.size());
        out[result.size()] = '\0';
        *size = result.size();
    } else if (out && size && *size > 0) {
        out[0] = '\0';
    }
    if (!result.empty()) OPENSSL_cleanse(&result[0], result.size());
    return fits ? 1 : 0;
}

int fail(char* out, unsigned long* size) {
    if (out && size && *size > 0) out[0] = '\0';
    return 0;
}

}  // namespace

// ------------------------------------------------------------------ YKPassword

YKPassword::YKPassword() = default;

YKPassword::~YKPassword() {
    if (!pending_.empty()) OPENSSL_cleanse(&pending_[0], pending_.size());
}

int YKPassword::encrypt(const char* in, char* out, unsigned long* size) {
    std::string result;
    if (!in || !sealText(in, aadFor(false, 0), result)) return fail(out, size);
    return deliver(result, out, size);
}

int YKPassword::decrypt(const char* in, char* out, unsigned long* size) {
    std::string result;
    if (!openText(in, aadFor(false, 0), result)) return fail(out, size);
    return deliver(result, out, size);
}

int YKPassword::putEncPwd(const char* in) {
    if (!in) return 0;
    if (!pending_.empty()) OPENSSL_cleanse(&pending_[0], pending_.size());
    pending_ = in;
    return 1;
}

int YKPassword::getEncPwd(char* out, unsigned long* size, unsigned long n) {
    std::string result;
    if (!sealText(pending_, aadFor(true, n), result)) return fail(out, size);
    return deliver(result, out, size);
}

int YKPassword::decryptEncPwd(const char* in, char* out, unsigned long* size, unsigned long n) {
    std::string result;
    if (!openText(in, aadFor(true, n), result)) return fail(out, size);
    return deliver(result, out, size);
}

// ------------------------------------------------------------------ Ykc

YkcBucket Ykc::sha256(const void* data, int size) {
    if (size < 0 || (size > 0 && !data)) throw YkcError("sha256: bad input");
    YkcBucket out(32);
    unsigned int len = 0;
    static const unsigned char empty = 0;
    if (EVP_Digest(size > 0 ? data : &empty, static_cast<size_t>(size), out.getData(), &len, EVP_sha256(),
                   nullptr) != 1 ||
        len != 32)
        throw YkcError("sha256 failed");
    return out;
}

namespace {

YkcBucket keyWrap(const YkcBucket& in, bool wrap) {
    unsigned char key[kKeyLen];
    if (!storedKey(kWrapKeyName, wrap, key)) throw YkcError("key wrap: no wrapping key in the configuration store");
    if (in.getSize() <= 0) {
        OPENSSL_cleanse(key, sizeof key);
        throw YkcError("key wrap: empty input");
    }
    if (!wrap && (in.getSize() < 16 || in.getSize() % 8 != 0)) {
        OPENSSL_cleanse(key, sizeof key);
        throw YkcError("key unwrap: bad length");
    }
    YkcBucket out(static_cast<size_t>(in.getSize()) + 16);
    CtxPtr ctx(EVP_CIPHER_CTX_new());
    int len = 0, fin = 0;
    bool ok = ctx != nullptr;
    if (ok) EVP_CIPHER_CTX_set_flags(ctx.get(), EVP_CIPHER_CTX_FLAG_WRAP_ALLOW);
    ok = ok && EVP_CipherInit_ex(ctx.get(), EVP_aes_256_wrap_pad(), nullptr, key, nullptr, wrap ? 1 : 0) == 1 &&
         EVP_CipherUpdate(ctx.get(), out.getData(), &len, in.getData(), in.getSize()) == 1 &&
         EVP_CipherFinal_ex(ctx.get(), out.getData() + len, &fin) == 1;
    OPENSSL_cleanse(key, sizeof key);
    if (!ok || len + fin <= 0) {
        OPENSSL_cleanse(out.getData(), static_cast<size_t>(out.getSize()));
        throw YkcError(wrap ? "key wrap failed" : "key unwrap failed");
    }
    out.resize(static_cast<size_t>(len + fin));
    return out;
}

}  // namespace

YkcBucket Ykc::wrapKey(const YkcBucket& key, bool) { return keyWrap(key, true); }

YkcBucket Ykc::unWrapKey(const YkcBucket& wrapped) { return keyWrap(wrapped, false); }

std::string Ykc::bin2hex(const void* data, int size) {
    if (size < 0 || (size > 0 && !data)) throw YkcError("bin2hex: bad input");
    static const char digits[] = "0123456789abcdef";
    std::string out(static_cast<size_t>(size) * 2, '\0');
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (int i = 0; i < size; ++i) {
        out[2 * i] = digits[p[i] >> 4];
        out[2 * i + 1] = digits[p[i] & 0xf];
    }
    return out;
}

YkcBucket Ykc::hex2bin(const char* hex) {
    if (!hex) throw YkcError("hex2bin: null text");
    std::vector<unsigned char> bytes;
    if (!decodeHex(hex, std::strlen(hex), bytes)) throw YkcError("hex2bin: not a hexadecimal text");
    return YkcBucket(bytes.data(), bytes.size());
}
