// RSA key properties: stored only wrapped (hexadecimal of Ykc::wrapKey),
// read back through Ykc::unWrapKey, never written to the log.
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ClientProperties.h"
#include "ClientBackend.h"

namespace {

// Client whose key properties every test writes to and reads from the fake store.
constexpr unsigned long kClient = 42;
// Opaque context, compared only with what the backend recorded.
void* const kCtx = reinterpret_cast<void*>(0x4e75);

using Getter = int (ClientProperties::*)(YkcBucket&, void*);
using Setter = int (ClientProperties::*)(const YkcBucket&, void*);

// One RSA key property: its stored name plus getter and setter member pointers, so every form runs
// through the same checks.
struct KeyProperty {
    const char* stored;
    Getter get;
    Setter set;
};

const KeyProperty kKeys[] = {
    {"Encrypt: rsaPubKey", &ClientProperties::getRSAPubKey, &ClientProperties::setRSAPubKey},
    {"Encrypt: rsaPriKeyBPF", &ClientProperties::getRSAPriKeyBPF, &ClientProperties::setRSAPriKeyBPF},
    {"Encrypt: rsaPriKeyUPF", &ClientProperties::getRSAPriKeyUPF, &ClientProperties::setRSAPriKeyUPF},
    {"Encrypt: rsaPriKeySF", &ClientProperties::getRSAPriKeySF, &ClientProperties::setRSAPriKeySF},
};

// Wraps raw bytes in a bucket with an explicit size, so embedded control or high bytes are kept.
YkcBucket bytes(const std::string& text) { return YkcBucket(text.data(), text.size()); }
std::string text(const YkcBucket& b)
{
    return std::string(reinterpret_cast<const char*>(b.getData()), static_cast<size_t>(b.getSize()));
}
// Plain hexadecimal of the raw text. It proves that the stored value is not just the key
// hex-encoded.
std::string hex(const std::string& s) { return Ykc::bin2hex(s.data(), static_cast<int>(s.size())); }

class KeysTest : public tb::ClientBackendTest {};

// Every log level on for one scope.
struct AllLogLevels {
    // Scoped guard whose destructor drops the level back to 1 even when an ASSERT ends the test
    // early.
    AllLogLevels() { EvDebug::setDebugLevel(10); }
    ~AllLogLevels() { EvDebug::setDebugLevel(1); }
};

TEST_F(KeysTest, EachKeyIsStoredWrappedAndReadsBackOnItsOwn)
{
    ClientProperties cp(kClient);
    for (const KeyProperty& k : kKeys) {
        SCOPED_TRACE(k.stored);
        // Each secret differs per key and carries 0x01 and 0xff bytes, so the round trip must be
        // binary-exact.
        const std::string secret = std::string("-----BEGIN KEY----- ") + k.stored + " \x01\xff";
        EXPECT_EQ((cp.*k.set)(bytes(secret), kCtx), 0);
        const tb::StoredProperty* p = store.find(kClient, k.stored);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->name, k.stored);
        EXPECT_EQ(p->type, 1UL);
        // Hexadecimal of the wrapped key, never the key itself.
        EXPECT_EQ(p->value.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_NE(p->value, hex(secret));
        // Unwrapping the stored text gives the exact secret back.
        EXPECT_EQ(text(Ykc::unWrapKey(p->value)), secret);
    }
    EXPECT_EQ(clientCalls<7>()[0].ctx, kCtx);

    // A fresh object reads each back independently.
    ClientProperties reader(kClient);
    for (const KeyProperty& k : kKeys) {
        SCOPED_TRACE(k.stored);
        // The bucket is pre-sized, and the exact-text check shows the getter replaces both its
        // contents and its size.
        YkcBucket key(3);
        EXPECT_EQ((reader.*k.get)(key, kCtx), 0);
        EXPECT_EQ(text(key), std::string("-----BEGIN KEY----- ") + k.stored + " \x01\xff");
    }
    EXPECT_TRUE(reader.isRSAPubKeyPresent(kCtx));
    // Four key reads plus the presence check on one object cost one load.
    EXPECT_EQ(loads(), 1);

    // Writing one form leaves the others as they were.
    const std::string bpf = store.find(kClient, "Encrypt: rsaPriKeyBPF")->value;
    const std::string sf = store.find(kClient, "Encrypt: rsaPriKeySF")->value;
    EXPECT_EQ(reader.setRSAPriKeyUPF(bytes("other"), kCtx), 0);
    EXPECT_EQ(store.find(kClient, "Encrypt: rsaPriKeyBPF")->value, bpf);
    EXPECT_EQ(store.find(kClient, "Encrypt: rsaPriKeySF")->value, sf);
    YkcBucket key;
    EXPECT_EQ(reader.getRSAPriKeyUPF(key, kCtx), 0);
    EXPECT_EQ(text(key), "other");
}

TEST_F(KeysTest, AbsentKeyIsAnEmptyBucketWithStatusZero)
{
    ClientProperties cp(kClient);
    for (const KeyProperty& k : kKeys) {
        SCOPED_TRACE(k.stored);
        // The stale contents show that an absent key empties the bucket, with status 0 and no
        // error code.
        YkcBucket key = bytes("stale");
        EXPECT_EQ((cp.*k.get)(key, kCtx), 0);
        EXPECT_EQ(key.getSize(), 0);
        EXPECT_EQ(cp.getErrorCode(), 0);
    }
    EXPECT_FALSE(cp.isRSAPubKeyPresent(kCtx));
}

TEST_F(KeysTest, StoredTextTheCryptoLibraryRefusesIsInvalidData)
{
    // Non-hex, odd-length, unwrapped hex, hex of a plain key and empty text are all refused by the
    // unwrap.
    const std::string refused[] = {"not hex", "abc", "00112233445566778899aabbccddeeff", hex("plain key"), ""};
    for (const std::string& value : refused) {
        SCOPED_TRACE(value);
        store.clear();
        store.put(kClient, "Encrypt: rsaPubKey", 1, value);
        ClientProperties cp(kClient);
        YkcBucket key = bytes("stale");
        // A refused text empties the bucket and returns YK_INVALID_DATA. The presence check then
        // reports false and sets the same error code.
        EXPECT_EQ(cp.getRSAPubKey(key, kCtx), YK_INVALID_DATA);
        EXPECT_EQ(key.getSize(), 0);
        EXPECT_EQ(cp.getErrorCode(), YK_INVALID_DATA);
        EXPECT_FALSE(cp.isRSAPubKeyPresent(kCtx));
        EXPECT_EQ(cp.getErrorCode(), YK_INVALID_DATA);
    }
}

TEST_F(KeysTest, FailedReadLeavesTheBucketAndTheKeyAbsent)
{
    ClientProperties cp(kClient);
    store.fail(6, 0x7051, "offline");
    YkcBucket key = bytes("mine");
    // Unlike a refused text, a failed read leaves the caller's bucket untouched and passes the
    // store's status and message through.
    EXPECT_EQ(cp.getRSAPriKeySF(key, kCtx), 0x7051);
    EXPECT_EQ(text(key), "mine");
    EXPECT_EQ(cp.getErrorString(), "offline");

    // With the client interface not served, the presence check reports false and records
    // YK_GET_INTERFACE_FAILED.
    backend().serve(ClientInterfaceType, false);
    EXPECT_FALSE(cp.isRSAPubKeyPresent(kCtx));
    EXPECT_EQ(cp.getErrorCode(), YK_GET_INTERFACE_FAILED);
    // The check passes no context on.
    backend().serve(ClientInterfaceType, true);
    ClientProperties other(kClient);
    EXPECT_FALSE(other.isRSAPubKeyPresent(kCtx));
    // Although kCtx was passed, the presence check's read call records a null context.
    EXPECT_EQ(clientCalls<6>().back().ctx, nullptr);
}

TEST_F(KeysTest, KeyThatCannotBeWrappedIsNotWritten)
{
    ClientProperties cp(kClient);
    // An empty bucket cannot be wrapped, so the setter returns the generic error and nothing
    // reaches the store.
    EXPECT_EQ(cp.setRSAPubKey(YkcBucket(0), kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(cp.getErrorCode(), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(writes(), 0);

    store.fail(7, 0x7052, "refused");
    // A refused write returns its status and message and leaves no record under the key's name.
    EXPECT_EQ(cp.setRSAPubKey(bytes("k"), kCtx), 0x7052);
    EXPECT_EQ(cp.getErrorString(), "refused");
    EXPECT_EQ(store.find(kClient, "Encrypt: rsaPubKey"), nullptr);
}

TEST_F(KeysTest, NeitherKeysNorTheirStoredTextsReachTheLog)
{
    const std::string secret = "TOPSECRETKEYMATERIAL";
    // The refused text is stored under another client, so reading it does not disturb kClient's
    // keys.
    store.put(kClient + 1, "Encrypt: rsaPriKeyBPF", 1, "0badc0ffee");
    {
        // Every level is on inside this inner block, so logging is restored before the log is
        // read.
        AllLogLevels verbose;
        ClientProperties cp(kClient);
        ASSERT_EQ(cp.setRSAPubKey(bytes(secret), kCtx), 0);
        ASSERT_EQ(cp.setRSAPriKeyUPF(bytes(secret), kCtx), 0);
        ClientProperties reader(kClient);
        YkcBucket key;
        ASSERT_EQ(reader.getRSAPubKey(key, kCtx), 0);
        ASSERT_TRUE(reader.isRSAPubKeyPresent(kCtx));
        // A refused stored text is not logged either.
        ClientProperties refused(kClient + 1);
        EXPECT_EQ(refused.getRSAPriKeyBPF(key, kCtx), YK_INVALID_DATA);
    }
    const std::string wrapped = store.find(kClient, "Encrypt: rsaPubKey")->value;
    const std::string log = logText();
    EXPECT_EQ(log.find(secret), std::string::npos);
    EXPECT_EQ(log.find(hex(secret)), std::string::npos);
    // Sixteen leading characters of the wrapped text are enough to catch any logging of the stored
    // value.
    EXPECT_EQ(log.find(wrapped.substr(0, 16)), std::string::npos);
    EXPECT_EQ(log.find("0badc0ffee"), std::string::npos);
}

}  // namespace
