// Password cipher and crypto helpers.
#include "YKPassword.h"

#include <cstring>
#include <functional>
#include <initializer_list>

#include <unistd.h>

#include <gtest/gtest.h>

#include "PlatformTestHome.h"

namespace {

// Each test gets its own TempHome, so the key store starts empty; the helpers wrap YKPassword and
// check its output contract on every call.
class PasswordTest : public ::testing::Test {
protected:
    std::string encrypt(const std::string& plain) {
        // One extra byte beyond the 2048 digits for the terminator, since the written length must
        // equal strlen of the output.
        char out[2049];
        unsigned long size = sizeof out;
        EXPECT_NE(0, YKPassword().encrypt(plain.c_str(), out, &size));
        EXPECT_EQ(std::strlen(out), size);
        return std::string(out, size);
    }
    // Empty optional-like answer: ok false when decrypt fails.
    std::string decrypt(const std::string& text, bool& ok) {
        char out[2048];
        // Prefilling with 'Z' shows whether a failed decrypt really leaves an empty string in out
        // and leaves size as it was.
        std::memset(out, 'Z', sizeof out);
        unsigned long size = sizeof out;
        ok = YKPassword().decrypt(text.c_str(), out, &size) != 0;
        if (!ok) {
            EXPECT_EQ('\0', out[0]);
            EXPECT_EQ(sizeof out, size);
            return std::string();
        }
        return std::string(out, size);
    }
    // Lives as long as the fixture, so every key made in a test lands in this home's store.
    TempHome home;
};

TEST_F(PasswordTest, RoundTripWithFreshIvAndStoredKey) {
    // Empty text, UTF-8 with a blank, '=' and a backslash, and a long input, so encoding and
    // length limits are both exercised.
    for (const std::string& plain : std::vector<std::string>{"", "secret", "p\xc3\xa4ss w=rd\\", std::string(900, 'x')}) {
        std::string a = encrypt(plain), b = encrypt(plain);
        EXPECT_NE(a, b) << "the IV must differ per encryption";
        // Output is lowercase hex of the plain bytes plus 28 fixed bytes: "secret" gives 2 * (6 +
        // 28) = 68 characters.
        EXPECT_EQ(2 * (plain.size() + 28), a.size());
        EXPECT_EQ(std::string::npos, a.find_first_not_of("0123456789abcdef"));
        bool ok = false;
        EXPECT_EQ(plain, decrypt(a, ok));
        EXPECT_TRUE(ok);
    }
    std::string key;
    // The first encrypt stored the key as 64 hex digits in Base/sPasswordCipherKey.
    ASSERT_NE(0, YKPlatformInfo().getString("Base", "sPasswordCipherKey", key));
    EXPECT_EQ(64u, key.size());
    EXPECT_EQ(std::string::npos, key.find_first_not_of("0123456789abcdef"));
}

TEST_F(PasswordTest, TamperedOrMalformedTextFails) {
    std::string good = encrypt("the password");
    std::vector<std::string> bad;
    // Single-digit flips at the start, around digit 24, in the middle, 32 digits before the end
    // and at the last digit, so damage anywhere in the text must be caught.
    for (size_t pos : {size_t(0), size_t(23), size_t(24), good.size() / 2, good.size() - 32, good.size() - 1}) {
        std::string t = good;
        // '0' becomes '1' and every other digit becomes '0', so each copy differs from good in
        // exactly one position.
        t[pos] = t[pos] == '0' ? '1' : '0';
        bad.push_back(t);
    }
    bad.push_back(good.substr(0, good.size() - 2));   // tag cut short
    bad.push_back(good + "00");                      // extra byte
    bad.push_back(good.substr(0, good.size() - 1));  // odd length
    bad.push_back("zz" + good.substr(2));            // not hex
    bad.push_back("");
    // 54 zero digits decode to 27 bytes, one short of the 28-byte overhead.
    bad.push_back(std::string(54, '0'));              // shorter than iv + tag
    bad.push_back("the password");                   // plain text
    for (const auto& t : bad) {
        bool ok = true;
        decrypt(t, ok);
        EXPECT_FALSE(ok) << t;
    }
    char out[16];
    unsigned long size = sizeof out;
    // A null input is refused by both directions.
    EXPECT_EQ(0, YKPassword().decrypt(nullptr, out, &size));
    EXPECT_EQ(0, YKPassword().encrypt(nullptr, out, &size));
}

TEST_F(PasswordTest, ForeignKeyFailsAndMissingKeyIsNotCreatedByDecrypt) {
    std::string text = encrypt("secret");
    {
        // The nested home points the store elsewhere: text sealed under the outer key must fail,
        // decrypt must not make a key there, and a fresh encrypt there must make one and
        // round-trip.
        TempHome other;
        bool ok = true;
        decrypt(text, ok);
        EXPECT_FALSE(ok);
        std::string key;
        EXPECT_EQ(0, YKPlatformInfo().getString("Base", "sPasswordCipherKey", key));
        std::string otherText = encrypt("secret");
        decrypt(otherText, ok);
        EXPECT_TRUE(ok);
    }
    ::setenv("YK_HOME", home.dir().c_str(), 1);
    // A malformed key is an error, never silently replaced.
    YKPlatformInfo().setString("Base", "sPasswordCipherKey", "1234");
    char out[256];
    unsigned long size = sizeof out;
    // The four-character key is malformed, so encrypt fails and the stored value is left as
    // "1234".
    EXPECT_EQ(0, YKPassword().encrypt("x", out, &size));
    std::string key;
    YKPlatformInfo().getString("Base", "sPasswordCipherKey", key);
    EXPECT_EQ("1234", key);
}

// The store with a key line, damaged in one byte in each way that matters:
// no damage may make the key read as absent, which would make a new key and
// lose every password enciphered before.
TEST_F(PasswordTest, DamagedKeyLineIsNeverReplaced) {
    const std::string text = encrypt("kept secret");
    // An [Other] entry after Base makes sure a line follows the key line, which the asserts below
    // depend on.
    ASSERT_NE(0, YKPlatformInfo().setString("Other", "n", "1"));
    const std::string good = readFile(home.storePath());
    const std::string keyName = "sPasswordCipherKey=";
    const size_t keyAt = good.find(keyName);
    ASSERT_NE(std::string::npos, keyAt);
    const size_t valueAt = keyAt + keyName.size();
    const size_t baseAt = good.find("[Base]");
    ASSERT_NE(std::string::npos, baseAt);
    // The value is exactly 64 characters followed by a newline, so valueAt + 64 is the key line's
    // end.
    ASSERT_EQ('\n', good[valueAt + 64]);
    ASSERT_LT(valueAt + 65, good.size());  // a line follows

    struct Damage {
        const char* what;
        size_t at;
        char byte;
    };
    // Each entry changes one byte of the good store; every one of them must read as damage, not as
    // a missing key.
    const Damage damages[] = {
        {"value digit not hex", valueAt + 10, 'g'},
        {"value digit a control character", valueAt + 10, '\x01'},
        {"value digit a backslash", valueAt + 10, '\\'},
        {"value digit a line end", valueAt + 10, '\n'},
        {"separator", valueAt - 1, ':'},
        {"separator a blank", valueAt - 1, ' '},
        {"name letter", keyAt + 9, 'D'},
        {"name letter a line end", keyAt + 9, '\n'},
        {"name made a comment", keyAt, '#'},
        {"name made a header", keyAt, '['},
        {"line end", valueAt + 64, 'x'},
        {"section name", baseAt + 2, 'i'},
        {"section header", baseAt + 5, ' '},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::string damaged = good;
        damaged[d.at] = d.byte;
        // Every call below must fail with YKPWD_KEY_DAMAGED and leave the damaged store byte for
        // byte as written.
        home.writeStore(damaged);

        YKPassword cipher;
        char out[2049];
        unsigned long size = sizeof out;
        EXPECT_EQ(0, cipher.encrypt("new secret", out, &size));
        EXPECT_EQ(YKPWD_KEY_DAMAGED, cipher.getLastStatus());
        size = sizeof out;
        EXPECT_EQ(0, cipher.decrypt(text.c_str(), out, &size));
        EXPECT_EQ(YKPWD_KEY_DAMAGED, cipher.getLastStatus());
        // putEncPwd succeeds on the damaged store; the failure shows up only when getEncPwd needs
        // the key.
        ASSERT_NE(0, cipher.putEncPwd("x"));
        size = sizeof out;
        EXPECT_EQ(0, cipher.getEncPwd(out, &size, 1));
        EXPECT_EQ(YKPWD_KEY_DAMAGED, cipher.getLastStatus());
        EXPECT_EQ(damaged, readFile(home.storePath())) << "the store was rewritten";
    }
    // The status text for this code must name the damage.
    EXPECT_NE(std::string::npos, std::string(YKPassword::statusText(YKPWD_KEY_DAMAGED)).find("damaged"));

    // A store that does not parse, with no key line left at all.
    for (const std::string& junk : {std::string("\x01\x02 junk\n"), std::string("[Base\n"), std::string("[Base]\n=\n")}) {
        // Unparsable stores, including a header with no ']' and an entry with an empty name, also
        // count as damaged and are not rewritten.
        home.writeStore(junk);
        YKPassword cipher;
        char out[256];
        unsigned long size = sizeof out;
        EXPECT_EQ(0, cipher.encrypt("new secret", out, &size)) << junk;
        EXPECT_EQ(YKPWD_KEY_DAMAGED, cipher.getLastStatus());
        EXPECT_EQ(junk, readFile(home.storePath()));
    }

    // Repaired, the store gives the old key back.
    home.writeStore(good);
    bool ok = false;
    // The damage was never persisted, so restoring the good bytes opens the old text.
    EXPECT_EQ("kept secret", decrypt(text, ok));
    EXPECT_TRUE(ok);
}

// Once a store has had a key, no loss or damage of the key's entry may make
// a new key: every password and wrapped key made before would be lost. Each
// case runs for both keys, from a store that held both and other entries.
class KeyLossTest : public ::testing::Test {
protected:
    // Ties a key's store entry name to sealing and opening under that key; failures come back as
    // text so one check covers both YKPassword status codes and YkcError messages.
    struct KeyUse {
        const char* name;
        // Makes a text under the key (making the key when the store never had one).
        std::function<std::string()> seal;
        // The text back, or the reason it failed: a YKPasswordStatus text or the YkcError.
        std::function<std::string(const std::string&)> open;
    };
    static std::string statusOf(YKPassword& cipher) { return YKPassword::statusText(cipher.getLastStatus()); }
    static KeyUse passwordKey() {
        return {"sPasswordCipherKey",
                [] {
                    YKPassword cipher;
                    char out[512];
                    unsigned long size = sizeof out;
                    // On failure the status text is returned in place of ciphertext.
                    return cipher.encrypt("kept secret", out, &size) ? std::string(out, size) : statusOf(cipher);
                },
                [](const std::string& text) {
                    YKPassword cipher;
                    char out[512];
                    unsigned long size = sizeof out;
                    return cipher.decrypt(text.c_str(), out, &size) ? std::string(out, size) : statusOf(cipher);
                }};
    }
    static KeyUse wrappingKey() {
        return {"sKeyWrapKey",
                [] {
                    try {
                        // Wraps the 11 bytes of "kept secret" and hex-encodes them, so open can
                        // compare against the same string.
                        return Ykc::bin2hex(Ykc::wrapKey(YkcBucket("kept secret", 11), false));
                    } catch (const YkcError& e) {
                        return std::string(e.what());
                    }
                },
                [](const std::string& text) {
                    try {
                        YkcBucket key = Ykc::unWrapKey(text);
                        return std::string(reinterpret_cast<const char*>(key.getData()), key.getSize());
                    } catch (const YkcError& e) {
                        return std::string(e.what());
                    }
                }};
    }
    // Only non-empty, all-lowercase-hex text counts as sealed; an answer containing "damaged" has
    // non-hex letters and never does.
    static bool isSealed(const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789abcdef") == std::string::npos;
    }
    static bool saysDamaged(const std::string& answer) { return answer.find("damaged") != std::string::npos; }
    bool storeExists() const { return ::access(home.storePath().c_str(), F_OK) == 0; }
    // Record of which keys the store has held, kept beside the store.
    std::string markerPath() const { return home.storePath() + ".keys"; }

    TempHome home;
};

TEST_F(KeyLossTest, DamagedOrLostKeyEntryIsAnErrorAndTheStoreStaysAsItIs) {
    // The store holding the key, the store from before any key, and where
    // the key's line starts.
    struct Sample {
        // good is the store holding both keys, before the store from before any key; lineAt and
        // nameLen locate the key's entry name.
        std::string good, before;
        size_t lineAt, nameLen;
        // Overwrites the given offsets from the line start with '7'; offsets below nameLen hit the
        // name, so {3} changes its fourth character.
        std::string withName(std::initializer_list<size_t> changed) const {
            std::string text = good;
            for (size_t i : changed) text[lineAt + i] = '7';
            return text;
        }
    };
    struct Damage {
        const char* what;
        // The damaged store text; empty when the store file is gone.
        std::function<std::string(const Sample&)> apply;
    };
    const Damage damages[] = {
        {"name damaged in 1 byte", [](const Sample& s) { return s.withName({3}); }},
        {"name damaged in 2 bytes", [](const Sample& s) { return s.withName({3, 7}); }},
        {"name damaged in 3 bytes", [](const Sample& s) { return s.withName({1, 4, 8}); }},
        {"whole name replaced",
         [](const Sample& s) { return s.good.substr(0, s.lineAt) + "renamed" + s.good.substr(s.lineAt + s.nameLen); }},
        {"key line removed",
         [](const Sample& s) { return s.good.substr(0, s.lineAt) + s.good.substr(s.good.find('\n', s.lineAt) + 1); }},
        {"value digit changed to another digit",
         [](const Sample& s) {
             std::string text = s.good;
             // nameLen + 1 skips the name and '=', and + 20 lands on the value's 21st digit.
             char& digit = text[s.lineAt + s.nameLen + 1 + 20];
             // Swapping between 'a' and 'b' keeps the value valid hex of the right length, so only
             // the key's content differs.
             digit = digit == 'a' ? 'b' : 'a';
             return text;
         }},
        {"store restored from before the key", [](const Sample& s) { return s.before; }},
        {"store file gone", [](const Sample&) { return std::string(); }},
    };
    // Every damage runs against both keys, each in a fresh home.
    for (const KeyUse& use : {passwordKey(), wrappingKey()}) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(std::string(use.name) + ": " + d.what);
            TempHome fresh;
            // A store with one entry and no key yet; its text is the "before" state.
            ASSERT_NE(0, YKPlatformInfo().setString("Base", "nPlatformType", "4"));
            const std::string before = readFile(fresh.storePath());
            const std::string sealed = use.seal();
            ASSERT_TRUE(isSealed(sealed)) << sealed;
            // Sealing under both keys puts both in the store, whichever key the case tests.
            ASSERT_TRUE(isSealed(passwordKey().seal()));  // both keys in the store
            ASSERT_TRUE(isSealed(wrappingKey().seal()));
            ASSERT_NE(0, YKPlatformInfo().setString("Other", "n", "1"));
            const std::string good = readFile(fresh.storePath());
            const size_t lineAt = good.find(std::string(use.name) + "=");
            ASSERT_NE(std::string::npos, lineAt);

            const std::string damaged = d.apply(Sample{good, before, lineAt, std::strlen(use.name)});
            // An empty damaged text stands for a deleted store file.
            if (damaged.empty()) {
                ASSERT_EQ(0, ::unlink(fresh.storePath().c_str()));
            } else {
                fresh.writeStore(damaged);
            }
            // Sealing again must report damage instead of making a new key.
            const std::string made = use.seal();
            EXPECT_TRUE(saysDamaged(made)) << made;
            const std::string opened = use.open(sealed);
            EXPECT_TRUE(saysDamaged(opened)) << opened;
            if (damaged.empty()) {
                // A deleted store must stay deleted after the failed calls.
                EXPECT_NE(0, ::access(fresh.storePath().c_str(), F_OK)) << "a lost store was written again";
            } else {
                EXPECT_EQ(damaged, readFile(fresh.storePath())) << "the store was rewritten";
            }

            // Repaired, the store gives the old key back.
            fresh.writeStore(good);
            // After the good store is written back, text sealed before the damage opens again.
            EXPECT_EQ("kept secret", use.open(sealed));
        }
    }
}

TEST_F(KeyLossTest, StoreWithKeysButNoRecordOfThemKeepsWorkingAndIsProtectedAfterFirstUse) {
    const std::string sealed = passwordKey().seal();
    const std::string wrapped = wrappingKey().seal();
    ASSERT_TRUE(isSealed(sealed) && isSealed(wrapped));
    std::string cipherKey, wrapKey;
    ASSERT_NE(0, YKPlatformInfo().getString("Base", "sPasswordCipherKey", cipherKey));
    ASSERT_NE(0, YKPlatformInfo().getString("Base", "sKeyWrapKey", wrapKey));
    // Sealing writes a record beside the store; it must not hold either key's value.
    const std::string marker = readFile(markerPath());
    ASSERT_FALSE(marker.empty());
    EXPECT_EQ(std::string::npos, marker.find(cipherKey)) << "no key is kept beside the store";
    EXPECT_EQ(std::string::npos, marker.find(wrapKey));

    // A store as written before keys were recorded: the keys, nothing beside.
    ASSERT_EQ(0, ::unlink(markerPath().c_str()));
    // The store as it was before the record was removed, to show opening does not change it.
    const std::string good = readFile(home.storePath());
    EXPECT_EQ("kept secret", passwordKey().open(sealed));
    EXPECT_EQ(good, readFile(home.storePath()));
    // Opening under one key rewrites the record, listing both keys, with the same content as
    // before.
    EXPECT_EQ(marker, readFile(markerPath())) << "the first use records both keys";

    // From then on the wrapping key, never used since, is protected too.
    std::string damaged = good;
    // Renames the wrapping key's entry by overwriting its first four characters, leaving the value
    // intact.
    damaged.replace(damaged.find("sKeyWrapKey="), 4, "sX9y");
    home.writeStore(damaged);
    // The record written by the last open now protects the wrapping key, so its loss reads as
    // damage.
    EXPECT_TRUE(saysDamaged(wrappingKey().seal()));
    EXPECT_EQ(damaged, readFile(home.storePath()));
}

TEST_F(KeyLossTest, RecordThatCannotBeReadNeverVouchesForAMissingKey) {
    const std::string sealed = passwordKey().seal();
    ASSERT_TRUE(isSealed(sealed));
    std::string store = readFile(home.storePath());
    // 19 for "sPasswordCipherKey=", 64 value digits and 1 newline: the whole key line is removed.
    store.erase(store.find("sPasswordCipherKey="), 19 + 64 + 1);
    std::string record = readFile(markerPath());
    const size_t nameAt = record.find("sPasswordCipherKey=");
    ASSERT_NE(std::string::npos, nameAt);
    // Three unreadable records: a misspelled key name, an inserted unterminated header, and a
    // truncated end.
    for (const std::string& damaged : {record.substr(0, nameAt) + "sPaXXwordCipherKey" + record.substr(nameAt + 18),
                                       record.substr(0, nameAt) + "[Keys\n" + record.substr(nameAt),
                                       record.substr(0, record.size() - 5) + "\n"}) {
        SCOPED_TRACE(damaged);
        home.writeStore(store);
        std::ofstream(markerPath(), std::ios::binary | std::ios::trunc) << damaged;
        EXPECT_TRUE(saysDamaged(passwordKey().seal()));
        // Even the wrapping key, whose line is still present, must report damage while the record
        // cannot be read.
        EXPECT_TRUE(saysDamaged(wrappingKey().seal())) << "a record that cannot be read lists no key for sure";
        EXPECT_EQ(store, readFile(home.storePath()));
    }
}

TEST_F(KeyLossTest, AStoreThatNeverHadAKeyGetsOne) {
    // The password key alone exists: the wrapping key is made when first needed.
    const std::string sealed = passwordKey().seal();
    ASSERT_TRUE(isSealed(sealed));
    std::string unused;
    // Sealing a password made only the password key; the wrapping key does not exist yet.
    EXPECT_EQ(0, YKPlatformInfo().getString("Base", "sKeyWrapKey", unused));
    const std::string wrapped = wrappingKey().seal();
    ASSERT_TRUE(isSealed(wrapped)) << wrapped;
    EXPECT_EQ("kept secret", wrappingKey().open(wrapped));
    EXPECT_EQ("kept secret", passwordKey().open(sealed));

    // A lost record beside the store is no damage to the keys.
    ASSERT_EQ(0, ::unlink(markerPath().c_str()));
    // With the record removed, both keys still open their texts.
    EXPECT_EQ("kept secret", wrappingKey().open(wrapped));
    EXPECT_EQ("kept secret", passwordKey().open(sealed));
}

TEST_F(PasswordTest, KeyIsMadeOnlyForACleanStoreWithoutOne) {
    // A comment line and an ordinary entry are not damage, so a key is made and the note survives
    // the rewrite.
    home.writeStore("# notes are no damage\n[Base]\nnPlatformType=4\n");
    std::string text = encrypt("secret");
    std::string key;
    EXPECT_NE(0, YKPlatformInfo().getString("Base", "sPasswordCipherKey", key));
    EXPECT_NE(std::string::npos, readFile(home.storePath()).find("# notes are no damage"));

    // Deciphering never makes a key, and says why it failed.
    TempHome other;
    YKPassword cipher;
    char out[256];
    unsigned long size = sizeof out;
    // The other home has no key, and decrypt reports YKPWD_NO_KEY instead of making one.
    EXPECT_EQ(0, cipher.decrypt(text.c_str(), out, &size));
    EXPECT_EQ(YKPWD_NO_KEY, cipher.getLastStatus());
    size = sizeof out;
    EXPECT_EQ(0, cipher.decrypt("not hex", out, &size));
    EXPECT_EQ(YKPWD_REJECTED, cipher.getLastStatus());
    // Two characters cannot hold 68 digits plus a terminator.
    size = 2;
    EXPECT_EQ(0, cipher.encrypt("secret", out, &size));
    EXPECT_EQ(YKPWD_OUTPUT_TOO_SMALL, cipher.getLastStatus());
    size = sizeof out;
    EXPECT_NE(0, cipher.encrypt("secret", out, &size));
    EXPECT_EQ(YKPWD_OK, cipher.getLastStatus());
    ::unsetenv("YK_HOME");
    size = sizeof out;
    // With YK_HOME unset the store cannot be reached, and encrypt reports YKPWD_STORE_FAILED.
    EXPECT_EQ(0, cipher.encrypt("secret", out, &size));
    EXPECT_EQ(YKPWD_STORE_FAILED, cipher.getLastStatus());
}

TEST_F(PasswordTest, OutputCapacityIsChecked) {
    // 2 * (3 + 28) = 62 hex digits.
    std::string text = encrypt("abc");  // 62 characters
    char out[128];
    struct Case {
        unsigned long capacity;
        bool fits;
    };
    // 63 holds 62 digits plus the terminator; 62 leaves no room for it.
    for (const Case c : {Case{63, true}, Case{62, false}, Case{1, false}, Case{0, false}}) {
        std::memset(out, 'Z', sizeof out);
        unsigned long size = c.capacity;
        int rc = YKPassword().encrypt("abc", out, &size);
        EXPECT_EQ(c.fits, rc != 0) << c.capacity;
        if (c.fits) {
            EXPECT_EQ(62u, size);
        }
        // Every byte from the capacity onward must still be 'Z', so nothing is written past the
        // caller's buffer.
        for (size_t i = c.capacity; i < sizeof out; ++i) ASSERT_EQ('Z', out[i]) << "overflow at " << i;
    }
    // Decrypting "abc" needs 3 bytes plus a terminator.
    for (const Case c : {Case{4, true}, Case{3, false}}) {
        std::memset(out, 'Z', sizeof out);
        unsigned long size = c.capacity;
        EXPECT_EQ(c.fits, YKPassword().decrypt(text.c_str(), out, &size) != 0);
        for (size_t i = c.capacity; i < sizeof out; ++i) ASSERT_EQ('Z', out[i]);
    }
    // A null output is a length query: the length the result needs, success.
    unsigned long size = 10;
    EXPECT_NE(0, YKPassword().encrypt("abc", nullptr, &size));
    // The length query reports the digits without the terminator: 2 * (3 + 28) = 62.
    EXPECT_EQ(2u * (3 + 28), size);
    size = 0;
    EXPECT_NE(0, YKPassword(0).decrypt(text.c_str(), nullptr, &size));
    EXPECT_EQ(3u, size);
    // A failed length query leaves size at the 3 from the query before.
    EXPECT_EQ(0, YKPassword().decrypt("not enciphered", nullptr, &size));
    EXPECT_EQ(3u, size);
    // A null size pointer fails.
    EXPECT_EQ(0, YKPassword().encrypt("abc", out, nullptr));
}

TEST_F(PasswordTest, EncPwdVariantIsBoundIntoTheText) {
    YKPassword p;
    // A null password is refused.
    EXPECT_EQ(0, p.putEncPwd(nullptr));
    ASSERT_NE(0, p.putEncPwd("pw"));
    char out[2049];
    unsigned long size = sizeof out;
    // The number passed to getEncPwd must be passed again to decryptEncPwd: 3 opens the text, 4
    // does not, and plain decrypt does not either.
    ASSERT_NE(0, p.getEncPwd(out, &size, 3));
    std::string text(out, size);
    char plain[64];
    unsigned long psize = sizeof plain;
    ASSERT_NE(0, p.decryptEncPwd(text.c_str(), plain, &psize, 3));
    EXPECT_EQ("pw", std::string(plain, psize));
    psize = sizeof plain;
    EXPECT_EQ(0, p.decryptEncPwd(text.c_str(), plain, &psize, 4));
    psize = sizeof plain;
    EXPECT_EQ(0, p.decrypt(text.c_str(), plain, &psize));
}

TEST(YkcTest, Sha256KnownAnswers) {
    // Empty input and "abc" are checked against their published SHA-256 digests; a negative length
    // throws.
    EXPECT_EQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
              Ykc::bin2hex(Ykc::sha256(nullptr, 0)));
    EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
              Ykc::bin2hex(Ykc::sha256("abc", 3)));
    EXPECT_THROW(Ykc::sha256("abc", -1), YkcError);
}

TEST(YkcTest, HexConversions) {
    const unsigned char bytes[] = {0x00, 0x7f, 0x80, 0xff, 0xab};
    EXPECT_EQ("007f80ffab", Ykc::bin2hex(bytes, 5));
    // Upper and lower case hex are both accepted, while bin2hex writes only lowercase.
    YkcBucket b = Ykc::hex2bin("007F80ffAB");
    ASSERT_EQ(5, b.getSize());
    EXPECT_EQ(0, std::memcmp(bytes, b.getData(), 5));
    EXPECT_EQ(0, Ykc::hex2bin("").getSize());
    // Odd length, non-hex digits and a leading blank all throw.
    for (const char* bad : {"abc", "0g", "zz", " 00"}) EXPECT_THROW(Ykc::hex2bin(bad), YkcError) << bad;
    EXPECT_THROW(Ykc::hex2bin(nullptr), YkcError);
}

TEST(YkcTest, KeyWrapRoundTripAndTamper) {
    TempHome home;
    // Unwrapping fails while the store holds no wrapping key.
    EXPECT_THROW(Ykc::unWrapKey(std::string(48, '0')), YkcError);  // no wrapping key yet
    for (size_t len : {1u, 16u, 20u, 32u, 1192u}) {
        YkcBucket key(len);
        for (size_t i = 0; i < len; ++i) key.getData()[i] = static_cast<unsigned char>(i * 7 + 1);
        YkcBucket wrapped = Ykc::wrapKey(key, false);
        // Length rounds up to a multiple of 8 plus 8 more bytes: 20 gives 24 + 8 = 32, 1 gives 16.
        EXPECT_EQ(static_cast<int>((len + 7) / 8 * 8 + 8), wrapped.getSize());
        std::string hex = Ykc::bin2hex(wrapped);
        YkcBucket back = Ykc::unWrapKey(hex);
        ASSERT_EQ(key.getSize(), back.getSize());
        EXPECT_EQ(0, std::memcmp(key.getData(), back.getData(), len));

        // Flipping one bit in the middle must make unwrapping throw.
        wrapped.getData()[wrapped.getSize() / 2] ^= 1;
        EXPECT_THROW(Ykc::unWrapKey(wrapped), YkcError);
    }
    // An empty key cannot be wrapped, and 7 bytes or odd-length hex cannot be unwrapped.
    EXPECT_THROW(Ykc::wrapKey(YkcBucket(0), false), YkcError);
    EXPECT_THROW(Ykc::unWrapKey(YkcBucket(7)), YkcError);
    EXPECT_THROW(Ykc::unWrapKey("xyz"), YkcError);
    std::string wk;
    // The first wrap stored a 64-digit wrapping key.
    EXPECT_NE(0, YKPlatformInfo().getString("Base", "sKeyWrapKey", wk));
    EXPECT_EQ(64u, wk.size());

    // A damaged wrapping-key line is an error, never replaced.
    YkcBucket key(16);
    const std::string wrapped = Ykc::bin2hex(Ykc::wrapKey(key, false));
    std::string damaged = readFile(home.storePath());
    // "sKeyWrapKey" is 11 characters, so + 11 replaces the '=' with ':'.
    damaged[damaged.find("sKeyWrapKey=") + 11] = ':';
    home.writeStore(damaged);
    // Wrapping under a damaged entry must throw an error naming the damage, not make a new key.
    try {
        Ykc::wrapKey(key, false);
        ADD_FAILURE() << "wrapped under a new key";
    } catch (const YkcError& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("damaged")) << e.what();
    }
    EXPECT_THROW(Ykc::unWrapKey(wrapped), YkcError);
    EXPECT_EQ(damaged, readFile(home.storePath()));
}

}  // namespace
