// Password cipher and crypto helpers over OpenSSL.
#include "YKPassword.h"

#include "ConfigStore.h"
#include "YKPlatformInfo.h"
#include "YkForkGuard.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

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

// The crypto library keeps locks of its own (its random generator's, its
// tables of algorithms) that fork() does not release and that it does not
// make fresh in a child: a child forked while another thread was inside it
// could wait for ever at its first call. Every call of it here runs under
// this lock, which the fork guard takes before fork(). A key is made under
// the configuration store's writer lock, hence the rank above the store's.
struct CipherLock {
    std::mutex mutex;
    YkForkGuard acrossFork{ykfork::kCipher, mutex};
};

// Never destroyed: threads may encipher while the process exits.
CipherLock& cipherLock() {
    static CipherLock* lock = new CipherLock();
    return *lock;
}

// Made when the library is loaded, before any thread of the host can fork
// (a child forked while another thread was making it would wait on it).
const bool cipherLockMade = (cipherLock(), true);

// Holds the cipher lock for the rest of a scope, in which no other lock is
// taken.
struct InCipher {
    std::lock_guard<std::mutex> hold{cipherLock().mutex};
};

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

// True when text holds, without regard to ASCII case, word or a text one
// byte away from it (one byte changed, added or missing).
bool nearlyContains(const std::string& text, const std::string& word) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    // Edit distance of word's prefixes to the best text piece ending here.
    std::vector<size_t> cost(word.size() + 1);
    for (size_t i = 0; i <= word.size(); ++i) cost[i] = i;
    if (cost[word.size()] <= 1) return true;
    for (char c : text) {
        size_t diagonal = cost[0];
        cost[0] = 0;
        for (size_t i = 1; i <= word.size(); ++i) {
            size_t above = cost[i];
            cost[i] = std::min({cost[i] + 1, cost[i - 1] + 1, diagonal + (lower(word[i - 1]) == lower(c) ? 0 : 1)});
            diagonal = above;
        }
        if (cost[word.size()] <= 1) return true;
    }
    return false;
}

// Every key a store can hold, in the order its record lists them.
const char* const kKeyNames[] = {kCipherKeyName, kWrapKeyName};
const size_t kCheckLen = 32;

// Beside the store lives a record of the keys it has held: for each key made,
// a check text (a SHA-256 over a label, the key's name and the key) under
// section "Keys". It outlives any damage to the store's key lines, a store
// restored from a copy made before the key, and a lost store, so that only a
// store that never had a key gets one. It holds no key, and a check text says
// nothing about its key.
const char kRecordSection[] = "Keys";

std::string recordPath(const std::string& storePath) { return storePath + ".keys"; }

bool isKeyName(const std::string& name) {
    for (const char* known : kKeyNames)
        if (ykstore::equalNoCase(name, known)) return true;
    return false;
}

// The check text of key under name (lower-case hexadecimal); empty when the
// crypto library fails.
std::string keyCheck(const char* name, const unsigned char key[kKeyLen]) {
    static const char label[] = "YKPassword key check";
    const size_t nameLen = std::strlen(name);
    SecretBytes input(sizeof label + nameLen + 1 + kKeyLen);
    unsigned char* p = input.bytes.data();
    std::memcpy(p, label, sizeof label);  // with its terminator, as a separator
    std::memcpy(p + sizeof label, name, nameLen + 1);
    std::memcpy(p + sizeof label + nameLen + 1, key, kKeyLen);
    unsigned char digest[kCheckLen];
    unsigned int len = 0;
    InCipher cipher;
    if (EVP_Digest(input.bytes.data(), input.bytes.size(), digest, &len, EVP_sha256(), nullptr) != 1 ||
        len != kCheckLen)
        return std::string();
    return Ykc::bin2hex(digest, static_cast<int>(len));
}

// True when the record holds nothing but well-formed check texts of keys
// this code knows: only then can a key it does not list be taken as never
// made.
bool recordIntact(const ykstore::Store& record) {
    if (!record.clean()) return false;
    std::vector<unsigned char> bytes;
    for (const ykstore::Section& section : record.sections()) {
        if (section.entries.empty()) continue;
        if (section.opaque || !ykstore::equalNoCase(section.name, kRecordSection)) return false;
        for (const auto& entry : section.entries)
            if (!isKeyName(entry.first) || entry.second.size() != 2 * kCheckLen ||
                !decodeHex(entry.second.data(), entry.second.size(), bytes))
                return false;
    }
    return true;
}

// The 32-byte key kept under name in store (null: no store file), checked
// against record (null: no record file): YKPWD_OK (key filled; recorded
// tells whether the record vouches for it), YKPWD_KEY_DAMAGED, YKPWD_NO_KEY
// when neither holds a trace of it, or YKPWD_CIPHER_FAILED.
int keyFromStore(const ykstore::Store* store, const ykstore::Store* record, const char* name,
                 unsigned char key[kKeyLen], bool& recorded) {
    recorded = false;
    const std::string* check = record ? record->find(kRecordSection, name) : nullptr;
    if (const std::string* text = store ? store->find(kKeySection, name) : nullptr) {
        std::vector<unsigned char> bytes;
        bool ok = text->size() == 2 * kKeyLen && decodeHex(text->data(), text->size(), bytes);
        if (ok) std::memcpy(key, bytes.data(), kKeyLen);
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
        int status = ok ? YKPWD_OK : YKPWD_KEY_DAMAGED;
        if (ok && check) {
            const std::string actual = keyCheck(name, key);
            if (actual.empty())
                status = YKPWD_CIPHER_FAILED;
            else if (actual.size() != check->size() || CRYPTO_memcmp(actual.data(), check->data(), actual.size()) != 0)
                status = YKPWD_KEY_DAMAGED;
            recorded = status == YKPWD_OK;
        }
        if (status != YKPWD_OK) OPENSSL_cleanse(key, kKeyLen);
        return status;
    }
    if (check || (record && !recordIntact(*record))) return YKPWD_KEY_DAMAGED;
    // A store from before keys were recorded: only the store itself can tell.
    const std::string wanted = name;
    if (store && (!store->clean() || store->anyText([&](const std::string& t) { return nearlyContains(t, wanted); })))
        return YKPWD_KEY_DAMAGED;
    return YKPWD_NO_KEY;
}

// Records beside the store at path the check text of every key it holds
// that the record does not list yet. A key whose check differs from the
// recorded one is left to be reported as damaged. Best effort: a record that
// cannot be written is tried again at the key's next use.
void recordKeys(const std::string& path) {
    int err = 0;
    auto store = ykstore::load(path, err);
    if (!store) return;
    ykstore::update(recordPath(path), [&](ykstore::Store& record) {
        bool changed = false;
        for (const char* name : kKeyNames) {
            if (record.find(kRecordSection, name)) continue;
            unsigned char key[kKeyLen];
            bool recorded = false;
            if (keyFromStore(store.get(), nullptr, name, key, recorded) != YKPWD_OK) continue;
            const std::string check = keyCheck(name, key);
            OPENSSL_cleanse(key, sizeof key);
            if (check.empty()) continue;
            record.set(kRecordSection, name, check);
            changed = true;
        }
        return changed;
    });
}

// Loads the store at path and the record beside it; false when either
// exists but cannot be read. A missing file gives null.
bool loadStoreAndRecord(const std::string& path, std::shared_ptr<const ykstore::Store>& store,
                        std::shared_ptr<const ykstore::Store>& record) {
    int err = 0;
    store = ykstore::load(path, err);
    if (!store && err != ENOENT) return false;
    record = ykstore::load(recordPath(path), err);
    return record || err == ENOENT;
}

// Reads the key kept under name; when the store never had one and create is
// true, makes one at random and stores it (under the store's write lock, so
// two writers agree on one key), then records it beside the store. A
// YKPasswordStatus.
int storedKey(const char* name, bool create, unsigned char key[kKeyLen]) {
    const std::string path = YKPlatformInfo().getStorePath();
    if (path.empty()) return YKPWD_STORE_FAILED;
    std::shared_ptr<const ykstore::Store> current, record;
    if (!loadStoreAndRecord(path, current, record)) return YKPWD_STORE_FAILED;
    bool recorded = false;
    int status = keyFromStore(current.get(), record.get(), name, key, recorded);
    if (status == YKPWD_OK && !recorded) recordKeys(path);
    if (status != YKPWD_NO_KEY || !create) return status;
    int rc = ykstore::update(path, [&](ykstore::Store& store) {
        // Looked at again under the store's lock: another writer may have
        // made the key since, and the record may list one by now.
        int err = 0;
        record = ykstore::load(recordPath(path), err);
        if (!record && err != ENOENT) {
            status = YKPWD_STORE_FAILED;
            return false;
        }
        // A store file that is missing reads as an empty store here; the
        // record alone tells whether it ever held a key.
        status = keyFromStore(&store, record.get(), name, key, recorded);
        if (status != YKPWD_NO_KEY) return false;
        unsigned char fresh[kKeyLen];
        InCipher cipher;
        if (RAND_bytes(fresh, sizeof fresh) != 1) {
            status = YKPWD_CIPHER_FAILED;
            return false;
        }
        store.set(kKeySection, name, Ykc::bin2hex(fresh, sizeof fresh));
        std::memcpy(key, fresh, kKeyLen);
        OPENSSL_cleanse(fresh, sizeof fresh);
        status = YKPWD_OK;
        return true;
    });
    if (rc != 0) {
        OPENSSL_cleanse(key, kKeyLen);
        return YKPWD_STORE_FAILED;
    }
    // The store holds the key before the record lists it: a crash between
    // the two leaves a key that its next use records, never a record of a
    // key the store lacks.
    if (status == YKPWD_OK && !recorded) recordKeys(path);
    return status;
}

std::string aadFor(bool variant, unsigned long n) {
    return variant ? "YKPassword/variant/" + std::to_string(n) : std::string("YKPassword");
}

// iv | ciphertext | tag, as lower-case hex. A YKPasswordStatus.
int sealText(const std::string& plain, const std::string& aad, std::string& out) {
    unsigned char key[kKeyLen];
    if (int status = storedKey(kCipherKeyName, true, key)) return status;
    InCipher cipher;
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
    if (!ok) return YKPWD_CIPHER_FAILED;
    std::memcpy(buf.data(), iv, kIvLen);
    out = Ykc::bin2hex(buf.data(), static_cast<int>(kIvLen + len + fin + kTagLen));
    return YKPWD_OK;
}

// A YKPasswordStatus.
int openText(const char* text, const std::string& aad, std::string& out) {
    if (!text) return YKPWD_BAD_ARGUMENT;
    std::vector<unsigned char> raw;
    if (!decodeHex(text, std::strlen(text), raw) || raw.size() < kIvLen + kTagLen) return YKPWD_REJECTED;
    unsigned char key[kKeyLen];
    if (int status = storedKey(kCipherKeyName, false, key)) return status;
    size_t ctLen = raw.size() - kIvLen - kTagLen;
    SecretBytes plain(ctLen + 1);
    InCipher cipher;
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
    if (!ok) return YKPWD_REJECTED;
    out.assign(reinterpret_cast<const char*>(plain.bytes.data()), static_cast<size_t>(len + fin));
    return YKPWD_OK;
}

// The answer of an operation whose work answered status: on success copies
// result into out when it fits with its terminator; on failure leaves out
// an empty text. A null out with a size is a length query: *size := the
// result's length, success. Sets the object's status.
int deliver(int status, std::string& result, char* out, unsigned long* size, int& lastStatus) {
    const bool room = out && size && *size > 0;
    if (status == YKPWD_OK && !out && size) {
        *size = result.size();
        if (!result.empty()) OPENSSL_cleanse(&result[0], result.size());
        lastStatus = status;
        return 1;
    }
    if (status == YKPWD_OK && (!out || !size))
        status = YKPWD_BAD_ARGUMENT;
    else if (status == YKPWD_OK && result.size() >= *size)
        status = YKPWD_OUTPUT_TOO_SMALL;
    if (status == YKPWD_OK) {
        std::memcpy(out, result.data(), result.size());
        out[result.size()] = '\0';
        *size = result.size();
    } else if (room) {
        out[0] = '\0';
    }
    if (!result.empty()) OPENSSL_cleanse(&result[0], result.size());
    lastStatus = status;
    return status == YKPWD_OK ? 1 : 0;
}

}  // namespace

// ------------------------------------------------------------------ YKPassword

YKPassword::YKPassword() = default;

YKPassword::YKPassword(int) {}

YKPassword::~YKPassword() {
    if (!pending_.empty()) OPENSSL_cleanse(&pending_[0], pending_.size());
}

int YKPassword::encrypt(const char* in, char* out, unsigned long* size) {
    std::string result;
    int status = in ? sealText(in, aadFor(false, 0), result) : YKPWD_BAD_ARGUMENT;
    return deliver(status, result, out, size, status_);
}

int YKPassword::decrypt(const char* in, char* out, unsigned long* size) {
    std::string result;
    return deliver(openText(in, aadFor(false, 0), result), result, out, size, status_);
}

int YKPassword::putEncPwd(const char* in) {
    status_ = in ? YKPWD_OK : YKPWD_BAD_ARGUMENT;
    if (!in) return 0;
    if (!pending_.empty()) OPENSSL_cleanse(&pending_[0], pending_.size());
    pending_ = in;
    return 1;
}

int YKPassword::getEncPwd(char* out, unsigned long* size, unsigned long n) {
    std::string result;
    return deliver(sealText(pending_, aadFor(true, n), result), result, out, size, status_);
}

int YKPassword::decryptEncPwd(const char* in, char* out, unsigned long* size, unsigned long n) {
    std::string result;
    return deliver(openText(in, aadFor(true, n), result), result, out, size, status_);
}

const char* YKPassword::statusText(int status) {
    switch (status) {
    case YKPWD_OK: return "success";
    case YKPWD_BAD_ARGUMENT: return "no text or no output buffer given";
    case YKPWD_OUTPUT_TOO_SMALL: return "the output buffer is too small";
    case YKPWD_NO_KEY: return "no password cipher key in the configuration store";
    case YKPWD_KEY_DAMAGED:
        return "the cipher key in the configuration store is damaged or lost, or the store does not parse; "
               "the store was left unchanged";
    case YKPWD_STORE_FAILED: return "the configuration store cannot be read or written";
    case YKPWD_REJECTED: return "the text was not enciphered with this key";
    case YKPWD_CIPHER_FAILED: return "the crypto library failed";
    default: return "unknown status";
    }
}

// ------------------------------------------------------------------ Ykc

YkcBucket Ykc::sha256(const void* data, int size) {
    if (size < 0 || (size > 0 && !data)) throw YkcError("sha256: bad input");
    YkcBucket out(32);
    unsigned int len = 0;
    static const unsigned char empty = 0;
    InCipher cipher;
    if (EVP_Digest(size > 0 ? data : &empty, static_cast<size_t>(size), out.getData(), &len, EVP_sha256(),
                   nullptr) != 1 ||
        len != 32)
        throw YkcError("sha256 failed");
    return out;
}

namespace {

YkcBucket keyWrap(const YkcBucket& in, bool wrap) {
    unsigned char key[kKeyLen];
    if (int status = storedKey(kWrapKeyName, wrap, key))
        throw YkcError(std::string("key wrap: ") +
                       (status == YKPWD_NO_KEY ? "no wrapping key in the configuration store"
                                               : YKPassword::statusText(status)));
    if (in.getSize() <= 0) {
        OPENSSL_cleanse(key, sizeof key);
        throw YkcError("key wrap: empty input");
    }
    if (!wrap && (in.getSize() < 16 || in.getSize() % 8 != 0)) {
        OPENSSL_cleanse(key, sizeof key);
        throw YkcError("key unwrap: bad length");
    }
    YkcBucket out(static_cast<size_t>(in.getSize()) + 16);
    InCipher cipher;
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
