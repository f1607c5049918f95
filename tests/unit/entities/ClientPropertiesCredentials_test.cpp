// Passwords and credentials of a client (cloud user password, file-server
// credentials, force encryption) and its OpenVMS / IBM i proxy clients.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ClientProperties.h"
#include "ClientBackend.h"
#include "QMMessageClasses.h"
#include "EvDebug.h"
#include "YKPassword.h"

namespace {

// Client id that every ClientProperties in this file is built for; the proxy-list test reads it
// back as 42 from the request it sends.
constexpr unsigned long kClient = 42;
// Opaque context handed to each accessor and never dereferenced by the tests; the
// credential-manager test checks that this pointer is not passed on to the manager call.
void* const kCtx = reinterpret_cast<void*>(0x5e7);

// Each message class below is written and read with its own one of these tags, and the same tag is
// used for writes and reads of that class.
constexpr std::uint32_t kUserPasswordTag = 0x148F63A6u;
constexpr std::uint32_t kCredentialTag = 0x12BB1F3Au;
constexpr std::uint32_t kEntityTag = 0x128C0C7Au;
constexpr std::uint32_t kNodesTag = 0x1E3980DDu;
constexpr std::uint32_t kReqTag = 0x1E98D279u;

// kForceName is the property the force-encryption switch is stored under, and kForceOff is the
// exact stored text that reads back as off; any other text reads as on.
const char* const kForceName = "ae9e4c6ac3b7a9dd406e9bbb1588935c163d8d73892751bdd6509a074b38d0f6a3b2e0ea64ac7003";
const char* const kForceOff =
    "90b374ff6f5cf2b00053b9977dd6ff7dd7a3a518e2ea5372db47e1263b0a8fc38d0de6c9c39888a9821282830aa2a2fb";

// Enciphers plain with YKPassword into a zeroed 1024-byte buffer, so the returned string ends at
// the first NUL the cipher leaves. size goes in as the capacity, and a non-zero return counts as
// success.
std::string seal(const std::string& plain)
{
    char out[1024] = {};
    unsigned long size = sizeof out;
    YKPassword cipher;
    EXPECT_NE(cipher.encrypt(plain.c_str(), out, &size), 0);
    return out;
}

// Serializes a Common::UserPassword with the user in the first field and the password in the
// second. The password goes in exactly as given, so callers pass sealed text, or text that
// deliberately fails to decipher.
std::string userPasswordXml(const std::string& user, const std::string& password)
{
    Common::UserPassword pair;
    pair.setstring(1, 1, user, kUserPasswordTag, 0x1AFCF6u);
    pair.setstring(2, 5, password, kUserPasswordTag, 0x89BA9Bu);
    std::string xml;
    EXPECT_EQ(pair.serialize(xml, true), 0);
    return xml;
}

// Serializes one GenericEntity per id, in the given order, into the nodes list; an empty vector
// yields a nodes message whose list is empty.
std::string nodesXml(const std::vector<std::int64_t>& ids)
{
    App::BackupConfigurationNodes nodes;
    auto& list = nodes.getlistobject(1, 1, kNodesTag, 0x201B81u, true);
    for (std::int64_t id : ids) {
        YkEntities::GenericEntity entity;
        entity.setint64(17, 47, id, kEntityTag, 0x253646u);
        list.push_back(entity);
    }
    std::string xml;
    EXPECT_EQ(nodes.serialize(xml, true), 0);
    return xml;
}

using CredentialsTest = tb::ClientBackendTest;

TEST_F(CredentialsTest, CloudUserPasswordIsKeptEnciphered)
{
    ClientProperties cp(kClient);
    ASSERT_EQ(cp.setCloudUserPassword("s3cr3t-Cloud", kCtx), 0);
    // The stored value must differ from the plain text. It is kept so it can be compared with the
    // raw getter and searched for in the log.
    const std::string stored = store.find(kClient, "Cloud User Password")->value;
    EXPECT_NE(stored, "s3cr3t-Cloud");
    std::string text;
    EXPECT_EQ(cp.getCloudUserPassword(text, false, kCtx), 0);
    EXPECT_EQ(text, "s3cr3t-Cloud");
    // The second argument chooses between the deciphered text (false) and the stored cipher text
    // (true).
    EXPECT_EQ(cp.getCloudUserPassword(text, true, kCtx), 0);  // true: the stored text
    EXPECT_EQ(text, stored);

    // The log never holds the password or its cipher text.
    std::string log = logText();
    EXPECT_EQ(log.find("s3cr3t-Cloud"), std::string::npos);
    EXPECT_EQ(log.find(stored), std::string::npos);
}

// An absent password returns 0 and empties the output. Stored text that does not decipher returns
// YK_INVALID_DATA and leaves the output as it was. A failed load passes its own status through.
TEST_F(CredentialsTest, CloudUserPasswordFailures)
{
    ClientProperties absent(kClient);
    std::string text = "old";
    EXPECT_EQ(absent.getCloudUserPassword(text, false, kCtx), 0);
    EXPECT_EQ(text, "");

    store.put(kClient, "Cloud User Password", 1, "not-a-cipher-text");
    ClientProperties cp(kClient);
    text = "old";
    EXPECT_EQ(cp.getCloudUserPassword(text, false, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(text, "old");

    // The failure is armed before the object is built, so its property load fails with 0x7010 and
    // the getter returns that code without touching the output.
    store.fail(6, 0x7010, "load failed");
    ClientProperties failing(kClient);
    EXPECT_EQ(failing.getCloudUserPassword(text, true, kCtx), 0x7010);
    EXPECT_EQ(text, "old");
}

// When encryption fails, the setter returns the generic error before any write, so the stored
// value stays as it was and the write count stays at zero.
TEST_F(CredentialsTest, APasswordTheCipherCannotTakeIsNotWritten)
{
    store.put(kClient, "Cloud User Password", 1, "kept");
    // The cipher's key is damaged: encryption fails.
    setString("Base", "sPasswordCipherKey", "damaged");
    ClientProperties cp(kClient);
    EXPECT_EQ(cp.setCloudUserPassword("pw", kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(store.find(kClient, "Cloud User Password")->value, "kept");
    EXPECT_EQ(writes(), 0);
}

// The cipher takes NUL-terminated text: a password holding a NUL byte would
// be sealed only up to it. Refused whole, the stored password kept.
TEST_F(CredentialsTest, APasswordHoldingANulByteIsNotWritten)
{
    store.put(kClient, "Cloud User Password", 1, "kept");
    ClientProperties cp(kClient);
    // The three cases are a NUL in the middle, a lone NUL and a trailing NUL. Each one is refused
    // with YK_INVALID_DATA and the "Invalid data." error text, and nothing is written.
    for (const std::string& bad : {std::string("pw\0tail", 7), std::string("\0", 1), std::string("pw\0", 3)}) {
        EXPECT_EQ(cp.setCloudUserPassword(bad, kCtx), YK_INVALID_DATA);
        EXPECT_EQ(cp.getErrorCode(), YK_INVALID_DATA);
        EXPECT_EQ(cp.getErrorString(), "Invalid data.");
        EXPECT_EQ(store.find(kClient, "Cloud User Password")->value, "kept");
        EXPECT_EQ(writes(), 0);
    }
}

// In text form, an absent property returns YK_PROP_NOT_FOUND and empties the output; stored text
// comes back unchanged.
TEST_F(CredentialsTest, FileServerCredentialText)
{
    ClientProperties cp(kClient);
    std::string xml = "old";
    EXPECT_EQ(cp.getFileServerCredentials(xml, kCtx), YK_PROP_NOT_FOUND);
    EXPECT_EQ(xml, "");
    ASSERT_EQ(cp.setFileServerCredentials("<x/>", kCtx), 0);
    EXPECT_EQ(cp.getFileServerCredentials(xml, kCtx), 0);
    EXPECT_EQ(xml, "<x/>");
}

TEST_F(CredentialsTest, UserAndPasswordFromTheText)
{
    // The password is sealed first, because the getter with decrypt=true deciphers it; with false
    // it returns the sealed text as is.
    const std::string sealed = seal("FileSrv#Pw");
    store.put(kClient, "File Server Credentials", 1, userPasswordXml("DOMAIN\\backup", sealed));
    ClientProperties cp(kClient);
    std::string user, password;
    EXPECT_EQ(cp.getFileServerCredentials(user, password, true, kCtx), 0);
    EXPECT_EQ(user, "DOMAIN\\backup");
    EXPECT_EQ(password, "FileSrv#Pw");
    EXPECT_EQ(cp.getFileServerCredentials(user, password, false, kCtx), 0);
    EXPECT_EQ(password, sealed);
    EXPECT_EQ(logText().find("FileSrv#Pw"), std::string::npos);
}

// Every case below leaves both outputs untouched. Texts that cannot be read at all (absent, empty,
// not XML, or a credential reference carrying no id) return 1, and a password that will not
// decipher returns YK_INVALID_DATA.
TEST_F(CredentialsTest, UnusableCredentialTexts)
{
    YkEntities::CredentialEntity noId;
    noId.setstring(1, 1, "x", kCredentialTag, 0x1234u);
    std::string noIdXml;
    ASSERT_EQ(noId.serialize(noIdXml, true), 0);
    struct Case {
        const char* what;
        bool present;
        std::string text;
        int status;
    };
    const Case cases[] = {
        {"absent", false, "", 1},
        {"empty", true, "", 1},
        {"not xml", true, "garbage", 1},
        {"reference without id", true, noIdXml, 1},
        {"password that does not decipher", true, userPasswordXml("u", "not-a-cipher-text"), YK_INVALID_DATA},
    };
    for (const Case& c : cases) {
        store.clear();
        // The store is cleared per case so the "absent" case really has no property.
        if (c.present) store.put(kClient, "File Server Credentials", 1, c.text);
        ClientProperties cp(kClient);
        std::string user = "u0", password = "p0";
        EXPECT_EQ(cp.getFileServerCredentials(user, password, true, kCtx), c.status) << c.what;
        EXPECT_EQ(user, "u0") << c.what;
        EXPECT_EQ(password, "p0") << c.what;
    }
}

// Builds a credential reference that holds only an id at index 0. The getter resolves such a
// reference through the credential manager instead of reading a user and password from it.
std::string referenceXml(std::int64_t credentialId)
{
    YkEntities::CredentialEntity reference;
    reference.setint64(0, 0, credentialId, kCredentialTag, 0xEB37D2u);
    std::string xml;
    EXPECT_EQ(reference.serialize(xml, true), 0);
    return xml;
}

// In every case the manager's user reaches the output, even when the manager fails. The password
// output keeps "p0" unless the whole lookup succeeds, and getErrorCode matches the returned
// status.
TEST_F(CredentialsTest, CredentialReferencesAreResolvedByTheCredentialManager)
{
    const std::string sealed = seal("Mgr#Secret5");
    struct Case {
        const char* what;
        int managerStatus;
        std::string managerPassword;
        bool decrypt;
        int status;
        const char* user;
        std::string password;
    };
    const Case cases[] = {
        {"deciphered", 0, sealed, true, 0, "CORP\\svc", "Mgr#Secret5"},
        {"as stored", 0, sealed, false, 0, "CORP\\svc", sealed},
        {"manager fails", 0x7031, sealed, true, 0x7031, "CORP\\svc", "p0"},
        {"password that does not decipher", 0, "not-a-cipher-text", true, YK_INVALID_DATA, "CORP\\svc", "p0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The backend's call record and the log both accumulate across iterations, so each case
        // measures only what was added after these marks.
        const std::size_t before = backend().calls<AdaptersInterface, 176>().size();
        const std::size_t logBefore = logText().size();
        store.clear();
        store.put(kClient, "File Server Credentials", 1, referenceXml(17));
        // Stub for the manager call: it fills user and password from the case and returns the
        // case's status.
        backend().on<AdaptersInterface, 176>([&c](int, int, int&, std::string& user, std::string& password,
                                                  std::string&, int&, void*) {
            user = "CORP\\svc";
            password = c.managerPassword;
            return c.managerStatus;
        });
        // Level 2 lets the lookup line be logged; the next test shows that level 1 suppresses it.
        EvDebug::setDebugLevel(2);
        ClientProperties cp(kClient);
        std::string user = "u0", password = "p0";
        EXPECT_EQ(cp.getFileServerCredentials(user, password, c.decrypt, kCtx), c.status);
        EXPECT_EQ(cp.getErrorCode(), c.status);
        EXPECT_EQ(user, c.user);
        EXPECT_EQ(password, c.password);

        auto calls = backend().calls<AdaptersInterface, 176>();
        ASSERT_EQ(calls.size(), before + 1);
        // The manager is asked with association 0 and credential id 17, which were parsed from the
        // stored reference, and with a null context rather than kCtx.
        EXPECT_EQ(calls.back().arg<int>(0), 0);   // no association
        EXPECT_EQ(calls.back().arg<int>(1), 17);  // the credential id
        EXPECT_EQ(calls.back().ctx, nullptr);

        const std::string log = logText().substr(logBefore);
        const bool logged = log.find("Queried CredentialId [17] and got User [CORP\\svc]") != std::string::npos;
        // The lookup line appears only when the manager succeeded. The plain and sealed password
        // never appear, at any level.
        EXPECT_EQ(logged, c.managerStatus == 0);
        EXPECT_EQ(log.find("Mgr#Secret5"), std::string::npos);
        EXPECT_EQ(log.find(sealed), std::string::npos);
    }
    // The debug level is restored so later tests start at level 1.
    EvDebug::setDebugLevel(1);
}

TEST_F(CredentialsTest, TheLookupLineNeedsALogLevelAboveOne)
{
    store.put(kClient, "File Server Credentials", 1, referenceXml(23));
    backend().on<AdaptersInterface, 176>(
        [](int, int, int&, std::string& user, std::string& password, std::string&, int&, void*) {
            user = "quiet-user";
            password = seal("x");
        });
    EvDebug::setDebugLevel(1);
    ClientProperties cp(kClient);
    std::string user, password;
    // At level 1 the lookup still resolves and deciphers the password ("x"), but the query line is
    // not written.
    EXPECT_EQ(cp.getFileServerCredentials(user, password, true, kCtx), 0);
    EXPECT_EQ(password, "x");
    EXPECT_EQ(logText().find("Queried CredentialId"), std::string::npos);
}

TEST_F(CredentialsTest, NoSecretReachesTheLog)
{
    // Entries of every level are written, so any secret that reached a log call would appear.
    EvDebug::setDebugLevel(100);  // every entry written, whatever its level
    const std::string sealed = seal("Xfs-Secret!9");
    const std::string xml = userPasswordXml("svc-user", sealed);
    store.put(kClient, "File Server Credentials", 1, xml);
    store.put(kClient, "Cloud User Password", 1, "not-a-cipher-text");
    ClientProperties cp(kClient);
    std::string user, password, text;
    EXPECT_EQ(cp.getFileServerCredentials(user, password, true, kCtx), 0);
    EXPECT_EQ(cp.getFileServerCredentials(text, kCtx), 0);
    EXPECT_EQ(cp.getCloudUserPassword(text, false, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(cp.setCloudUserPassword("Cld-Secret!7", kCtx), 0);
    const std::string cloudSealed = store.find(kClient, "Cloud User Password")->value;
    EXPECT_EQ(cp.getCloudUserPassword(text, false, kCtx), 0);
    // The armed failure makes the next set return 0x7050; the error path must not log the password
    // either.
    store.fail(7, 0x7050, "refused");
    EXPECT_EQ(cp.setCloudUserPassword("Cld-Secret!7", kCtx), 0x7050);
    EXPECT_EQ(cp.setFileServerCredentials(xml, kCtx), 0);
    bool on = false;
    EXPECT_EQ(cp.setForceEncryption(true, kCtx), 0);
    EXPECT_EQ(cp.isForceEncryptionEnabled(on, kCtx), 0);
    EvDebug().refreshAllParams();

    const std::string log = logText();
    for (const std::string& secret : {std::string("Xfs-Secret!9"), sealed, xml, std::string("Cld-Secret!7"),
                                      cloudSealed, std::string("not-a-cipher-text")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    // The cipher key's setting name is also kept out of the log.
    EXPECT_EQ(log.find("sPasswordCipherKey"), std::string::npos);
}

// An absent switch reads as off. Setting it off stores kForceOff, and any other stored text, even
// an empty one, reads as on.
TEST_F(CredentialsTest, ForceEncryptionSwitch)
{
    ClientProperties cp(kClient);
    bool on = true;
    EXPECT_EQ(cp.isForceEncryptionEnabled(on, kCtx), 0);
    EXPECT_FALSE(on);
    ASSERT_EQ(cp.setForceEncryption(true, kCtx), 0);
    EXPECT_EQ(cp.isForceEncryptionEnabled(on, kCtx), 0);
    EXPECT_TRUE(on);
    ASSERT_EQ(cp.setForceEncryption(false, kCtx), 0);
    EXPECT_EQ(store.find(kClient, kForceName)->value, kForceOff);
    EXPECT_EQ(cp.isForceEncryptionEnabled(on, kCtx), 0);
    EXPECT_FALSE(on);

    store.put(kClient, kForceName, 1, "");  // anything but the off text is on
    ClientProperties other(kClient);
    EXPECT_EQ(other.isForceEncryptionEnabled(on, kCtx), 0);
    EXPECT_TRUE(on);
}

// ---- OpenVMS / IBM i proxy clients ---------------------------------------------------

class ProxyClientTest : public tb::ClientBackendTest {
protected:
    // The proxy-list request is served by this stub. It checks the message id, records each
    // request, replies with answer, and sets an error text only when status is non-zero.
    void SetUp() override
    {
        tb::ClientBackendTest::SetUp();
        backend().on<AdaptersInterface, 122>([this](unsigned long messageId, const std::string& request,
                                                    std::string& response, std::string& err, void*) -> int {
            EXPECT_EQ(messageId, 513331833u);
            requests.push_back(request);
            response = answer;
            if (status != 0) err = "sp failed";
            return status;
        });
    }
    // Requests in the order they were sent, the reply text, and the status the stub returns; tests
    // set answer and status before calling.
    std::vector<std::string> requests;
    std::string answer;
    int status = 0;
};

TEST_F(ProxyClientTest, AnswerWithNodesReplacesTheIds)
{
    answer = nodesXml({7, 9});
    ClientProperties cp(kClient);
    std::vector<unsigned long> ids{1, 2, 3};
    // A reply holding nodes replaces the ids wholesale ({1,2,3} becomes {7,9}). The request
    // carries the client id (42) and the count passed in (5).
    EXPECT_EQ(cp.getOpenVMSProxyClientList(ids, 5, kCtx), 0);
    EXPECT_EQ(ids, (std::vector<unsigned long>{7, 9}));
    App::OpenVMSProxyClientListReq sent;
    ASSERT_EQ(sent.unserialize(requests.at(0)), 0);
    EXPECT_EQ(sent.getint64(1, kReqTag, 0x253646u), 42);
    EXPECT_EQ(sent.getint64(2, kReqTag, 0x2B2E46u), 5);

    int id = 0;
    // The id getter yields the first listed id, 7, and the whole test loads no properties.
    EXPECT_EQ(cp.getOpenVMSProxyClientId(id, kCtx), 0);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(loads(), 0);  // the properties are not read
}

TEST_F(ProxyClientTest, IdsKeepTheir64Bits)
{
    // 2^31 + 5 = 2147483653 does not fit a 32-bit int; it must survive both the request and the
    // reply.
    const unsigned long big = (1UL << 31) + 5;
    answer = nodesXml({static_cast<std::int64_t>(big)});
    ClientProperties cp(big);
    std::vector<unsigned long> ids;
    EXPECT_EQ(cp.getOpenVMSProxyClientList(ids, 1, kCtx), 0);
    EXPECT_EQ(ids, std::vector<unsigned long>{big});
    App::OpenVMSProxyClientListReq sent;
    ASSERT_EQ(sent.unserialize(requests.at(0)), 0);
    EXPECT_EQ(sent.getint64(1, kReqTag, 0x253646u), static_cast<std::int64_t>(big));
}

TEST_F(ProxyClientTest, NoNodeOrAFailureLeavesTheIds)
{
    ClientProperties cp(kClient);
    std::vector<unsigned long> ids{4};
    // An empty node list, an empty reply and an unparsable reply all return 0 and leave the ids as
    // they were.
    answer = nodesXml({});
    EXPECT_EQ(cp.getOpenVMSProxyClientList(ids, 1, kCtx), 0);
    answer = "";
    EXPECT_EQ(cp.getOpenVMSProxyClientList(ids, 1, kCtx), 0);
    answer = "garbage";
    EXPECT_EQ(cp.getOpenVMSProxyClientList(ids, 1, kCtx), 0);
    EXPECT_EQ(ids, std::vector<unsigned long>{4});
    // A failed request returns its status, keeps the ids, and logs the failure line; the id getter
    // then returns the same status and sets the id to -1.
    status = 0x7020;
    EXPECT_EQ(cp.getOpenVMSProxyClientList(ids, 1, kCtx), 0x7020);
    EXPECT_EQ(ids, std::vector<unsigned long>{4});
    EXPECT_NE(logText().find("Failed to get Open VMS/IBMi proxy list."), std::string::npos);
    int id = 0;
    EXPECT_EQ(cp.getOpenVMSProxyClientId(id, kCtx), 0x7020);
    EXPECT_EQ(id, -1);
}

TEST_F(ProxyClientTest, SettingTheIdWritesBothProperties)
{
    ClientProperties cp(kClient);
    std::string text = "old";
    EXPECT_EQ(cp.getOpenVMSProxyClientList(text, kCtx), 0);
    // An absent list reads as an empty nodes element and returns status 0.
    EXPECT_EQ(text, "<App_BackupConfigurationNodes />");

    // Setting the id writes the int property ("7", type 7) and a one-entity list. That entity
    // holds the id plus two fields set to 3, and no request is sent.
    ASSERT_EQ(cp.setOpenVMSProxyClientId(7, kCtx), 0);
    EXPECT_EQ(store.find(kClient, "Open VMS proxy client")->value, "7");
    EXPECT_EQ(store.find(kClient, "Open VMS proxy client")->type, 7u);
    App::BackupConfigurationNodes nodes;
    ASSERT_EQ(nodes.unserialize(store.find(kClient, "Open VMS proxy client list")->value), 0);
    auto& list = nodes.getlistobject(1, 1, kNodesTag, 0x201B81u, false);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].getint64(47, kEntityTag, 0x253646u), 7);
    EXPECT_EQ(list[0].getint64(0, kEntityTag, 0xB7BB66u), 3);
    EXPECT_EQ(list[0].getint64(360, kEntityTag, 0x9B3DBDu), 3);
    EXPECT_TRUE(requests.empty());

    // A stored empty list reads back as empty, which is different from the default text an absent
    // list gives.
    ASSERT_EQ(cp.setOpenVMSProxyClientList("", kCtx), 0);
    EXPECT_EQ(cp.getOpenVMSProxyClientList(text, kCtx), 0);
    EXPECT_EQ(text, "");
}

TEST_F(ProxyClientTest, AFailedIntWriteIsReportedEvenWhenTheListWriteSucceeds)
{
    ClientProperties cp(kClient);
    // The int write fails while the list write still goes through. The setter reports the int
    // failure's status and error text.
    store.fail(7, 0x7021, "int refused");
    EXPECT_EQ(cp.setOpenVMSProxyClientId(8, kCtx), 0x7021);
    EXPECT_EQ(cp.getErrorCode(), 0x7021);
    EXPECT_EQ(cp.getErrorString(), "int refused");
    EXPECT_EQ(store.find(kClient, "Open VMS proxy client"), nullptr);
    EXPECT_NE(store.find(kClient, "Open VMS proxy client list"), nullptr);
}

}  // namespace
