// The DB2, Unix DB2 and Documentum instances: every row of
// AppMgr/rows/DB2InstanceRows.def walked per class, the order of their
// virtual operations, the default storage policies behind the association
// check, the Documentum lists and account, and construction and deletion
// through each base.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ApplicationId.h"
#include "AppMgr/DerivedInstances.h"
#include "AppMgr/appMgrPropDefaults.h"
#include "DatabaseInstanceWalk.h"
#include "InstanceBackend.h"
#include "ScriptableBackend.h"
#include "StoragePolicyCheckAnswer.h"
#include "VirtualTable.h"

namespace {

constexpr unsigned long kId = 0x100000023UL;  // all 64 bits travel
constexpr int kRefused = 0x50000012;
constexpr int kNotice = 0x500000cb;
constexpr int kFTI = 16;
constexpr int kSA = 17;

using Ids = std::vector<unsigned long>;
using Texts = std::vector<std::string>;

class DB2InstanceTest : public tb::EntityBackendTest {
protected:
    // The Ruvadare's answer to the association check: error code, verdict
    // (0: allowed with the notice).
    void answerCheck(long long errorCode, long long verdict)
    {
        answerText(tb::storagePolicyCheckAnswer(errorCode, verdict));
    }
    void answerText(const std::string& text) { tb::answerStoredProcedure(backend(), text); }
    const tb::StoredProperty* stored(const char* key) { return instances.find(kId, key); }
    int checks() { return static_cast<int>(backend().calls<AdaptersInterface, 122>().size()); }
    int contentWrites() { return count(InstInterfaceType, 11); }

    template <class E>
    void walkDB2Rows(std::function<std::unique_ptr<E>()> make);
};

// The virtual operations of DB2Instance, in the order of its table.
const char* const kDB2Order[] = {
    "getInstanceStatus", "setInstanceStatus", "getDB2Version", "setDB2Version", "getDB2Wordwidth",
    "setDB2Wordwidth", "getDB2Home", "setDB2Home", "getUserId", "setUserId", "getDomainName", "setDomainName",
    "getDomainPassword", "setDomainPassword", "getDefaultDataSP", "setDefaultDataSP", "getDefaultIndexSP",
    "setDefaultIndexSP", "getDefaultCommandLineSP", "setDefaultCommandLineSP",
    "getDefaultCommandLineSCEncryptionFlag", "setDefaultCommandLineSCEncryptionFlag",
    "getDefaultCommandLineSCNetworkAgents", "setDefaultCommandLineSCNetworkAgents", "getDefaultCommandLineSCSWComp",
    "setDefaultCommandLineSCSWComp", "getDefaultIndexSPLast", "getDefaultDataSPLast", "getDefaultCommandLineSPLast",
    "isAutoDetect", "setAutoDetect", "getPartitionClients", "setPartitionClients", "getNumberOfPartitionClients",
    "setNumberOfPartitionClients", "getPureScaleInstance", "setPureScaleInstance"};

// The class's table starts with the two entries of its primary base, the
// content callbacks.
constexpr long kFirstOwn = 2;

std::map<std::string, long> db2Slots()
{
    std::map<std::string, long> slots;
    for (size_t i = 0; i < std::size(kDB2Order); ++i) slots[kDB2Order[i]] = kFirstOwn + static_cast<long>(i);
    return slots;
}

template <class E>
void DB2InstanceTest::walkDB2Rows(std::function<std::unique_ptr<E>()> make)
{
    std::vector<tb::RowCase<DB2Instance>> rows;
#define YK_CASE_ENTITY DB2Instance
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_DB2Instance YK_ROW_SELECTED
#include "AppMgr/rows/DB2InstanceRows.def"
#undef YK_ROW_IN_DB2Instance
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    EXPECT_EQ(rows.size(), 34u + 2u);
    std::map<std::string, long> pinned = db2Slots();
    pinned["isLocalSystemAccountOverride"] = -1;
    pinned["setLocalSystemAccountOverride"] = -1;
    tb::walkInstanceRows<DB2Instance>(rows, instances, backend(), kId, make, pinned);
}

// Every row, on each class that carries the DB2 instance's accessors: absent
// values (the policies, their last values and the command-line values 1,
// the impersonation true), round trips under the name table's key with the
// row's type code, the preserve-PIT flag of each write, and the table entry
// of each virtual operation.
TEST_F(DB2InstanceTest, EveryDB2RowOnEveryDB2Class)
{
    {
        SCOPED_TRACE("DB2Instance");
        walkDB2Rows<DB2Instance>([] { return std::make_unique<DB2Instance>(kId); });
    }
    {
        SCOPED_TRACE("UnixDB2Instance");
        walkDB2Rows<DB2Instance>([] { return std::make_unique<UnixDB2Instance>(kId); });
    }
    {
        SCOPED_TRACE("DocumentumInstance");
        walkDB2Rows<DB2Instance>([] { return std::make_unique<DocumentumInstance>(kId); });
    }
    // The destructor follows the last of them.
    EXPECT_EQ(tb::tableEntry(&DB2Instance::setPureScaleInstance), kFirstOwn + 36);
}

// The number "DB2 Instance Status" is not the text "Instance Status" of every
// instance, whose operations of the same names it hides.
TEST_F(DB2InstanceTest, InstanceStatusIsTheDB2Number)
{
    instances.put(kId, "Instance Status", 1, "7");
    DB2Instance db2(kId);
    int status = -1;
    EXPECT_EQ(db2.getInstanceStatus(status, nullptr), 0);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(db2.setInstanceStatus(4, nullptr), 0);
    ASSERT_NE(stored("DB2 Instance Status"), nullptr);
    EXPECT_EQ(stored("DB2 Instance Status")->value, "4");
    EXPECT_EQ(stored("Instance Status")->value, "7");
    std::string text;
    EXPECT_EQ(static_cast<Instance&>(db2).getInstanceStatus(text, nullptr), 0);
    EXPECT_EQ(text, "7");
}

TEST_F(DB2InstanceTest, BooleanTexts)
{
    struct Case {
        const char* text;
        bool value;
    } const cases[] = {{"", false}, {"0", false}, {"0x1", false}, {"false", false},
                       {"False", true}, {"1", true}, {"yes", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        instances.clear();
        instances.put(kId, "DB2 Auto Detect", 2, c.text);
        instances.put(kId, "DB2 User Impersonation Enabled", 2, c.text);
        DB2Instance db2(kId);
        bool value = !c.value;
        EXPECT_EQ(db2.isAutoDetect(value, nullptr), 0);
        EXPECT_EQ(value, c.value);
        value = !c.value;
        EXPECT_EQ(db2.isLocalSystemAccountOverride(value, nullptr), 0);
        EXPECT_EQ(value, c.value);
    }
}

// ---------------------------------------------------------------- storage policies

struct PolicyRow {
    const char* key;
    const char* last;
    int (DB2Instance::*set)(const int&, void*, int*);
    int (DB2Instance::*get)(int&, void*);
    int (DB2Instance::*getLast)(int&, void*);
};

const PolicyRow kPolicies[] = {
    {"DB2 Default Data SP", "Last DB2 Default Data SP", &DB2Instance::setDefaultDataSP, &DB2Instance::getDefaultDataSP,
     &DB2Instance::getDefaultDataSPLast},
    {"DB2 Default Index SP", "Last DB2 Default Index SP", &DB2Instance::setDefaultIndexSP,
     &DB2Instance::getDefaultIndexSP, &DB2Instance::getDefaultIndexSPLast},
    {"DB2 Default Command Line SP", "Last DB2 Default Command Line SP", &DB2Instance::setDefaultCommandLineSP,
     &DB2Instance::getDefaultCommandLineSP, &DB2Instance::getDefaultCommandLineSPLast},
};

// The verdicts of the check: allowed, allowed with the notice (reported only
// through a non-null warning), refused (stored, nothing written, the warning
// untouched). The check never sees the caller's context, and the last values
// are never written.
TEST_F(DB2InstanceTest, PolicySettersAskTheCheckFirst)
{
    struct Case {
        long long errorCode, verdict;
        bool useWarning;
        int status;
        int warning;
        bool written;
    } const cases[] = {
        {0, 1, true, 0, -1, true},       {0, 0, true, 0, kNotice, true},        {0, 0, false, 0, -1, true},
        {5, 1, true, kRefused, -1, false}, {5, 0, true, kRefused, -1, false},
    };
    int ctx = 0;
    for (const PolicyRow& p : kPolicies) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << p.key << " " << c.errorCode << "/" << c.verdict);
            instances.clear();
            instances.put(kId, p.key, 7, "40");
            backend().reset();
            backend().install();
            instances.serve(backend());
            content.serve(backend());
            answerCheck(c.errorCode, c.verdict);
            DB2Instance db2(kId);
            int warning = -1;
            EXPECT_EQ((db2.*p.set)(12, &ctx, c.useWarning ? &warning : nullptr), c.status);
            EXPECT_EQ(db2.getStatus(), c.status);
            EXPECT_EQ(warning, c.warning);
            EXPECT_EQ(stored(p.key)->value, c.written ? "12" : "40");
            EXPECT_EQ(stored(p.key)->type, 7u);
            EXPECT_EQ(stored(p.last), nullptr);
            auto asked = backend().calls<AdaptersInterface, 122>();
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].arg<unsigned long>(0), 505275274u);
            EXPECT_EQ(asked[0].ctx, nullptr);
            int policy = 0;
            EXPECT_EQ((DB2Instance(kId).*p.get)(policy, nullptr), 0);
            EXPECT_EQ(policy, c.written ? 12 : 40);
            EXPECT_EQ((DB2Instance(kId).*p.getLast)(policy, nullptr), 0);
            EXPECT_EQ(policy, YK_DEFAULT_ARCHIVE_GROUP);
        }
    }
}

// A refused policy on an instance with none stored: still the default 1.
TEST_F(DB2InstanceTest, RefusedPolicyLeavesTheDefault)
{
    answerCheck(5, 1);
    DB2Instance db2(kId);
    EXPECT_EQ(db2.setDefaultDataSP(9, nullptr, nullptr), kRefused);
    EXPECT_EQ(count(InstInterfaceType, 7), 0);
    int policy = 0;
    EXPECT_EQ(db2.getDefaultDataSP(policy, nullptr), 0);
    EXPECT_EQ(policy, 1);
}

// A check that ends without a verdict (an answer that cannot be read, a back
// end that cannot be reached) writes nothing and is never answered 0.
TEST_F(DB2InstanceTest, CheckWithoutAVerdictFails)
{
    for (const PolicyRow& p : kPolicies) {
        SCOPED_TRACE(p.key);
        for (bool reachable : {true, false}) {
            backend().reset();
            backend().install();
            instances.serve(backend());
            instances.clear();
            if (reachable)
                answerText("<broken");
            else
                backend().serve(AdaptersInterfaceType, false);
            DB2Instance db2(kId);
            int warning = -1;
            const int status = (db2.*p.set)(12, nullptr, &warning);
            EXPECT_NE(status, 0);
            EXPECT_EQ(db2.getStatus(), status);
            EXPECT_EQ(warning, -1);
            EXPECT_EQ(stored(p.key), nullptr);
            EXPECT_EQ(count(InstInterfaceType, 7), 0);
        }
    }
}

// With the local switch set, every policy is written without asking.
TEST_F(DB2InstanceTest, IgnoreSwitchWritesWithoutTheCheck)
{
    setNumber("Ruvadare", "bIgnoreAuxiliaryCopyAlertError", 1);
    DB2Instance db2(kId);
    int warning = -1;
    for (const PolicyRow& p : kPolicies) {
        EXPECT_EQ((db2.*p.set)(33, nullptr, &warning), 0);
        ASSERT_NE(stored(p.key), nullptr);
        EXPECT_EQ(stored(p.key)->value, "33");
    }
    EXPECT_EQ(warning, -1);
    EXPECT_EQ(checks(), 0);
}

// ---------------------------------------------------------------- Documentum

TEST_F(DB2InstanceTest, EveryDocumentumRow)
{
    std::vector<tb::RowCase<DocumentumInstance>> rows;
#define YK_CASE_ENTITY DocumentumInstance
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_DocumentumInstance YK_ROW_SELECTED
#include "AppMgr/rows/DB2InstanceRows.def"
#undef YK_ROW_IN_DocumentumInstance
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    EXPECT_EQ(rows.size(), 30u);
    tb::walkInstanceRows<DocumentumInstance>(rows, instances, backend(), kId,
                                             [] { return std::make_unique<DocumentumInstance>(kId); });
}

// The four list operations follow the DB2 instance's table and its
// destructor; the account getters are plain members.
TEST_F(DB2InstanceTest, DocumentumVirtualOperationsFollowTheDB2Ones)
{
    const long first = tb::tableEntry(&DB2Instance::setPureScaleInstance) + 3;
    EXPECT_EQ(tb::tableEntry(&DocumentumInstance::getFTIList), first);
    EXPECT_EQ(tb::tableEntry(&DocumentumInstance::setFTIList), first + 1);
    EXPECT_EQ(tb::tableEntry(&DocumentumInstance::getSAList), first + 2);
    EXPECT_EQ(tb::tableEntry(&DocumentumInstance::setSAList), first + 3);
    EXPECT_EQ(tb::tableEntry(&DocumentumInstance::getSQLUser), -1);
    EXPECT_EQ(tb::tableEntry(&DocumentumInstance::getName), -1);
}

// One Instance: what the DB2 part writes, the Oracle part and the Instance
// part read on the same object, and the reverse.
TEST_F(DB2InstanceTest, DocumentumHoldsOneInstance)
{
    DocumentumInstance doc(kId);
    DB2Instance& db2 = doc;
    OracleInstance& oracle = doc;
    EXPECT_EQ(static_cast<Instance*>(&db2), static_cast<Instance*>(&oracle));
    ASSERT_EQ(db2.setDomainName("CORP", nullptr), 0);
    ASSERT_EQ(oracle.setDomainName("ORADOM", nullptr), 0);
    std::string text;
    EXPECT_EQ(db2.getDomainName(text, nullptr), 0);
    EXPECT_EQ(text, "CORP");
    EXPECT_EQ(oracle.getDomainName(text, nullptr), 0);
    EXPECT_EQ(text, "ORADOM");
    EXPECT_EQ(doc.getInstanceId(), kId);
}

// A full update of the one list: on the Ruvadare the stored entries that are
// not given again go to the removal list, so the store ends up holding the
// given entries alone.
TEST_F(DB2InstanceTest, DocumentumListsRoundTrip)
{
    onRuvadare(true);
    struct List {
        int type;
        int (DocumentumInstance::*get)(Ids&, Texts&, Texts&, void*);
        int (DocumentumInstance::*set)(Ids, Texts, Texts, void*);
    } const lists[] = {{kFTI, &DocumentumInstance::getFTIList, &DocumentumInstance::setFTIList},
                       {kSA, &DocumentumInstance::getSAList, &DocumentumInstance::setSAList}};
    for (const List& l : lists) {
        SCOPED_TRACE(l.type);
        content.clear();
        instances.putRecord(kId, {"doc", 0, 0, 0, 0, "GUID"});
        const int other = l.type == kFTI ? kSA : kFTI;
        content.put(tb::kInstance, kId, other, "1 keep /kept");
        content.put(tb::kInstance, kId, l.type, "99 old /replaced");
        DocumentumInstance doc(kId);
        // Three ids and four names: the fourth name is ignored.
        ASSERT_EQ((doc.*l.set)({7, 12, 0xffffffffffUL}, {"idx one", "B+", "", "extra"}, {"/opt/fti", "/data/x", "/z", "p"},
                               nullptr),
                  0);
        EXPECT_EQ(content.items(tb::kInstance, kId, l.type),
                  (Texts{"7 idx+1one /opt/fti", "12 B+2 /data/x", "1099511627775 ` /z"}));
        EXPECT_EQ(content.items(tb::kInstance, kId, other), (Texts{"1 keep /kept"}));
        ASSERT_FALSE(content.writes().empty());
        EXPECT_TRUE(content.writes().back().full);
        EXPECT_EQ(content.writes().back().type, l.type);

        // Read on vectors that hold elements: appended behind them.
        Ids ids{5};
        Texts names{"n"};
        Texts paths{"p"};
        DocumentumInstance reader(kId);
        EXPECT_EQ((reader.*l.get)(ids, names, paths, nullptr), 0);
        EXPECT_EQ(ids, (Ids{5, 7, 12, 0xffffffffffUL}));
        EXPECT_EQ(names, (Texts{"n", "idx one", "B+", ""}));
        EXPECT_EQ(paths, (Texts{"p", "/opt/fti", "/data/x", "/z"}));

        // Empty vectors empty the list.
        ASSERT_EQ((doc.*l.set)({}, {}, {}, nullptr), 0);
        EXPECT_TRUE(content.items(tb::kInstance, kId, l.type).empty());
        ids.clear();
        EXPECT_EQ((DocumentumInstance(kId).*l.get)(ids, names, paths, nullptr), 0);
        EXPECT_TRUE(ids.empty());
    }
}

// Names or paths shorter than the ids are refused, stored, and nothing is
// written (the entries would otherwise be read past the end of the shorter
// vector, or padded with texts the caller never gave).
TEST_F(DB2InstanceTest, DocumentumShortNamesOrPathsAreRefused)
{
    struct Case {
        const char* what;
        Texts names, paths;
    } const cases[] = {
        {"names short", {"a"}, {"p", "q"}},
        {"paths short", {"a", "b"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        content.clear();
        instances.putRecord(kId, {"doc", 0, 0, 0, 0, "GUID"});
        content.put(tb::kInstance, kId, kFTI, "3 stays /here");
        DocumentumInstance doc(kId);
        EXPECT_EQ(doc.setFTIList({1, 2}, c.names, c.paths, nullptr), YK_INVALID_DATA);
        EXPECT_EQ(doc.getStatus(), YK_INVALID_DATA);
        EXPECT_EQ(doc.getErrorString(), "Invalid data.");
        EXPECT_EQ(doc.setSAList({1, 2}, c.names, c.paths, nullptr), YK_INVALID_DATA);
        EXPECT_EQ(contentWrites(), 0);
        EXPECT_EQ(content.items(tb::kInstance, kId, kFTI), (Texts{"3 stays /here"}));
    }
}

TEST_F(DB2InstanceTest, DocumentumStoredEntriesReadFieldByField)
{
    content.put(tb::kInstance, kId, kSA, "5 solo");
    content.put(tb::kInstance, kId, kSA, "5 a b c");
    content.put(tb::kInstance, kId, kSA, "x name path");
    DocumentumInstance doc(kId);
    Ids ids;
    Texts names, paths;
    EXPECT_EQ(doc.getSAList(ids, names, paths, nullptr), 0);
    EXPECT_EQ(ids, (Ids{5, 5, 0}));
    EXPECT_EQ(names, (Texts{"solo", "a", "name"}));
    EXPECT_EQ(paths, (Texts{"", "b", "path"}));
}

TEST_F(DB2InstanceTest, DocumentumListFailures)
{
    // A failed read: its status, the vectors untouched.
    content.put(tb::kInstance, kId, kFTI, "1 a b");
    content.fail(tb::kInstance, true, 0xa0001, "no content");
    Ids ids{4};
    Texts names{"n"}, paths{"p"};
    DocumentumInstance failing(kId);
    EXPECT_EQ(failing.getFTIList(ids, names, paths, nullptr), 0xa0001);
    EXPECT_EQ(failing.getStatus(), 0xa0001);
    EXPECT_EQ(ids, (Ids{4}));
    EXPECT_EQ(names, (Texts{"n"}));

    // A deleted instance refuses the write.
    instances.putRecord(kId, {"doc", YK_INST_FLAG_DELETED, 0, 0, 0, "GUID"});
    DocumentumInstance deleted(kId);
    EXPECT_EQ(deleted.setFTIList({1}, {"a"}, {"b"}, nullptr), YK_INSTANCE_UNAVAILABLE);
    EXPECT_EQ(deleted.getErrorString(), "Instance logically uninstalled, hence not available for modifications.");
}

TEST_F(DB2InstanceTest, DocumentumAccountComesFromTheDB2Settings)
{
    DocumentumInstance doc(kId);
    std::string user = "x";
    EXPECT_EQ(doc.getSQLUser(user, nullptr), 0);
    EXPECT_EQ(user, "");
    instances.put(kId, "DB2 User Id", 1, "user1");
    instances.put(kId, "Oracle Domain Name", 1, "ORADOM");
    DocumentumInstance noDomain(kId);
    EXPECT_EQ(noDomain.getSQLUser(user, nullptr), 0);
    EXPECT_EQ(user, "");
    instances.put(kId, "DB2 Domain", 1, "CORP");
    instances.put(kId, "DB2 Domain Password", 1, "pa ss");
    DocumentumInstance withDomain(kId);
    EXPECT_EQ(withDomain.getSQLUser(user, nullptr), 0);
    EXPECT_EQ(user, "CORP\\user1");
    std::string password;
    EXPECT_EQ(withDomain.getSQLUserPasswd(password, nullptr), 0);
    EXPECT_EQ(password, "pa ss");

    // A failed read keeps the caller's text.
    instances.fail(6, 0xa0001);
    DocumentumInstance failing(kId);
    user = "kept";
    EXPECT_EQ(failing.getSQLUser(user, nullptr), 0xa0001);
    EXPECT_EQ(user, "kept");
}

// ---------------------------------------------------------------- lifecycle

template <class C, class Base>
void deleteThrough(unsigned long id)
{
    C* object = new C(id);
    std::string text;
    static_cast<Instance*>(object)->getInstanceName(text, nullptr);
    BackupContent entries;
    object->getFiles(kFTI, entries, nullptr);
    Base* base = object;
    delete base;
}

TEST_F(DB2InstanceTest, BuiltWithoutBackendAndDeletedThroughEachBase)
{
    instances.putRecord(kId, {"db2", 0, 0, 0, 0, "G"});
    content.put(tb::kInstance, kId, kFTI, "1 a b");
    {
        DB2Instance db2(kId);
        UnixDB2Instance onUnix(kId);
        DocumentumInstance doc(kId);
        EXPECT_TRUE(backend().calls().empty());
        EXPECT_FALSE(doc.getPreservePIT());
    }
    deleteThrough<DB2Instance, Instance>(kId);
    deleteThrough<DB2Instance, ApplProperties>(kId);
    deleteThrough<UnixDB2Instance, DB2Instance>(kId);
    deleteThrough<UnixDB2Instance, ApplBackupContent>(kId);
    deleteThrough<DocumentumInstance, Instance>(kId);
    deleteThrough<DocumentumInstance, ApplProperties>(kId);
    deleteThrough<DocumentumInstance, ApplBackupContent>(kId);
    deleteThrough<DocumentumInstance, DB2Instance>(kId);
    deleteThrough<DocumentumInstance, OracleInstance>(kId);
}

}  // namespace
