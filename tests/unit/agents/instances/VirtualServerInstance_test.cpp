// The virtual-server and OpenShift instances: every row walked, then the
// shapes the walker does not see: secrets through the cipher (round trips,
// the stored form, refusals and what reaches the log), the client fallbacks,
// wide texts, the getters with their own absence, the client-group flag, the
// instance name and the aiming at a virtual machine's parent.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/DerivedInstances.h"
#include "AppMgr/InstanceFamilyPropNames.h"
#include "AppMgr/ServiceHelpers.h"
#include "ClientBackend.h"
#include "ClientFallbackChecks.h"
#include "GlobalParamStore.h"
#include "InstanceBackend.h"
#include "InstanceFamilyNames.h"
#include "RowCases.h"
#include "QMMessageClasses.h"
#include "SealedText.h"
#include "VmSubclientAnswer.h"

namespace {

constexpr unsigned long kId = 0x100000007UL;      // all 64 bits travel
// The owning client's id also exceeds 32 bits, so the fallback reads must carry it whole to reach
// that client's settings.
constexpr unsigned long kClient = 0x200000009UL;
// The failure status that the store is told to return; tests expect exactly this value back, which
// tells a passed-on read failure apart from a getter's own code.
constexpr int kReadFailure = 0xa0001;

using VS = InstanceTypeVirtualServer;
using tb::clearOf;
using tb::sealedOf;

// Maps a family property identifier to its stored key text through the test's family name table,
// so row cases address the same key that the class writes.
std::string keyOf(const char* id) { return tb::familyKeyOf(id); }

class VirtualServerTest : public tb::EntityBackendTest {
protected:
    void SetUp() override
    {
        EntityBackendTest::SetUp();
        // The client store answers through the same back end, so client fallback reads can find
        // settings held on kClient.
        clients.serve(backend());
        // The record's name "vs-seven" is what getVirtualServerInstanceName reads back later.
        instances.putRecord(kId, {"vs-seven", 0, 0, 0, 0, "GUID-7"});
        // By default every test runs with kClient as the known owner; the fallback scene switches
        // to an unknown owner when it needs one.
        ownedBy(kClient);
    }

    // Operation 37 answers `client` for this instance (0x99 for any other,
    // and for every instance when the owner is unknown).
    void ownedBy(unsigned long client, bool known = true) { tb::answerOwner(backend(), kId, client, 106, known); }
    // Passing known=false means no client fallback can reach kClient's settings.
    void ownerUnknown() { ownedBy(0, false); }

    std::optional<std::string> stored(const std::string& name)
    {
        // An absent key gives nullopt and not "", so tests can tell a value that was never written
        // from an empty one.
        const tb::StoredProperty* p = instances.find(kId, name);
        if (p == nullptr) return std::nullopt;
        return p->value;
    }
    // Counts property-write calls (operation 7 on the instance interface); comparing the counts
    // before and after shows that a refused set sent nothing.
    int writes() { return count(InstInterfaceType, 7); }

    // Client-level property store; the fallback getters read from here when the instance lacks its
    // own key.
    tb::ClientPropertyStore clients;
};

// ---------------------------------------------------------------- rows

// The rows of one class as walker cases on that class.
template <class E>
struct Rows {
    // Row cases expanded from the .def, in include order.
    std::vector<tb::RowCase<E>> rows;
    // Setter function names, used by ownCheck to pick out the rows whose stored text is not their
    // value.
    std::set<std::string> encryptingSetters;
};

// The setters that store the cipher text of their value.
template <class E>
void noteEncrypting(Rows<E>& out)
{
    // Only set rows marked YkHow::Encrypt are collected, keyed by function name, because the
    // walker identifies a row by its fn.
    for (const tb::RowCase<E>& r : out.rows)
        if (r.shape == tb::RowShape::Set && r.how == YkHow::Encrypt) out.encryptingSetters.insert(r.fn);
}

// The row's key comes from keyOf applied to the row's identifier, so walked rows use the same
// names as the family name table.
#define YK_CASE_KEY(name) keyOf(#name)
// Every generated call passes nullptr as its context argument.
#define YK_CASE_CTX nullptr
#undef YK_CASE_OUT_OF
// Redirected so that each expanded row is appended to the local Rows struct built by the function
// below.
#define YK_CASE_OUT_OF(Class) out.rows
// Builds the InstanceTypeVirtualServer rows and marks its encrypting setters.
Rows<VS> vsRows()
{
    Rows<VS> out;
#define YK_CASE_ENTITY VS
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
// Selects only the rows tagged for InstanceTypeVirtualServer out of the shared .def.
#define YK_ROW_IN_InstanceTypeVirtualServer YK_ROW_SELECTED
#include "AppMgr/rows/VirtualServerInstanceRows.def"
#undef YK_ROW_IN_InstanceTypeVirtualServer
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    // Must run after the include, once out.rows is complete.
    noteEncrypting(out);
    return out;
}

// The same construction for the OpenShift rows of the shared .def.
Rows<RedHatOpenShiftInstance> openShiftRows()
{
    Rows<RedHatOpenShiftInstance> out;
#define YK_CASE_ENTITY RedHatOpenShiftInstance
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_RedHatOpenShiftInstance YK_ROW_SELECTED
#include "AppMgr/rows/VirtualServerInstanceRows.def"
#undef YK_ROW_IN_RedHatOpenShiftInstance
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    noteEncrypting(out);
    return out;
}

// Walks one class's rows, handing encrypting setters to a custom check because their stored text
// differs from the value they were given.
template <class E>
void walk(const Rows<E>& table, tb::InstanceStore& instances)
{
    tb::RowHarness<E> h;
    // The store is cleared before each case, so no case sees values left behind by an earlier one.
    h.restart = [&] { instances.clear(); };
    // A fresh instance for every read or write, so nothing held in an object can mask what the
    // store holds.
    h.make = [] { return std::make_unique<E>(kId); };
    // The walker compares against what the store holds for kId.
    h.stored = tb::storedIn(instances, kId);
    // Sample literals come from the family table, so enumerated settings are exercised with their
    // real texts.
    h.literalOf = tb::literalsOf(tb::familyLiterals());
    // Every getter reads back what a plain setter of its key wrote, except
    // the deciphering ones ("Virtual Server Password" is stored as given:
    // PasswordsWithAsStored); encrypting setters are checked by ownCheck.
    h.readsBack = [&](const tb::RowCase<E>& getter) {
        // A plain setter's text is not a cipher text, so a deciphering getter could not return it;
        // those getters are checked inside ownCheck.
        return getter.how != YkHow::Decrypt && getter.how != YkHow::DecryptAsStored &&
               getter.how != YkHow::DecryptClientToo;
    };
    h.ownCheck = [&](const tb::RowCase<E>& row) {
        // Returning false hands the row back to the walker's default check.
        if (row.shape != tb::RowShape::Set || !table.encryptingSetters.count(row.fn)) return false;
        // Encrypting setters: the stored text is the cipher text of the
        // value, which the deciphering getters of the key give back.
        instances.clear();
        std::string sent;
        // Writes sample 0 through a temporary instance and reports in sent the value it used.
        EXPECT_EQ(row.write(*std::make_unique<E>(kId), 0, sent), 0);
        const tb::StoredProperty* p = instances.find(kId, row.key);
        // Three conditions: the key was stored, the stored text differs from the value (so it was
        // sealed), and clearOf of it gives the value back.
        EXPECT_TRUE(p != nullptr && p->value != sent && clearOf(p->value) == sent) << row.key;
        if (p) {
            // Cipher text is stored as a string property whatever the setter's value was.
            EXPECT_EQ(p->type, static_cast<unsigned long>(APPMGR_PROP_STRING));
        }
        for (const tb::RowCase<E>& getter : table.rows) {
            // Only getters of the same key that decipher can be compared with the sent value; a
            // plain getter of that key would return the cipher text.
            if (getter.shape != tb::RowShape::Get || getter.key != row.key) continue;
            if (getter.how != YkHow::Decrypt && getter.how != YkHow::DecryptAsStored &&
                getter.how != YkHow::DecryptClientToo)
                continue;
            std::string shown;
            bool kept = false;
            EXPECT_EQ(getter.read(*std::make_unique<E>(kId), shown, kept), 0) << getter.fn;
            // A deciphering getter of the key must hand back exactly the clear value the setter
            // was given.
            EXPECT_EQ(shown, sent) << getter.fn;
        }
        // True tells the walker that this row is fully checked.
        return true;
    };
    tb::walkRows(table.rows, h);
}

TEST_F(VirtualServerTest, EveryRow)
{
    const Rows<VS> vs = vsRows();
    // Pins the row count so that changes to the .def show up here.
    EXPECT_EQ(vs.rows.size(), 137u);
    // Pins exactly which nine setters encipher; adding or removing encryption on any setter
    // changes this set.
    EXPECT_EQ(vs.encryptingSetters,
              (std::set<std::string>{"setVirtualServerVCloudPassword", "setSRMSQLPassword", "setAmazonAccessKey",
                                     "setAmazonSecretKey", "setAlibabaSecretKey",
                                     "setOracleCloudInfrastructurePrivateKeyPassword",
                                     "setVirtualMachineGuestPassword", "setVirtualMachineApplicationPassword",
                                     "setVirtualMachineSSHKeyPassPhrase"}));
    walk(vs, instances);
    const Rows<RedHatOpenShiftInstance> openShift = openShiftRows();
    // The OpenShift class selects its own four rows from the same .def.
    EXPECT_EQ(openShift.rows.size(), 4u);
    walk(openShift, instances);

    // The class adds no virtual operation: its table is Instance's.
    EXPECT_EQ(tb::tableEntry(&VS::getProp), -1);
    EXPECT_EQ(tb::tableEntry(&VS::getVSMemberServers), -1);
    EXPECT_EQ(tb::tableEntry(&RedHatOpenShiftInstance::getRedHatOpenShiftServiceToken), -1);
}

// The stored names the walker's samples do not show.
TEST_F(VirtualServerTest, OddSpellingsAreTheStoredNames)
{
    // The stored names leave out words from the identifiers: "Account Id" without "Service", and
    // "Private File Name" without "Key".
    EXPECT_EQ(tb::familyKeyOf("YK_VS_GOOGLE_CLOUD_ACCOUNT_ID"), "Google Cloud Account Id");
    EXPECT_EQ(tb::familyKeyOf("YK_VS_OCI_PRIVATE_FILE_NAME"), "Oracle Cloud Infrastructure Private File Name");
    VS vs(kId);
    ASSERT_EQ(vs.setGoogleCloudServiceAccountId("sa@project", nullptr), 0);
    ASSERT_EQ(vs.setOracleCloudInfrastructurePrivateKeyFileName("/keys/oci.pem", nullptr), 0);
    ASSERT_EQ(vs.setFBRUnixZazadUvade(0x500000001UL, nullptr), 0);
    EXPECT_EQ(stored("Google Cloud Account Id"), "sa@project");
    EXPECT_EQ(stored("Oracle Cloud Infrastructure Private File Name"), "/keys/oci.pem");
    // 0x500000001 is 5 * 4294967296 + 1 = 21474836481, so the whole 64-bit value was written as
    // decimal text under the key "FBR Unix MA".
    EXPECT_EQ(stored("FBR Unix MA"), "21474836481");
    ASSERT_EQ(vs.SetAutoProxyManagement(true, nullptr), 0);
    ASSERT_EQ(vs.setVsMemberServers(L"esx1", nullptr), 0);
    std::wstring servers;
    // setVsMemberServers and getVSMemberServers differ in capitals but share one key.
    ASSERT_EQ(vs.getVSMemberServers(servers, nullptr), 0);
    EXPECT_EQ(servers, L"esx1");
}

// ---------------------------------------------------------------- secrets

// getProp and setProp: isEncrypted true deciphers on reading and stores the
// cipher text on writing; absent reads "" with 0 either way, no cipher.
TEST_F(VirtualServerTest, GenericAccessWithAndWithoutTheCipher)
{
    const std::string secret = "Tr0ub4dor&3";
    VS vs(kId);
    // isEncrypted true seals the value before the write.
    ASSERT_EQ(vs.setProp("Any Secret", secret, nullptr, true), 0);
    ASSERT_TRUE(stored("Any Secret").has_value());
    EXPECT_NE(*stored("Any Secret"), secret);
    EXPECT_EQ(clearOf(*stored("Any Secret")), secret);
    EXPECT_EQ(instances.find(kId, "Any Secret")->type, static_cast<unsigned long>(APPMGR_PROP_STRING));

    std::string value;
    // "ANY SECRET" finds the property stored as "Any Secret", so getProp matches the key
    // regardless of letter case.
    EXPECT_EQ(VS(kId).getProp("ANY SECRET", value, nullptr, true), 0);
    EXPECT_EQ(value, secret);
    // With isEncrypted false, the cipher text comes back exactly as stored.
    EXPECT_EQ(VS(kId).getProp("Any Secret", value, nullptr, false), 0);
    EXPECT_EQ(value, *stored("Any Secret"));

    ASSERT_EQ(vs.setProp("Plain One", "as given", nullptr, false), 0);
    EXPECT_EQ(stored("Plain One"), "as given");
    // Absence gives "" with status 0 in both modes, and the cipher is not called.
    for (bool decrypt : {false, true}) {
        value = "before";
        EXPECT_EQ(VS(kId).getProp("Not Stored", value, nullptr, decrypt), 0);
        EXPECT_EQ(value, "");
    }
    // No cipher failure was logged on any of these reads.
    EXPECT_EQ(logText().find("failed for prop"), std::string::npos);
    // The clear secret never reached the log.
    EXPECT_EQ(logText().find(secret), std::string::npos);
}

// The password rows: asStored true hands out the stored text, false the
// clear text; "Virtual Server Password" is stored as given.
TEST_F(VirtualServerTest, PasswordsWithAsStored)
{
    using Get = int (VS::*)(std::string&, void*, bool);
    using Set = int (VS::*)(const std::string&, void*);
    struct Case {
        Get get;
        Set set;
        const char* name;
        bool storedAsGiven;
    };
    // Only the first case has storedAsGiven set.
    const Case cases[] = {
        {&VS::getVirtualServerPassword, &VS::setVirtualServerPassword, "Virtual Server Password", true},
        {&VS::getVirtualServerVCloudPassword, &VS::setVirtualServerVCloudPassword, "Virtual Server vCloud Password",
         false},
        {&VS::getVirtualMachineGuestPassword, &VS::setVirtualMachineGuestPassword, "Virtual Machine Guest Password",
         false},
        {&VS::getVirtualMachineApplicationPassword, &VS::setVirtualMachineApplicationPassword,
         "Virtual Machine Application Password", false},
        {&VS::getVirtualMachineSSHKeyPassPhrase, &VS::setVirtualMachineSSHKeyPassPhrase,
         "Virtual Machine SSH Key PassPhrase", false},
    };
    const std::string secret = "s3cr3t-pass";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        instances.clear();
        VS vs(kId);
        // Virtual Server Password is stored as given: give it a cipher text.
        const std::string given = c.storedAsGiven ? sealedOf(secret) : secret;
        ASSERT_EQ((vs.*c.set)(given, nullptr), 0);
        ASSERT_TRUE(stored(c.name).has_value());
        if (c.storedAsGiven) {
            EXPECT_EQ(*stored(c.name), given);
        } else {
            // The other setters encipher, so the stored text must differ from the clear secret.
            EXPECT_NE(*stored(c.name), secret);
        }
        std::string value;
        // asStored false deciphers the stored text.
        EXPECT_EQ((VS(kId).*c.get)(value, nullptr, false), 0);
        EXPECT_EQ(value, secret);
        // asStored true hands out the stored text unchanged.
        EXPECT_EQ((VS(kId).*c.get)(value, nullptr, true), 0);
        EXPECT_EQ(value, *stored(c.name));
    }
    EXPECT_EQ(logText().find(secret), std::string::npos);
}

// A stored text the cipher refuses: -1, the caller's text kept, the status
// word 0 and no error text; the log names the property, never the text.
// The stored form is still handed out where the caller asks for it.
TEST_F(VirtualServerTest, RefusedCipherTextFailsEveryDecryptingGetter)
{
    using Read = std::function<int(VS&, std::string&)>;
    struct Case {
        const char* name;
        Read read;
    };
    const std::vector<Case> cases = {
        {"Some Name", [](VS& v, std::string& s) { return v.getProp("Some Name", s, nullptr, true); }},
        {"Virtual Server Password", [](VS& v, std::string& s) { return v.getVirtualServerPassword(s, nullptr, false); }},
        {"Virtual Server vCloud Password",
         [](VS& v, std::string& s) { return v.getVirtualServerVCloudPassword(s, nullptr, false); }},
        {"Virtual Server SRM SQL Password", [](VS& v, std::string& s) { return v.getSRMSQLPassword(s, nullptr); }},
        {"Amazon Center Access Key", [](VS& v, std::string& s) { return v.getAmazonAccessKey(s, nullptr); }},
        {"Amazon Center Secret Key", [](VS& v, std::string& s) { return v.getAmazonSecretKey(s, nullptr); }},
        {"Virtual Machine Guest Password",
         [](VS& v, std::string& s) { return v.getVirtualMachineGuestPassword(s, nullptr, false); }},
        {"Virtual Machine Application Password",
         [](VS& v, std::string& s) { return v.getVirtualMachineApplicationPassword(s, nullptr, false); }},
        {"Virtual Machine SSH Key PassPhrase",
         [](VS& v, std::string& s) { return v.getVirtualMachineSSHKeyPassPhrase(s, nullptr, false); }},
    };
    // A text that the cipher refuses; its "hunter2" part is a marker that is searched for in the
    // log afterwards.
    const std::string foreign = "not-a-cipher-text-hunter2";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        instances.clear();
        instances.put(kId, c.name, APPMGR_PROP_STRING, foreign);
        const std::string logBefore = logText();
        VS vs(kId);
        std::string value = "kept";
        // The getter returns -1 instead of a YK code and leaves the status word at 0 and the error
        // text empty, so a caller that checks only getStatus would see success.
        EXPECT_EQ(c.read(vs, value), -1);
        EXPECT_EQ(value, "kept");
        EXPECT_EQ(vs.getStatus(), 0);
        EXPECT_EQ(vs.getErrorString(), "");
        // The log line names the property that failed.
        EXPECT_NE(logText().substr(logBefore.size()).find(std::string("decryption failed for prop ") + c.name),
                  std::string::npos);
    }
    VS vs(kId);
    std::string value;
    // asStored true skips the cipher, so even the refused text is handed out with status 0.
    EXPECT_EQ(vs.getVirtualMachineSSHKeyPassPhrase(value, nullptr, true), 0);
    EXPECT_EQ(value, foreign);
    // Neither the whole refused text nor its marker was logged.
    EXPECT_EQ(logText().find(foreign), std::string::npos);
    EXPECT_EQ(logText().find("hunter2"), std::string::npos);
}

// The roads that encipher what they store: setProp with isEncrypted, and
// every encrypting row, each with the name it stores under.
struct EncryptedWrite {
    const char* name;
    std::function<int(VS&, const std::string&)> write;
};

// Ten ways of writing enciphered values: generic setProp with isEncrypted, plus each encrypting
// setter paired with its stored key.
std::vector<EncryptedWrite> encryptedWrites()
{
    return {
        {"Some Name", [](VS& v, const std::string& s) { return v.setProp("Some Name", s, nullptr, true); }},
        {"Virtual Server vCloud Password",
         [](VS& v, const std::string& s) { return v.setVirtualServerVCloudPassword(s, nullptr); }},
        {"Virtual Server SRM SQL Password", [](VS& v, const std::string& s) { return v.setSRMSQLPassword(s, nullptr); }},
        {"Amazon Center Access Key", [](VS& v, const std::string& s) { return v.setAmazonAccessKey(s, nullptr); }},
        {"Amazon Center Secret Key", [](VS& v, const std::string& s) { return v.setAmazonSecretKey(s, nullptr); }},
        {"Alibaba Cloud Secret Key", [](VS& v, const std::string& s) { return v.setAlibabaSecretKey(s, nullptr); }},
        {"Oracle Cloud Infrastructure Private Key Password",
         [](VS& v, const std::string& s) { return v.setOracleCloudInfrastructurePrivateKeyPassword(s, nullptr); }},
        {"Virtual Machine Guest Password",
         [](VS& v, const std::string& s) { return v.setVirtualMachineGuestPassword(s, nullptr); }},
        {"Virtual Machine Application Password",
         [](VS& v, const std::string& s) { return v.setVirtualMachineApplicationPassword(s, nullptr); }},
        {"Virtual Machine SSH Key PassPhrase",
         [](VS& v, const std::string& s) { return v.setVirtualMachineSSHKeyPassPhrase(s, nullptr); }},
    };
}

// A text the cipher cannot take (longer than 483 bytes: its cipher text
// would not fit 1024 bytes): -1, nothing written, status word 0, a log line
// with the name. 483 bytes still pass.
TEST_F(VirtualServerTest, RefusedEncryptionWritesNothing)
{
    // "pw" plus 482 bytes is 484, one byte over the limit; longest is exactly 483.
    const std::string tooLong = "pw" + std::string(482, 'x');
    const std::string longest(483, 'y');
    for (const EncryptedWrite& c : encryptedWrites()) {
        SCOPED_TRACE(c.name);
        instances.clear();
        // "earlier" is stored first, so a refused write that overwrote the key would show.
        instances.put(kId, c.name, APPMGR_PROP_STRING, "earlier");
        const int writesBefore = writes();
        const std::string logBefore = logText();
        VS vs(kId);
        // Refusal gives -1 with the status word left at 0, unlike the NUL-byte refusal below.
        EXPECT_EQ(c.write(vs, tooLong), -1);
        EXPECT_EQ(vs.getStatus(), 0);
        EXPECT_EQ(vs.getErrorString(), "");
        EXPECT_EQ(writes(), writesBefore);
        EXPECT_EQ(stored(c.name), "earlier");
        EXPECT_NE(logText().substr(logBefore.size()).find(std::string("encryption failed for prop ") + c.name),
                  std::string::npos);
        // The same instance still writes after a refusal, and 483 bytes seal and unseal whole.
        EXPECT_EQ(c.write(vs, longest), 0);
        EXPECT_EQ(clearOf(*stored(c.name)), longest);
    }
    // Neither clear text reached the log.
    EXPECT_EQ(logText().find(tooLong), std::string::npos);
    EXPECT_EQ(logText().find(longest), std::string::npos);
}

// The cipher takes NUL-terminated text: a secret holding a NUL byte would be
// sealed only up to it. Refused whole before the cipher runs: YK_INVALID_DATA
// with its text on the instance, nothing written.
TEST_F(VirtualServerTest, ASecretHoldingANulByteWritesNothing)
{
    for (const EncryptedWrite& c : encryptedWrites()) {
        // Both texts are built with explicit lengths (7 and 1 bytes); a plain literal would end at
        // the NUL and hide it.
        for (const std::string& bad : {std::string("pw\0tail", 7), std::string("\0", 1)}) {
            SCOPED_TRACE(c.name);
            instances.clear();
            instances.put(kId, c.name, APPMGR_PROP_STRING, "earlier");
            const int writesBefore = writes();
            VS vs(kId);
            // This refusal sets status and error text to YK_INVALID_DATA, unlike the -1 with a
            // zero status for a cipher refusal.
            EXPECT_EQ(c.write(vs, bad), YK_INVALID_DATA);
            EXPECT_EQ(vs.getStatus(), YK_INVALID_DATA);
            EXPECT_EQ(vs.getErrorString(), "Invalid data.");
            EXPECT_EQ(writes(), writesBefore);
            EXPECT_EQ(stored(c.name), "earlier");
        }
    }
}

// A stored empty text is read as the empty text without the cipher (which
// refuses ""): no -1, no log line.
TEST_F(VirtualServerTest, EmptyStoredSecretReadsEmpty)
{
    for (const char* name : {"Virtual Server SRM SQL Password", "Amazon Center Secret Key", "Amazon Center Access Key",
                             "Virtual Machine Guest Password"}) {
        SCOPED_TRACE(name);
        instances.clear();
        instances.put(kId, name, APPMGR_PROP_STRING, "");
        VS vs(kId);
        std::string value = "before";
        // A stored "" comes back as "" with 0 and never reaches the cipher.
        EXPECT_EQ(vs.getProp(name, value, nullptr, true), 0);
        EXPECT_EQ(value, "");
    }
    std::string value = "before";
    instances.put(kId, "Virtual Server SRM SQL Password", APPMGR_PROP_STRING, "");
    // The dedicated getter takes the same shortcut.
    EXPECT_EQ(VS(kId).getSRMSQLPassword(value, nullptr), 0);
    EXPECT_EQ(value, "");
    // No key on the instance nor on its client.
    instances.clear();
    value = "before";
    // This getter falls back to the client; with the key on neither the instance nor the client it
    // gives "".
    EXPECT_EQ(VS(kId).getAmazonSecretKey(value, nullptr), 0);
    EXPECT_EQ(value, "");
    // No read here logged a cipher failure.
    EXPECT_EQ(logText().find("failed for prop"), std::string::npos);
}

// ---------------------------------------------------------------- client fallbacks

// Absent on the instance: the owning client's setting, deciphered only by
// getAmazonSecretKey (and by getVirtualServerPassword unless asStored).
TEST_F(VirtualServerTest, ClientFallbacks)
{
    using Read = std::function<int(VS&, std::string&)>;
    // sealedOnClient: the client holds cipher text; answersClear: the getter hands out clear text
    // rather than what the client stores.
    struct Case {
        const char* getter;
        const char* ownName;
        const char* clientName;
        bool sealedOnClient;
        bool answersClear;
        Read read;
    };
    // Some fallbacks use another client name: the Alibaba access key reads the client's "Amazon
    // Center Access Key", and the VS user reads "Cloud User ID".
    const std::vector<Case> cases = {
        {"getVirtualServerUser", "Virtual Server User", "Cloud User ID", false, true,
         [](VS& v, std::string& s) { return v.getVirtualServerUser(s, nullptr); }},
        {"getVirtualServerPassword", "Virtual Server Password", "Cloud User Password", true, true,
         [](VS& v, std::string& s) { return v.getVirtualServerPassword(s, nullptr, false); }},
        {"getVirtualServerPassword asStored", "Virtual Server Password", "Cloud User Password", true, false,
         [](VS& v, std::string& s) { return v.getVirtualServerPassword(s, nullptr, true); }},
        {"getAmazonAccessKey", "Amazon Center Access Key", "Amazon Center Access Key", true, false,
         [](VS& v, std::string& s) { return v.getAmazonAccessKey(s, nullptr); }},
        {"getAmazonSecretKey", "Amazon Center Secret Key", "Amazon Center Secret Key", true, true,
         [](VS& v, std::string& s) { return v.getAmazonSecretKey(s, nullptr); }},
        {"getAzureSubscriptionId", "Azure Subscription Id", "Azure Subscription Id", false, true,
         [](VS& v, std::string& s) { return v.getAzureSubscriptionId(s, nullptr); }},
        {"getAzureTenantId", "Azure Tenant Id", "Azure Tenant Id", false, true,
         [](VS& v, std::string& s) { return v.getAzureTenantId(s, nullptr); }},
        {"getAlibabaAccessKey", "Alibaba Cloud Access Key", "Amazon Center Access Key", false, true,
         [](VS& v, std::string& s) { return v.getAlibabaAccessKey(s, nullptr); }},
        {"getAlibabaSecretKey", "Alibaba Cloud Secret Key", "Amazon Center Secret Key", true, false,
         [](VS& v, std::string& s) { return v.getAlibabaSecretKey(s, nullptr); }},
    };
    // One clear value and its sealed form; each case expects one or the other.
    const std::string clientValue = "client-value-42";
    const std::string sealed = sealedOf(clientValue);
    // The scene gets callbacks to set or clear the owner and the failure status, so
    // checkClientFallback can run the owned, unowned and failing variants itself.
    tb::FallbackScene scene{backend(), instances, clients, kId, kClient, [this] { ownedBy(kClient); },
                            [this] { ownerUnknown(); }, kReadFailure};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.getter);
        const std::string onClient = c.sealedOnClient ? sealed : clientValue;
        // The expected answer is the clear value only where the getter deciphers; otherwise the
        // client's text as stored.
        tb::checkClientFallback<VS>(scene, c.ownName, c.clientName, onClient, c.answersClear ? clientValue : onClient,
                                    c.read);
    }
    // The clear client value never reached the log.
    EXPECT_EQ(logText().find(clientValue), std::string::npos);
}

// ---------------------------------------------------------------- wide texts

// Every wide-text row: BMP text round trip as UTF-8, a four-byte sequence
// read as a surrogate pair and written back as the same bytes, refusals on
// writing (nothing written, the converter's code, status word 0), and a
// stored text that is not UTF-8 (YK_UTF8_TO_UCS2_CONV_FAILED, caller's text
// kept).
TEST_F(VirtualServerTest, WideTexts)
{
    using Get = std::function<int(std::wstring&)>;
    using Set = std::function<int(const std::wstring&, int& status)>;
    struct Case {
        const char* name;
        Get get;
        Set set;
    };
    // Each call runs on a fresh instance, so the read goes to the store.
    auto vsGet = [](int (VS::*fn)(std::wstring&, void*)) {
        return [fn](std::wstring& w) { return (VS(kId).*fn)(w, nullptr); };
    };
    auto vsSet = [](int (VS::*fn)(const std::wstring&, void*)) {
        // The status is copied out before the instance goes out of scope with the lambda.
        return [fn](const std::wstring& w, int& status) {
            VS vs(kId);
            const int rc = (vs.*fn)(w, nullptr);
            status = vs.getStatus();
            return rc;
        };
    };
    const std::vector<Case> cases = {
        {"ESX Servers XML", vsGet(&VS::getESXserverBlob), vsSet(&VS::setESXserverBlob)},
        {"Virtual Server SQL Login Credential", vsGet(&VS::getSQLLoginCredentialsBlob),
         vsSet(&VS::setSQLLoginCredentialsBlob)},
        {"Vs Member Servers", vsGet(&VS::getVSMemberServers), vsSet(&VS::setVsMemberServers)},
        {"Vs Member vCenters", vsGet(&VS::getVCenterMemberServers), vsSet(&VS::setVCenterMemberServers)},
        {"Red Hat Open Shift Gluster Credentials", vsGet(&VS::getRedHatOpenShiftGlusterCredentials),
         vsSet(&VS::setRedHatOpenShiftGlusterCredentials)},
        {"Red Hat Open Shift Gluster Credentials (OpenShift)",
         [](std::wstring& w) { return RedHatOpenShiftInstance(kId).getRedHatOpenShiftGlusterCredentials(w, nullptr); },
         [](const std::wstring& w, int& status) {
             RedHatOpenShiftInstance os(kId);
             const int rc = os.setRedHatOpenShiftGlusterCredentials(w, nullptr);
             status = os.getStatus();
             return rc;
         }},
    };
    const std::wstring bmp = L"h\u00f6st-\u20ac";
    // The UTF-8 bytes of bmp: ö takes two bytes and € takes three.
    const std::string bmpUtf8 = "h\xc3\xb6st-\xe2\x82\xac";
    const std::string astral = "a\xf0\x9f\x98\x80";  // U+1F600
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the " (OpenShift)" suffix to get the stored key; for other names find gives npos
        // and substr keeps the whole name.
        const std::string key = std::string(c.name).substr(0, std::string(c.name).find(" (OpenShift)"));
        instances.clear();
        // -5 is a sentinel, overwritten by every set.
        int status = -5;
        ASSERT_EQ(c.set(bmp, status), 0);
        EXPECT_EQ(stored(key), bmpUtf8);
        EXPECT_EQ(instances.find(kId, key)->type, static_cast<unsigned long>(APPMGR_PROP_STRING));
        std::wstring value;
        EXPECT_EQ(c.get(value), 0);
        EXPECT_EQ(value, bmp);

        instances.put(kId, key, APPMGR_PROP_STRING, astral);
        EXPECT_EQ(c.get(value), 0);
        // The four-byte sequence comes back as the surrogate pair D83D, DE00 in two wchar_t units.
        EXPECT_EQ(value, (std::wstring{L'a', wchar_t(0xD83D), wchar_t(0xDE00)}));
        // Writing the pair back yields the original four bytes.
        ASSERT_EQ(c.set(value, status), 0);
        EXPECT_EQ(stored(key), astral);

        // Refused inputs: a lone low surrogate, a code point above 0xFFFF in a single unit, and an
        // embedded NUL.
        const std::wstring refused[] = {std::wstring(1, wchar_t(0xDC00)), std::wstring{L'a', wchar_t(0x1F600)},
                                        std::wstring(L"cut\0here", 8)};
        for (const std::wstring& bad : refused) {
            const int writesBefore = writes();
            // The converter's -33333 is returned while the status word stays 0; nothing was sent
            // and the earlier value stays.
            EXPECT_EQ(c.set(bad, status), -33333);
            EXPECT_EQ(status, 0);
            EXPECT_EQ(writes(), writesBefore);
            EXPECT_EQ(stored(key), astral);
        }

        // The byte 0xff never occurs in valid UTF-8.
        instances.put(kId, key, APPMGR_PROP_STRING, "bad \xff byte");
        value = L"kept";
        // The read fails and the caller's text is kept.
        EXPECT_EQ(c.get(value), YK_UTF8_TO_UCS2_CONV_FAILED);
        EXPECT_EQ(value, L"kept");

        instances.clear();
        // An absent key reads as "" with 0.
        EXPECT_EQ(c.get(value), 0);
        EXPECT_EQ(value, L"");
        instances.fail(6, kReadFailure, "no database");
        value = L"kept";
        // A failed store read is passed back unchanged, and the caller's text is kept.
        EXPECT_EQ(c.get(value), kReadFailure);
        EXPECT_EQ(value, L"kept");
    }
}

TEST_F(VirtualServerTest, UnreadableWideTextIsStoredAsTheStatus)
{
    // 0xc3 opens a two-byte sequence that has no continuation byte.
    instances.put(kId, "Vs Member Servers", APPMGR_PROP_STRING, "\xc3");
    VS vs(kId);
    std::wstring value = L"kept";
    EXPECT_EQ(vs.getVSMemberServers(value, nullptr), YK_UTF8_TO_UCS2_CONV_FAILED);
    // A failed conversion on reading is also recorded as the instance's status, unlike a refused
    // write.
    EXPECT_EQ(vs.getStatus(), YK_UTF8_TO_UCS2_CONV_FAILED);
    EXPECT_EQ(value, L"kept");
}

// The two classes share the OpenShift keys.
TEST_F(VirtualServerTest, OpenShiftAndVirtualServerShareTheirSettings)
{
    // A value written by the virtual-server class is visible through the OpenShift class.
    ASSERT_EQ(VS(kId).setRedHatOpenShiftGlusterCredentials(L"gluster:\u00e9", nullptr), 0);
    std::wstring wide;
    EXPECT_EQ(RedHatOpenShiftInstance(kId).getRedHatOpenShiftGlusterCredentials(wide, nullptr), 0);
    EXPECT_EQ(wide, L"gluster:\u00e9");
    // And the other way round, with the token stored as given, blank included.
    ASSERT_EQ(RedHatOpenShiftInstance(kId).setRedHatOpenShiftServiceToken("tok en", nullptr), 0);
    std::string token;
    EXPECT_EQ(VS(kId).getRedHatOpenShiftServiceToken(token, nullptr), 0);
    EXPECT_EQ(token, "tok en");
    EXPECT_EQ(stored("Red Hat Open Shift Service Token"), "tok en");
}

// ---------------------------------------------------------------- own absences and numbers

TEST_F(VirtualServerTest, GettersWithTheirOwnAbsence)
{
    VS vs(kId);
    bool flag = true;
    // Absent here gives YK_PROP_NOT_FOUND, records it as the status and sets the flag to false.
    EXPECT_EQ(vs.isAutoProxyManagementEnabled(flag, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_FALSE(flag);
    EXPECT_EQ(vs.getStatus(), YK_PROP_NOT_FOUND);
    flag = true;
    EXPECT_EQ(vs.isUseSSHKeySet(flag, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_FALSE(flag);
    int engine = 77;
    // This getter also reports absence, but leaves its output untouched.
    EXPECT_EQ(vs.getFileIndexingEngineType(engine, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(engine, 77);
    int method = 55;
    // This one treats absence as success and leaves its output unchanged.
    EXPECT_EQ(vs.getDataCollectionMethod(method, nullptr), 0);
    EXPECT_EQ(method, 55);
    EXPECT_EQ(vs.getStatus(), 0);

    ASSERT_EQ(vs.setDataCollectionMethod(3, nullptr), 0);
    // The number is stored as string-typed text.
    EXPECT_EQ(stored("Virtual Server Data Collect Method"), "3");
    EXPECT_EQ(instances.find(kId, "Virtual Server Data Collect Method")->type,
              static_cast<unsigned long>(APPMGR_PROP_STRING));
    EXPECT_EQ(VS(kId).getDataCollectionMethod(method, nullptr), 0);
    EXPECT_EQ(method, 3);
    ASSERT_EQ(vs.setUseSSHKeyFlag(false, nullptr), 0);
    flag = true;
    EXPECT_EQ(VS(kId).isUseSSHKeySet(flag, nullptr), 0);
    EXPECT_FALSE(flag);
}

TEST_F(VirtualServerTest, NumbersReadAsUnsignedLongAndNarrowed)
{
    VS vs(kId);
    // -1 is stored as signed text.
    ASSERT_EQ(vs.setCloudDiscoveryFlags(-1, nullptr), 0);
    EXPECT_EQ(stored("Cloud Discovery Flags"), "-1");
    int flags = 0;
    EXPECT_EQ(VS(kId).getCloudDiscoveryFlags(flags, nullptr), 0);
    EXPECT_EQ(flags, -1);
    // 4294967297 is 2^32 + 1; it is read as unsigned long and narrowed to int, which keeps the low
    // 32 bits, giving 1.
    instances.put(kId, "Cloud Discovery Flags", APPMGR_PROP_INT, "4294967297");
    EXPECT_EQ(VS(kId).getCloudDiscoveryFlags(flags, nullptr), 0);
    EXPECT_EQ(flags, 1);
    // The allocation policy is stored under "Auto Scale Policy", also signed.
    ASSERT_EQ(vs.setVMAllocationPolicy(-1, nullptr), 0);
    EXPECT_EQ(stored("Auto Scale Policy"), "-1");
    int policy = 0;
    EXPECT_EQ(VS(kId).getVMAllocationPolicy(policy, nullptr), 0);
    EXPECT_EQ(policy, -1);
    ASSERT_EQ(vs.setInstanceType(5, nullptr), 0);
    EXPECT_EQ(stored("Virtual Server Instance Type"), "5");
    // Unlike the numbers above, the instance type is stored with the unsigned-long type.
    EXPECT_EQ(instances.find(kId, "Virtual Server Instance Type")->type, static_cast<unsigned long>(APPMGR_PROP_ULONG));
}

// ---------------------------------------------------------------- client group flag

TEST_F(VirtualServerTest, CreateClientGroupFlagFallsBackToTheDomain)
{
    struct Case {
        const char* name;
        std::optional<std::string> own;
        int ownFailure;
        std::optional<std::string> domain;
        int domainFailure;
        int expect;
        bool value;  // value enters as !value unless the call fails
        bool domainRead;
    };
    const Case cases[] = {
        {"own 0 wins over the domain's 1", "0", 0, "1", 0, 0, false, false},
        {"own 1", "1", 0, "0", 0, 0, true, false},
        {"neither set: true", std::nullopt, 0, std::nullopt, 0, 0, true, true},
        {"domain 0", std::nullopt, 0, "0", 0, 0, false, true},
        {"domain 1", std::nullopt, 0, "1", 0, 0, true, true},
        {"own read fails", "0", kReadFailure, "0", 0, kReadFailure, false, false},
        {"domain read fails", std::nullopt, 0, std::nullopt, 0x5151, 0x5151, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        instances.clear();
        // The instance's own flag, when the case has one.
        if (c.own) instances.put(kId, "Create Client Group for VS Discovered Clients", APPMGR_PROP_BOOL, *c.own);
        // Makes the instance's property read fail with the given status.
        if (c.ownFailure) instances.fail(6, c.ownFailure, "no database");
        tb::GlobalParamStore domain;
        domain.serve(backend());
        // The domain-wide parameter is read only when the instance has no flag of its own.
        if (c.domain) domain.stored["CreateClientGroupForVSDiscoveredClients"] = *c.domain;
        if (c.domainFailure) domain.failRead["CreateClientGroupForVSDiscoveredClients"] = c.domainFailure;
        VS vs(kId);
        // On failure the flag enters true and must stay true; on success it enters as the opposite
        // of the expected value.
        const bool before = c.expect == 0 ? !c.value : true;
        bool value = before;
        EXPECT_EQ(vs.isCreateClientGroupSet(value, nullptr), c.expect);
        EXPECT_EQ(vs.getStatus(), c.expect);
        EXPECT_EQ(value, c.expect == 0 ? c.value : before);
        // The domain is asked only when the instance's flag is absent, including when that domain
        // read then fails.
        EXPECT_EQ(!domain.reads.empty(), c.domainRead);
        // No parameter other than this one is read.
        for (const std::string& name : domain.reads) EXPECT_EQ(name, "CreateClientGroupForVSDiscoveredClients");
    }
}

// ---------------------------------------------------------------- instance name

TEST_F(VirtualServerTest, InstanceNameIsTheRecordsAndAnEqualNameSendsNothing)
{
    VS vs(kId);
    std::string name;
    // The name comes from the instance record, not from a property.
    EXPECT_EQ(vs.getVirtualServerInstanceName(name, nullptr), 0);
    EXPECT_EQ(name, "vs-seven");
    EXPECT_EQ(vs.setVirtualServerInstanceName("vs-seven", nullptr), 0);
    // An equal name sends no rename (operation 3).
    EXPECT_EQ(count(InstInterfaceType, 3), 0);
    // Blanks and tabs around the name are trimmed before the compare and the store, so the record
    // becomes "vs-eight".
    EXPECT_EQ(vs.setVirtualServerInstanceName("  vs-eight \t", nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 3), 1);
    EXPECT_EQ(instances.record(kId)->name, "vs-eight");
    // The rename goes through the record, not through property writes.
    EXPECT_EQ(count(InstInterfaceType, 7), 0);  // not a property
}

// ---------------------------------------------------------------- aiming

class AimingTest : public VirtualServerTest {
protected:
    // The VM's subclient 41 has no job data links; the Ruvadare answers
    // `parent` for backup set 8.
    void parentIs(long long parent)
    {
        tb::answerOneVmSubclient(backend());
        // One handler serves two requests, told apart by the id argument: that id gets an empty
        // job-data-link response, and every other id gets the parent answer carrying parent.
        backend().on<AdaptersInterface, 122>(
            [parent](unsigned long id, const std::string&, std::string& response, std::string&, void*) {
                if (id == 361528982u) {
                    JobManager::GetJMJobDataLinkResp links;
                    links.serializeUTF8(response);
                } else {
                    App::GetVMParentInstanceIdResp answer;
                    QMMessageBase& entity =
                        answer.getObjectAccessor(true, true, 1, 1, answer.getTagID(), 5029066u, 18, 10);
                    entity.setint64(19, 19, parent, YkEntities::SubClientEntity().getTagID(), 12831888u);
                    answer.serializeUTF8(response);
                }
                return 0;
            });
    }
    // Counts AdaptersInterface operation 20 calls, the parent lookups.
    int parentRequests() { return static_cast<int>(backend().calls<AdaptersInterface, 20>().size()); }
};

TEST_F(AimingTest, PlainInstancesKeepTheirId)
{
    parentIs(77);
    // An absent flag and "0" both mean a plain instance.
    for (std::optional<std::string> discovered : {std::optional<std::string>(), std::optional<std::string>("0")}) {
        instances.clear();
        if (discovered) instances.put(kId, "Discovered VM Instance", APPMGR_PROP_INT, *discovered);
        VS vs(5);
        // A plain instance returns true and keeps its own id.
        EXPECT_TRUE(CreateInstanceTypeVirtualServerObject(kId, 8, vs));
        EXPECT_EQ(vs.getInstanceId(), kId);
    }
    // A failed question counts as no virtual machine.
    instances.fail(6, kReadFailure, "no database");
    VS vs(5);
    EXPECT_TRUE(CreateInstanceTypeVirtualServerObject(kId, 8, vs));
    EXPECT_EQ(vs.getInstanceId(), kId);
    // None of the plain cases, the failed read included, asked for a parent.
    EXPECT_EQ(parentRequests(), 0);
}

TEST_F(AimingTest, DiscoveredVmIsAimedAtItsParent)
{
    parentIs(77);
    // "1" marks a discovered VM; the parent instance 77 holds its own host.
    instances.put(kId, "Discovered VM Instance", APPMGR_PROP_INT, "1");
    instances.put(77, "Virtual Server Host", APPMGR_PROP_STRING, "vcenter.parent");
    VS vs(5);
    EXPECT_TRUE(CreateInstanceTypeVirtualServerObject(kId, 8, vs));
    // The object is re-aimed at parent 77, so later getters read the parent's properties.
    EXPECT_EQ(vs.getInstanceId(), 77u);
    std::string host;
    EXPECT_EQ(vs.getVirtualServerHost(host, nullptr), 0);
    EXPECT_EQ(host, "vcenter.parent");
}

TEST_F(AimingTest, ParentNotFoundAnswersFalseAndLogs)
{
    // A parent of 0 counts as not found.
    parentIs(0);
    // "2" also takes the discovered-VM path.
    instances.put(kId, "Discovered VM Instance", APPMGR_PROP_INT, "2");
    VS vs(5);
    // The backup set 0x400000008 is 4 * 4294967296 + 8 = 17179869192, the number the log line
    // prints in full.
    EXPECT_FALSE(CreateInstanceTypeVirtualServerObject(kId, 0x400000008UL, vs));
    // When no parent is found the call returns false and the id stays unchanged.
    EXPECT_EQ(vs.getInstanceId(), kId);
    EXPECT_NE(logText().find("Failed to get Parent instance from Child BackupSet[17179869192]"), std::string::npos);
}

TEST_F(VirtualServerTest, ConstructionMakesNoBackendCall)
{
    const size_t before = backend().calls(InstInterfaceType, 6).size();
    VS vs(kId);
    RedHatOpenShiftInstance os(kId);
    // Constructing either class reads no property (operation 6).
    EXPECT_EQ(backend().calls(InstInterfaceType, 6).size(), before);
    // Nor does it look up the instance record (operation 2).
    EXPECT_EQ(count(InstInterfaceType, 2), 0);
}

}  // namespace
