// The file-replication backup set: every option row walked, the option
// words beyond 32 bits, the destination host's change line and write flag,
// the consistency-point default of the default backup set, the lock-data
// password default from the configuration store; the queries the back end
// answers, the snapshot driver on the destination host, and the change time
// stamps.
#include <gtest/gtest.h>

#include "AppMgr/SubclientTypes.h"
#include "BackupSetFamilyCases.h"
#include "ClientBackend.h"
#include "YKPlatformInfo.h"

namespace {

using bsfamily::afterBase;
using bsfamily::FamilyTest;
using bsfamily::kBackupSet;
using bsfamily::kCtx;

// The same row-to-case mappings, kept for the one row test until YkRowsEnd.h.
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROWS_KEEP

TEST_F(FamilyTest, FileReplicationRows)
{
    std::vector<tb::RowCase<FileReplicationBackupSet>> rows;
// No selection macros are defined, so every row of the table is built: all 54.
#define YK_CASE_ENTITY FileReplicationBackupSet
#include "AppMgr/rows/FileReplicationBackupSetRows.def"
#undef YK_CASE_ENTITY
    ASSERT_EQ(rows.size(), 54u);
    tb::RowHarness<FileReplicationBackupSet> h = harness<FileReplicationBackupSet>();
    for (const auto& r : rows) h.pinnedSlots[r.fn] = -1;
    tb::walkRows(rows, h);
    // The class's own virtuals: the three queries, in this order.
    EXPECT_EQ(tb::tableEntry(&FileReplicationBackupSet::doesNewPairConflict), afterBase());
    EXPECT_EQ(tb::tableEntry(&FileReplicationBackupSet::getFRdataInterfacePair), afterBase() + 1);
    EXPECT_EQ(tb::tableEntry(&FileReplicationBackupSet::getLastSetXferUTC), afterBase() + 2);
}

#undef YK_ROWS_KEEP
#include "AppMgr/rows/YkRowsEnd.h"

class FileReplicationTest : public FamilyTest {
protected:
    const tb::StoredProperty* stored(const char* key) { return store.find(key); }
};

TEST_F(FileReplicationTest, OptionWordsKeepAll64Bits)
{
    using Get = int (FileReplicationBackupSet::*)(unsigned long&, void*);
    using Set = int (FileReplicationBackupSet::*)(unsigned long, void*);
    struct Case {
        const char* key;
        Get get;
        Set set;
    } cases[] = {
        {"last data SP", &FileReplicationBackupSet::getOldDataArchiveGroup,
         &FileReplicationBackupSet::setOldDataArchiveGroup},
        {"FLR Replication Options", &FileReplicationBackupSet::getReplicationOptionFlags,
         &FileReplicationBackupSet::setReplicationOptionFlags},
        {"FLR ReSync Options", &FileReplicationBackupSet::getReplicationResyncOptionFlags,
         &FileReplicationBackupSet::setReplicationResyncOptionFlags},
    };
    for (const Case& c : cases) {
        // The values sit on both sides of the 32-bit boundaries. 2147483648 would turn negative
        // through a signed 32-bit step, and 0x1234567890abcdef would lose its high bits through
        // any 32-bit step.
        for (unsigned long value : {5ul, 2147483647ul, 2147483648ul, 0x1234567890abcdeful}) {
            restart();
            FileReplicationBackupSet writer(kBackupSet);
            EXPECT_EQ((writer.*c.set)(value, kCtx), 0);
            ASSERT_NE(stored(c.key), nullptr);
            // Each word is stored as decimal text under type code 7.
            EXPECT_EQ(stored(c.key)->value, std::to_string(value));
            EXPECT_EQ(stored(c.key)->type, 7u);
            // A second object reads the value back, so the round trip goes through the store and
            // not through the writer.
            FileReplicationBackupSet reader(kBackupSet);
            unsigned long read = 0;
            EXPECT_EQ((reader.*c.get)(read, kCtx), 0);
            EXPECT_EQ(read, value) << c.key;
        }
    }
}

TEST_F(FileReplicationTest, DestinationHostWritesWithTheFlagAndLeavesItFalse)
{
    struct Case {
        const char* before;  // null: absent
        bool logged;
    } cases[] = {{nullptr, false}, {"5", true}, {"7", false}, {"0", false}};
    for (const Case& c : cases) {
        restart();
        // The search starts after the text already logged, so lines from earlier cases cannot
        // match.
        const size_t logBefore = logText().size();
        if (c.before) store.put("FLR Destination HostId", 7, c.before);
        FileReplicationBackupSet bs(kBackupSet);
        EXPECT_EQ(bs.setDestinationHostId(7, kCtx), 0);
        ASSERT_NE(stored("FLR Destination HostId"), nullptr);
        EXPECT_EQ(stored("FLR Destination HostId")->value, "7");
        EXPECT_EQ(lastWriteFlag(), std::optional<bool>(true));
        EXPECT_FALSE(bs.getWriteFlag());
        // Only the exact change line from [5] is searched for. For the other cases this proves
        // only that this line is absent, not that nothing was logged.
        const bool logged = logText().find("Destination HostId is being changed from [5] to [7]", logBefore) !=
                            std::string::npos;
        EXPECT_EQ(logged, c.logged) << (c.before ? c.before : "absent");
    }
    // The write's status answers, the flag lowered all the same.
    restart();
    // Slot 13 is the write. Its failure status is returned, and the object's flag still ends up
    // false.
    backend().answer<BSInterface, 13>(0x73);
    FileReplicationBackupSet failing(kBackupSet);
    EXPECT_EQ(failing.setDestinationHostId(3, kCtx), 0x73);
    EXPECT_FALSE(failing.getWriteFlag());
}

TEST_F(FileReplicationTest, ConsistencyPointsOfTheDefaultBackupSet)
{
    struct Case {
        unsigned long flags;
        int lookupStatus;
        unsigned long expected;
    } cases[] = {{YK_BS_FLAG_DEFAULT, 0, 256}, {0, 0, 0}, {YK_BS_FLAG_DEFAULT, 0x60001, 0}};
    for (const Case& c : cases) {
        restart();
        // The scripted lookup on slot 2 sets the backup set's flags. YK_BS_FLAG_DEFAULT marks the
        // default backup set.
        backend().on<BSInterface, 2>([f = c.flags](unsigned long, std::string&, unsigned long& flags, unsigned long&,
                                                   unsigned long&, unsigned long&, std::string&, unsigned long&,
                                                   std::string&, void*) { flags = f; });
        // With nothing stored, the default set reads 256 and any other set reads 0. A failed
        // lookup (0x60001) also reads 0, and the getter still returns 0, so the lookup's failure
        // is not passed on.
        backend().answer<BSInterface, 2>(c.lookupStatus);
        FileReplicationBackupSet bs(kBackupSet);
        // 99 is replaced in every case, so each expected count is the getter's own answer.
        unsigned long count = 99;
        EXPECT_EQ(bs.getMaxCountConsistPoints(count, kCtx), 0);
        EXPECT_EQ(count, c.expected);
    }
    // A stored 0 is 0, also for the default backup set.
    restart();
    backend().on<BSInterface, 2>([](unsigned long, std::string&, unsigned long& flags, unsigned long&, unsigned long&,
                                    unsigned long&, std::string&, unsigned long&, std::string&,
                                    void*) { flags = YK_BS_FLAG_DEFAULT; });
    FileReplicationBackupSet bs(kBackupSet);
    EXPECT_EQ(bs.setMaxCountConsistPoints(0, kCtx), 0);
    // The count is written under type code 10.
    EXPECT_EQ(stored("FLR Maximum Consistency Points")->type, 10u);
    unsigned long count = 99;
    EXPECT_EQ(bs.getMaxCountConsistPoints(count, kCtx), 0);
    // A stored 0 reads back as 0. The 256 default applies only when the key is absent.
    EXPECT_EQ(count, 0ul);
}

TEST_F(FileReplicationTest, LockDataPasswordDefaultComesFromTheConfigurationStore)
{
    FileReplicationBackupSet bs(kBackupSet);
    std::string password;
    EXPECT_EQ(bs.getLockDataPassword(password, kCtx), 0);
    // With no stored value and no configuration entry, the getter answers "*".
    EXPECT_EQ(password, "*");
    ASSERT_NE(YKPlatformInfo().setString("AppMgr", "sFLRLockDataDefaultPassword", "l0ck"), 0);
    // The same object picks up the configuration entry set just before, so the default is looked
    // up on each call.
    EXPECT_EQ(bs.getLockDataPassword(password, kCtx), 0);
    EXPECT_EQ(password, "l0ck");
    // Stored as given, blanks kept.
    EXPECT_EQ(bs.setLockDataPassword(" p w ", kCtx), 0);
    EXPECT_EQ(stored("FLR LD PASSWORD")->value, " p w ");
    EXPECT_EQ(bs.getLockDataPassword(password, kCtx), 0);
    EXPECT_EQ(password, " p w ");
}

// ---- queries the back end answers -----------------------------------------------

class FileReplicationQueryTest : public FamilyTest {
protected:
    void SetUp() override
    {
        FamilyTest::SetUp();
        // Serving the client store lets the client-interface loads that some queries make be
        // answered from it.
        clients.serve(backend());
    }
    // The client store is emptied and attached again after restart(), so each case starts with no
    // client properties.
    void restartAll()
    {
        restart();
        clients.clear();
        clients.serve(backend());
    }
    // Slot 6 of ClientInterface is the load of a client's properties.
    std::vector<tb::Call> clientLoads() { return backend().calls<ClientInterface, 6>(); }
    tb::ClientPropertyStore clients;
};

TEST_F(FileReplicationQueryTest, EachQueryReachesItsSlotWithItsArguments)
{
    FileReplicationBackupSet bs(kBackupSet);
    {
        SCOPED_TRACE("new-pair conflict");
        backend().on<BSInterface, 19>([](unsigned long, bool& conflicting, const std::string&, const std::string&,
                                         DataPairConflict& first, DataPairConflict& second, void*) {
            conflicting = true;
            first.pairId = 0x100000001ul;
            second.sourcePath = "/data";
        });
        bool conflict = false;
        DataPairConflict first, second;
        EXPECT_EQ(bs.doesNewPairConflict(conflict, "src:/a", "dst:/b", first, second, kCtx), 0);
        EXPECT_TRUE(conflict);
        EXPECT_EQ(first.pairId, 0x100000001ul);
        EXPECT_EQ(second.sourcePath, "/data");
        ASSERT_EQ(calls<19>().size(), 1u);
        const tb::Call call = calls<19>().front();
        // The set's id goes first. The conflict flag at position 1 is an out-value and is not
        // checked.
        EXPECT_EQ(call.arg<unsigned long>(0), kBackupSet);
        EXPECT_EQ(call.arg<std::string>(2), "src:/a");
        EXPECT_EQ(call.arg<std::string>(3), "dst:/b");
        // The two conflict records reach the back end by address, so its writes land in the
        // caller's own objects.
        EXPECT_EQ(call.arg<const DataPairConflict*>(4), &first);
        EXPECT_EQ(call.arg<const DataPairConflict*>(5), &second);
        EXPECT_EQ(call.ctx, kCtx);
        EXPECT_FALSE(call.normalRoad);
    }
    {
        SCOPED_TRACE("data-interface pair");
        // The back end's scripted text lands in the scratch text, which the
        // query discards.
        backend().answer<BSInterface, 21>(0, "scratch");
        backend().on<BSInterface, 21>([](unsigned long& first, unsigned long, unsigned long& second,
                                         std::string& firstText, std::string& secondText, std::string&, void*) {
            first = 0;  // the caller's first number is handed over by value
            second = 0x200000002ul;
            firstText = "if-a";
            secondText = "if-b";
        });
        unsigned long first = 0x300000003ul, second = 0;
        std::string firstText, secondText;
        EXPECT_EQ(bs.getFRdataInterfacePair(first, second, firstText, secondText, kCtx), 0);
        EXPECT_EQ(first, 0x300000003ul);
        EXPECT_EQ(second, 0x200000002ul);
        EXPECT_EQ(firstText, "if-a");
        EXPECT_EQ(secondText, "if-b");
        EXPECT_EQ(bs.getErrorString(), "");
        ASSERT_EQ(calls<21>().size(), 1u);
        const tb::Call call = calls<21>().front();
        // The caller's number is at position 0 and the set's id at position 1, the reverse of the
        // other queries.
        EXPECT_EQ(call.arg<unsigned long>(0), 0x300000003ul);
        EXPECT_EQ(call.arg<unsigned long>(1), kBackupSet);
        EXPECT_EQ(call.ctx, kCtx);
    }
    {
        SCOPED_TRACE("last transfer time: every call asks again");
        int answer = 1700000000;
        // Each answer is one more than the last, so two calls with different results show that
        // nothing is cached between calls.
        backend().on<BSInterface, 20>([&answer](unsigned long, int& time, void*) { time = answer++; });
        int time = 0;
        EXPECT_EQ(bs.getLastSetXferUTC(time, kCtx), 0);
        EXPECT_EQ(time, 1700000000);
        EXPECT_EQ(bs.getLastSetXferUTC(time, kCtx), 0);
        EXPECT_EQ(time, 1700000001);
        ASSERT_EQ(calls<20>().size(), 2u);
        EXPECT_EQ(calls<20>().back().arg<unsigned long>(0), kBackupSet);
        EXPECT_EQ(calls<20>().back().ctx, kCtx);
    }
    {
        SCOPED_TRACE("system-state information");
        backend().on<BSInterface, 22>([](unsigned long, std::string, std::list<FLRSystemStateInfo>& infos, void*) {
            FLRSystemStateInfo info;
            info.componentName = "registry";
            infos.push_back(info);
        });
        // The back end's entry is appended after the caller's existing one, and nothing is cleared
        // first.
        std::list<FLRSystemStateInfo> infos(1);
        infos.front().componentName = "caller's";
        EXPECT_EQ(bs.getFLRSystemStateInfo(0x400000004ul, "C:", infos, kCtx), 0);
        ASSERT_EQ(infos.size(), 2u);
        EXPECT_EQ(infos.front().componentName, "caller's");
        EXPECT_EQ(infos.back().componentName, "registry");
        ASSERT_EQ(calls<22>().size(), 1u);
        const tb::Call call = calls<22>().front();
        EXPECT_EQ(call.arg<unsigned long>(0), 0x400000004ul);  // the caller's number, not the set's id
        EXPECT_EQ(call.arg<std::string>(1), "C:");
        // This query is sent without the caller's context.
        EXPECT_EQ(call.ctx, nullptr);
    }
    // One object per call, each released; nothing else asked.
    EXPECT_EQ(backend().calls().size(), 5u);
    EXPECT_EQ(backend().created(), 5);
}

TEST_F(FileReplicationQueryTest, FailuresKeepTheBackEndsStatusAndNoText)
{
    // A failed query: its status kept, the error text still "".
    backend().answer<BSInterface, 21>(0x60001, "scratch");
    FileReplicationBackupSet bs(kBackupSet);
    unsigned long first = 1, second = 2;
    std::string a, b;
    EXPECT_EQ(bs.getFRdataInterfacePair(first, second, a, b, kCtx), 0x60001);
    EXPECT_EQ(bs.getErrorCode(), 0x60001);
    EXPECT_EQ(bs.getErrorString(), "");
    // A fallback answer is not repeated.
    backend().answer<BSInterface, 20>(YK_APPMGR_LQSDB_NET_FALLBACK);
    int time = 5;
    EXPECT_EQ(bs.getLastSetXferUTC(time, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(calls<20>().size(), 1u);
    // No interface object: nothing asked, nothing touched.
    restartAll();
    // With no BSInterface object available, each query returns YK_GET_INTERFACE_FAILED before any
    // call, leaves its out-values untouched, and sets the error text.
    backend().serve(BSInterfaceType, false);
    FileReplicationBackupSet unreachable(kBackupSet);
    bool conflict = true;
    DataPairConflict c1, c2;
    EXPECT_EQ(unreachable.doesNewPairConflict(conflict, "s", "d", c1, c2, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_TRUE(conflict);
    EXPECT_EQ(unreachable.getLastSetXferUTC(time, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(time, 5);
    std::list<FLRSystemStateInfo> infos(2);
    EXPECT_EQ(unreachable.getFLRSystemStateInfo(1, "t", infos, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(infos.size(), 2u);
    EXPECT_EQ(unreachable.getErrorString(), "get Interface failed");
    EXPECT_TRUE(backend().calls().empty());
}

// ---- the snapshot driver on the destination host ---------------------------------

TEST_F(FileReplicationQueryTest, VorticIsAskedOfTheDestinationClient)
{
    struct Case {
        const char* stored;  // the destination host id; null: absent
        unsigned long client;
    } cases[] = {
        {nullptr, 0},
        {"12", 12},
        {"4294967301", 4294967301ul},  // beyond 32 bits
        {"-2", static_cast<unsigned long>(-2L)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        restartAll();
        if (c.stored) store.put("FLR Destination HostId", 7, c.stored);
        // The package-state property is put only on the expected client, so installed can turn
        // true only if that client's properties are the ones loaded.
        clients.put(c.client, "PackageStateForId 1007", 2, "1");
        FileReplicationBackupSet bs(kBackupSet);
        bool installed = false;
        EXPECT_EQ(bs.isVorticInstalledOnDestination(installed, kCtx), 0);
        EXPECT_TRUE(installed);
        ASSERT_EQ(clientLoads().size(), 1u);
        EXPECT_EQ(clientLoads().front().arg<unsigned long>(0), c.client);
        // The client load goes out without the caller's context, while the host-id read on the
        // next line uses it.
        EXPECT_EQ(clientLoads().front().ctx, nullptr);
        EXPECT_EQ(calls<12>().front().ctx, kCtx);  // the host id is read with the caller's context
    }
    // Not installed (absent): false, status 0.
    restartAll();
    FileReplicationBackupSet absent(kBackupSet);
    bool installed = true;
    EXPECT_EQ(absent.isVorticInstalledOnDestination(installed, kCtx), 0);
    // With the property absent, the answer is false with status 0; installed is not left as it
    // was.
    EXPECT_FALSE(installed);
}

TEST_F(FileReplicationQueryTest, VorticFailures)
{
    // The host id cannot be read: its status, the client not asked.
    backend().answer<BSInterface, 12>(0x71);
    FileReplicationBackupSet unread(kBackupSet);
    bool installed = true;
    EXPECT_EQ(unread.isVorticInstalledOnDestination(installed, kCtx), 0x71);
    EXPECT_TRUE(installed);
    EXPECT_TRUE(clientLoads().empty());
    // The client's properties cannot be read: false, the status kept.
    restartAll();
    // A failed client load sets installed to false, unlike the other two failures, and keeps the
    // load's status as the error code.
    clients.fail(6, 0x7015, "down");
    FileReplicationBackupSet failing(kBackupSet);
    installed = true;
    EXPECT_EQ(failing.isVorticInstalledOnDestination(installed, kCtx), 0x7015);
    EXPECT_FALSE(installed);
    EXPECT_EQ(failing.getErrorCode(), 0x7015);
    // No client interface: the flag untouched.
    restartAll();
    // With no client interface, installed is left as it was, and YK_GET_INTERFACE_FAILED becomes
    // the error code.
    backend().serve(ClientInterfaceType, false);
    FileReplicationBackupSet noClient(kBackupSet);
    installed = true;
    EXPECT_EQ(noClient.isVorticInstalledOnDestination(installed, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_TRUE(installed);
    EXPECT_EQ(noClient.getErrorCode(), YK_GET_INTERFACE_FAILED);
}

// ---- change time stamps ------------------------------------------------------------

TEST_F(FileReplicationQueryTest, ChangeTimeStampsGoUnderTheKeyOfTheirType)
{
    struct Case {
        int type;
        const char* key;
    } cases[] = {
        {YK_CHANGE_TYPE_PRE_COMMAND, "last pre cmd change"},
        {YK_CHANGE_TYPE_POST_COMMAND, "last post cmd change"},
        {YK_CHANGE_TYPE_CONTENT, "last content change"},
        {YK_CHANGE_TYPE_DATA_ARCHIVE_GROUP, "last data arch change"},
        {YK_CHANGE_TYPE_INDEX_ARCHIVE_GROUP, "last idx arch change"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        restartAll();
        FileReplicationBackupSet bs(kBackupSet);
        ChangeRefTime change(c.type, YKDate(1000000000L));
        EXPECT_EQ(bs.setChangeTimeStamp(change, kCtx), 0);
        // Exactly one property is written per change type. Its value is the seconds as decimal
        // text under type code 10, and the write carries a false flag.
        ASSERT_EQ(store.props().size(), 1u);
        EXPECT_EQ(store.props().front().name, c.key);
        EXPECT_EQ(store.props().front().value, "1000000000");
        EXPECT_EQ(store.props().front().type, 10u);
        EXPECT_EQ(lastWriteFlag(), std::optional<bool>(false));
    }
    // Beyond 32 bits the seconds stay whole.
    restartAll();
    FileReplicationBackupSet late(kBackupSet);
    // 4102444800 is past the signed 32-bit range, so a conversion through int would change it.
    ChangeRefTime far(YK_CHANGE_TYPE_CONTENT, YKDate(4102444800L));
    EXPECT_EQ(late.setChangeTimeStamp(far, kCtx), 0);
    EXPECT_EQ(store.find("last content change")->value, "4102444800");
}

TEST_F(FileReplicationQueryTest, ChangeTimeStampRefusalsAndTheWriteFlag)
{
    // An unknown change type: refused, nothing written, the refusal not kept
    // (an earlier failure is cleared).
    backend().answer<BSInterface, 20>(0x60001);
    FileReplicationBackupSet bs(kBackupSet);
    int time = 0;
    ASSERT_EQ(bs.getLastSetXferUTC(time, kCtx), 0x60001);
    ChangeRefTime unknown(0x6003, YKDate(1000000000L));
    EXPECT_EQ(bs.setChangeTimeStamp(unknown, kCtx), YK_INVALID_DATA);
    EXPECT_EQ(bs.getErrorCode(), 0);
    EXPECT_EQ(bs.getErrorString(), "");
    EXPECT_TRUE(calls<13>().empty());
    // A raised flag: the time stamp written with it lowered, raised again
    // afterwards, also when the write fails.
    for (int status : {0, 0x72}) {
        SCOPED_TRACE(status);
        restartAll();
        FileReplicationBackupSet raised(kBackupSet);
        FsBackupSet fs(kBackupSet);
        fs.setFLRrepSetId(1, kCtx);  // leaves fs's flag raised
        // Base-class assignment copies fs's raised flag into this object.
        static_cast<BackupSet&>(raised) = static_cast<BackupSet&>(fs);
        ASSERT_TRUE(raised.getWriteFlag());
        backend().answer<BSInterface, 13>(status);
        ChangeRefTime change(YK_CHANGE_TYPE_POST_COMMAND, YKDate(5L));
        // With both a succeeding and a failing write, the time stamp goes out with a false flag,
        // the object's flag is raised again afterwards, and the write's status becomes the error
        // code.
        EXPECT_EQ(raised.setChangeTimeStamp(change, kCtx), status);
        EXPECT_EQ(lastWriteFlag(), std::optional<bool>(false));
        EXPECT_TRUE(raised.getWriteFlag());
        EXPECT_EQ(raised.getErrorCode(), status);
    }
}

}  // namespace
