// Subclient configuration summary: the agent families, deleted and erase
// subclients, the file-system branch with content groups, the looked-up
// state and the stream.
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EvDebug.h"
#include "QMMessageBase.h"

#include "AppMgr/ApplicationId.h"
#include "AppMgr/DerivedProperties.h"
#include "AppMgr/SubclientConfSummary.h"
#include "ContentBackend.h"
#include "NodeStore.h"
#include "PairFieldStore.h"
#include "SubclientBackend.h"
#include "VirtualTable.h"

namespace {

using Names = std::list<std::string>;
using AppIds = std::vector<unsigned long>;

// Only a pattern that is "*." followed by a plain extension is rewritten, to "<MR>" plus the
// extension with its case kept: "*.tar.gz" gives "<MR>tar.gz" and "*." gives "<MR>". A '?', '[',
// '/', '\\' or '*' in the extension, any text before "*.", a bare "*" or an empty pattern leaves
// the pattern as it stands.
TEST(OptimizePattern, OnlyPlainExtensionPatternsChange)
{
    struct Case { const char* in; const char* out; } cases[] = {
        {"*.doc", "<MR>doc"}, {"*.tar.gz", "<MR>tar.gz"}, {"*.", "<MR>"}, {"*.DOC", "<MR>DOC"},
        {"*.do?", "*.do?"}, {"*.[ch]", "*.[ch]"}, {"*.a/b", "*.a/b"}, {"*.a\\b", "*.a\\b"}, {"*.a*", "*.a*"},
        {"x*.doc", "x*.doc"}, {"*", "*"}, {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(OptimizePattern(c.in), c.out) << c.in;
}

// The casts pick one overload of each overloaded name. The test expects the two stream getters at
// entries 5 and 6 and the two lookups at 7 and 8.
TEST(SubclientConfSummaryOrder, OwnOperationsFollowTheBasesFive)
{
    using S = SubclientConfSummary;
    EXPECT_EQ(tb::tableEntry(static_cast<std::istream* (S::*)(void*)>(&S::getSubclientConfSummary)), 5);
    EXPECT_EQ(tb::tableEntry(static_cast<std::istream* (S::*)(AppIds*, void*)>(&S::getSubclientConfSummary)), 6);
    EXPECT_EQ(tb::tableEntry(static_cast<int (S::*)(void*)>(&S::lookup)), 7);
    EXPECT_EQ(tb::tableEntry(static_cast<int (S::*)(AppIds*, bool, void*)>(&S::lookup)), 8);
}

// A null stream gives "<no stream>", so it never compares equal to an empty summary. Otherwise
// istreambuf_iterator reads every remaining character, tabs and newlines included, with no
// whitespace skipped.
std::string readAll(std::istream* in)
{
    if (!in) return "<no stream>";
    return std::string(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>());
}

class SummaryTest : public tb::SubclientBackendTest {
protected:
    // The node store is served once the base SetUp has run, and the debug level is raised to 10 so
    // the messages that logged() searches are written. TearDown puts the level back to 1 before
    // the base tears down.
    void SetUp() override
    {
        tb::SubclientBackendTest::SetUp();
        nodes.serve(backend());
        EvDebug::setDebugLevel(10);
    }
    void TearDown() override
    {
        EvDebug::setDebugLevel(1);
        tb::SubclientBackendTest::TearDown();
    }
    // The node summarised: application id 500 of agent type appType (the
    // record may hold 0 for it until the node is resolved).
    AppIdInfo top(unsigned long appType)
    {
        // Every record here shares Korvel 12, client 2, instance 1 and backup set 5, and the node
        // itself has subclient id 0. The listing call checked in
        // EachFamilyWritesItsLinesAndCollectsIds carries these values.
        AppIdInfo n;
        n.appId = 500; n.korvelId = 12; n.clientId = 2; n.appTypeId = appType; n.instanceId = 1;
        n.backupSetId = 5; n.subclientId = 0;
        nodes.add(n);
        return n;
    }
    // An application below the node: subclient appId + 1000 named name.
    void app(unsigned long appId, unsigned long appType, const std::string& name, unsigned long flags = 0)
    {
        AppIdInfo n;
        n.appId = appId; n.korvelId = 12; n.clientId = 2; n.appTypeId = appType; n.instanceId = 1;
        // The subclient id is appId + 1000, so application 40 owns subclient 1040, the key its
        // store entries are put under.
        n.backupSetId = 5; n.subclientId = appId + 1000;
        nodes.add(n);
        store.addSubclient({appId + 1000, name, "GUID", flags});
    }
    // Operation 3 lists these applications.
    void applications(const std::vector<unsigned long>& ids)
    {
        // Each id becomes a "12:<id>" text of Korvel id and application id. The handler holds its
        // own copy of the list and appends it on every call of operation 3, whatever the other
        // arguments.
        Names texts;
        for (unsigned long id : ids) texts.push_back("12:" + std::to_string(id));
        backend().on<AdaptersInterface, 3>([texts](Names& out, std::string&, unsigned long, unsigned long,
                                                   unsigned long, unsigned long, unsigned long, void*, bool) {
            out.insert(out.end(), texts.begin(), texts.end());
        });
    }
    bool logged(const std::string& text) { return logText().find(text) != std::string::npos; }
    int listReads() { return static_cast<int>(backend().calls<AdaptersInterface, 3>().size()); }

    tb::NodeStore nodes;
};

TEST_F(SummaryTest, NodeOfAnAgentWithoutSummaryAnswersContentNotFound)
{
    // In the first case the ApplicationId is built from the whole record. In the second it is
    // built only from Korvel 12 and application 500, so type 22 must come from resolving the node.
    // Either way lookup answers YK_CONTENT_NOT_FOUND while getStatus stays 0.
    struct Case { const char* what; unsigned long stored; bool known; } cases[] = {
        {"type in the record", 22, true},
        // The record holds 0: the type comes from the node's type object.
        {"type from the object", 22, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppIdInfo node = top(c.stored);
        if (!c.known) node.appTypeId = 0;
        ApplicationId id(c.known ? node : AppIdInfo());
        if (!c.known) id = ApplicationId(12, 500);
        SubclientConfSummary s(id, 0);
        EXPECT_EQ(s.lookup(nullptr), YK_CONTENT_NOT_FOUND);
        EXPECT_EQ(s.getStatus(), 0);
        EXPECT_EQ(readAll(s.getSubclientConfSummary(nullptr)), "");
        EXPECT_EQ(listReads(), 0);
        EXPECT_TRUE(logged("API is not supported for apptype [22]"));
    }
}

TEST_F(SummaryTest, NodeWithoutTypeObjectIsAppTypeNotFound)
{
    // A node that cannot be resolved has no type object.
    ApplicationId id(12, 500);
    SubclientConfSummary s(id, 0);
    // Nothing was added for application 500, so resolution fails. Unlike the unsupported-agent
    // case, the error is also kept as the status.
    EXPECT_EQ(s.lookup(nullptr), YK_APPTYPE_NOT_FOUND);
    EXPECT_EQ(s.getStatus(), YK_APPTYPE_NOT_FOUND);
    EXPECT_EQ(listReads(), 0);
}

TEST_F(SummaryTest, EachFamilyWritesItsLinesAndCollectsIds)
{
    // Named by its application id only: the ids come with its resolution.
    top(1);
    ApplicationId id(12, 500);
    // Type 8 writes each code-111 entry with a non-empty name, so "alice" is written but the empty
    // name and the code-7 entry are not.
    app(40, 8, "mbx");
    store.put(1040, "alice", 111, "x");
    store.put(1040, "", 111, "x");
    store.put(1040, "not content", 7, "x");
    // Type 9 writes code-112 entries under the "Microsoft Information Store\" prefix and skips its
    // code-111 entry.
    app(41, 9, "db");
    store.put(1041, "First Storage Group", 112, "x");
    store.put(1041, "alice", 111, "x");
    // Type 106 writes one line per machine name. For vm-1, whose second field is "Linux", it adds
    // a line of the byte \x12 followed by that text; vm-2, with an empty field, gets no such line.
    app(42, 106, "vms");
    store.put(1042, "vm-1", 121, VirtualServerProperty("vm-1", "Linux", "esx", true, 0).getValueString());
    store.put(1042, "vm-2", 121, VirtualServerProperty("vm-2", "", "esx", true, 0).getValueString());
    app(43, 22, "sql");    // an agent without summary: skipped
    // Type 1000 writes the fixed heading "DR Subclient" in place of its stored name "dr".
    app(44, 1000, "dr");
    AppIdInfo bare;         // a resolved application without type object: skipped
    bare.appId = 45; bare.korvelId = 12; bare.clientId = 0;
    nodes.add(bare);
    applications({40, 41, 42, 43, 44, 45});

    SubclientConfSummary s(id, 0);
    // The starting 99 is gone afterwards. Lookup replaces the list with the ids of the
    // applications it wrote (40, 41, 42 and 44), leaving out the skipped 43 and 45.
    AppIds ids{99};
    EXPECT_EQ(s.lookup(&ids, false, nullptr), 0);
    EXPECT_EQ(readAll(s.getSubclientConfSummary(nullptr)),
              "\tmbx\nalice\n"
              "\tdb\nMicrosoft Information Store\\First Storage Group\n"
              "\tvms\nvm-1\n\x12Linux\nvm-2\n"
              "\tDR Subclient\n");
    EXPECT_EQ(ids, (AppIds{40, 41, 42, 44}));
    // Arguments 2 to 6 of the last listing call carry Korvel 12, client 2, the two 1s and backup
    // set 5. Argument 8 is false, the same value lookup was given.
    const tb::Call list = backend().calls<AdaptersInterface, 3>().back();
    EXPECT_EQ(list.arg<unsigned long>(2), 12u);
    EXPECT_EQ(list.arg<unsigned long>(3), 2u);
    EXPECT_EQ(list.arg<unsigned long>(4), 1u);
    EXPECT_EQ(list.arg<unsigned long>(5), 1u);
    EXPECT_EQ(list.arg<unsigned long>(6), 5u);
    EXPECT_EQ(list.arg<bool>(8), false);
    EXPECT_TRUE(logged("AppType[9]: setting isExchangeDBlike[true]"));
    EXPECT_TRUE(logged("Adding pathname [Microsoft Information Store\\First Storage Group]"));
    EXPECT_TRUE(logged("API is not supported for apptype [22]"));
}

TEST_F(SummaryTest, DeletedAndEraseSubclients)
{
    // Operation 103 answers a deletion time of 1000. A deleted subclient is written when deleted
    // ones are included, or when the reference time is nonzero and not after 1000: 1000 writes it,
    // while 1001 and 0 do not. An erase-backup subclient is never written.
    struct Case { unsigned long flags; bool includeDeleted; long refTime; bool written; } cases[] = {
        {YK_SC_FLAG_DELETED, false, 0, false},
        {YK_SC_FLAG_DELETED, false, 1000, true},   // as of its deletion time
        {YK_SC_FLAG_DELETED, false, 1001, false},  // one second later
        {YK_SC_FLAG_DELETED, true, 0, true},
        {YK_SC_FLAG_DELETED, true, 1001, true},
        {YK_SC_FLAG_ERASE_BACKUP, false, 0, false},
        {YK_SC_FLAG_ERASE_BACKUP, true, 0, false},
        {0, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flags) + (c.includeDeleted ? " with deleted " : " ") + std::to_string(c.refTime));
        // After reset, the node and subclient stores are served again, so each case starts with
        // its own handlers and recorded calls.
        backend().reset();
        nodes.serve(backend());
        store.serve(backend());
        backend().on<AdaptersInterface, 103>([](unsigned long, long& t, std::string&, void*) { t = 1000; });
        ApplicationId id(top(1));
        app(40, 8, "mbx", c.flags);
        applications({40});
        SubclientConfSummary s(id, c.refTime);
        AppIds ids;
        EXPECT_EQ(s.lookup(&ids, c.includeDeleted, nullptr), 0);
        EXPECT_EQ(readAll(s.getSubclientConfSummary(nullptr)), c.written ? "\tmbx\n" : "");
        EXPECT_EQ(ids.size(), c.written ? 1u : 0u);
    }
}

TEST_F(SummaryTest, LookedUpServesTheSameTextAgainWithoutTheBackEnd)
{
    ApplicationId id(top(1));
    app(40, 8, "mbx");
    applications({40});
    SubclientConfSummary s(id, 0);
    AppIds ids;
    // The first call looks the summary up, fills ids and hands out the stream.
    std::istream* in = s.getSubclientConfSummary(&ids, nullptr);
    std::vector<std::string> lines;
    for (std::string l; std::getline(*in, l);) lines.push_back(l);
    EXPECT_EQ(lines, std::vector<std::string>{"\tmbx"});
    // getline sets failbit at the end, yet the next call reads the whole text again. This shows
    // the stream is handed back with its state cleared and rewound to the start.
    EXPECT_TRUE(in->fail());  // read to the end: the stream has failed
    EXPECT_EQ(ids, AppIds{40});

    const std::size_t before = backend().calls().size();
    AppIds later{7};
    std::istream* again = s.getSubclientConfSummary(&later, nullptr);
    EXPECT_EQ(again, in);
    EXPECT_EQ(readAll(again), "\tmbx\n");
    EXPECT_EQ(later, AppIds{7});
    // A second lookup answers 0 from the kept result, leaving the list, the stream and the back
    // end untouched.
    EXPECT_EQ(s.lookup(&later, false, nullptr), 0);
    EXPECT_EQ(later, AppIds{7});
    EXPECT_EQ(backend().calls().size(), before);
}

TEST_F(SummaryTest, AFailedLookupLeavesNothingForTheNext)
{
    ApplicationId id(top(1));
    app(40, 8, "first mailbox");
    app(42, 8, "more");
    applications({40, 42, 41});  // 41 is not stored yet: its resolution fails
    SubclientConfSummary s(id, 0);
    // Application 41 has no record yet, so its resolution fails and the whole lookup answers
    // YK_APPID_NOT_FOUND.
    EXPECT_EQ(s.lookup(nullptr), YK_APPID_NOT_FOUND);
    EXPECT_EQ(s.getStatus(), YK_APPID_NOT_FOUND);

    // A shorter summary the second time: nothing of the first may remain.
    app(41, 8, "sc");
    applications({41});
    EXPECT_EQ(s.lookup(nullptr), 0);
    // The mailbox lines for 40 and 42 written during the failed lookup are gone.
    EXPECT_EQ(readAll(s.getSubclientConfSummary(nullptr)), "\tsc\n");
}

// A mailbox node without a subclient id still gets a subclient object (of
// id 0, which has no name): its line is written with an empty name.
TEST_F(SummaryTest, ApplicationWithSubclientIdZeroWritesAnEmptyName)
{
    ApplicationId id(top(1));
    // No subclient id is set for record 40 and no subclient is stored for it. Its line is
    // therefore only a tab, and it comes before 41's line in listing order.
    AppIdInfo n;
    n.appId = 40; n.korvelId = 12; n.clientId = 2; n.appTypeId = 8; n.instanceId = 1; n.backupSetId = 5;
    nodes.add(n);
    app(41, 8, "mbx");
    applications({40, 41});
    SubclientConfSummary s(id, 0);
    EXPECT_EQ(s.lookup(nullptr), 0);
    EXPECT_EQ(readAll(s.getSubclientConfSummary(nullptr)), "\t\n\tmbx\n");
    EXPECT_FALSE(logged("No subclient for apptype [8]"));
}

// A document-repository subclient: its line, its storage areas, then one line
// per full-text index (a path of several ';' parts included), under a Unix or
// a Windows heading by the path; no id is collected. An erase-backup or
// command-line subclient writes nothing.
TEST_F(SummaryTest, DocumentumNodeListsStorageAreasAndFullTextIndexes)
{
    tb::ContentStore content;
    content.serve(backend());
    ApplicationId id(top(1));
    app(40, 128, "repo");
    app(41, 128, "erased", YK_SC_FLAG_ERASE_BACKUP);
    app(42, 128, "cmdline", YK_SC_FLAG_COMMAND_LINE);
    // Code 17 entries become storage-area lines and code 16 entries full-text-index lines. A path
    // starting with '/' gets the '/' heading, and one starting with a drive letter gets the '\\'
    // heading.
    content.put(tb::kSubclient, 1040, 17, "1 SA+1one /data/sa1");
    content.put(tb::kSubclient, 1040, 17, "2 filestore_02 C:+2sa2");
    content.put(tb::kSubclient, 1040, 16, "3 Idx /opt/fti;/opt/fti2;/opt/fti3");
    content.put(tb::kSubclient, 1040, 16, "4 WinIdx D:\\fti");
    // These entries belong to the erase-backup and command-line subclients, and none of them may
    // appear.
    for (unsigned long sc : {1041UL, 1042UL}) {
        content.put(tb::kSubclient, sc, 17, "5 hidden /x");
        content.put(tb::kSubclient, sc, 16, "6 hidden /y");
    }
    applications({40, 41, 42});
    SubclientConfSummary s(id, 0);
    AppIds ids;
    EXPECT_EQ(s.lookup(&ids, false, nullptr), 0);
    EXPECT_EQ(readAll(s.getSubclientConfSummary(nullptr)),
              "\trepo\n"
              "/Storage Area/SA one\n"
              "\\Storage Area\\filestore_02\n"
              "/Full Text Index/Idx\n"
              "\\Full Text Index\\WinIdx\n");
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(logged(" SA component name =/Storage Area/SA one//data/sa1"));
    EXPECT_TRUE(logged(" FTI component name = /Full Text Index/Idx"));
}

// A replication pair: its subclient line, then its source path (a pair
// field read as of the summary's time through a pair object of the node's
// subclient); no id is collected. An empty path or a failed read writes no
// content line.
TEST_F(SummaryTest, ReplicationPairWritesItsSourcePath)
{
    tb::PairFieldStore pairs;
    pairs.serve(backend());
    ApplicationId id(top(1));
    app(40, 107, "pair one");
    app(41, 107, "pair two");
    app(42, 107, "pair three");
    pairs.put(1040, 10001, 0, "D:\\source");
    pairs.put(1041, 10001, 0, "");
    pairs.put(1042, 10001, 0, "/never");
    // The injected failure hits the first read, which is for 42 because the listing gives 42
    // first. "pair three" therefore gets its subclient line but no path.
    pairs.fail(15, 0x4545, "pair unreadable");  // the first read fails
    applications({42, 40, 41});
    SubclientConfSummary s(id, 1600000000L);
    AppIds ids{99};
    EXPECT_EQ(s.lookup(&ids, false, nullptr), 0);
    EXPECT_EQ(readAll(s.getSubclientConfSummary(nullptr)), "\tpair three\n\tpair one\nD:\\source\n\tpair two\n");
    EXPECT_TRUE(ids.empty());  // no id is collected
    // There is one read per listed pair, each with code 10001 and the summary's reference time.
    // The second read is for 1040, the subclient of application 40, in listing order.
    ASSERT_EQ(pairs.reads().size(), 3u);
    for (const tb::PairFieldRead& r : pairs.reads()) {
        EXPECT_EQ(r.code, 10001u);
        EXPECT_EQ(r.refTime, 1600000000UL);
    }
    EXPECT_EQ(pairs.reads()[1].pairId, 1040u);
}

// ---------------------------------------------------------------- file-system branch

constexpr std::uint32_t kBsTag = 512313326u, kInfoTag = 515565913u, kEntityTag = 316205518u,
                        kContentsTag = 515936837u, kFtTag = 508450046u, kExtTag = 506385698u;

// Builds a subclient record whose contents list holds one entry per path. A null name leaves out
// the entity name, giving a nameless subclient.
QMMessageBase subclientInfo(const char* name, const std::vector<std::string>& paths)
{
    QMMessageBase info(30, 27, kInfoTag, "App_SubClientInfo");
    if (name) info.getObjectAccessor(true, true, 1, 1, kInfoTag, 4600302u, 18, 10).setstring(1, 1, name, kEntityTag, 4977462u);
    auto& contents = info.getlistobject(9, 12, kInfoTag, 12006521u, true);
    for (const std::string& p : paths) {
        QMMessageBase c(30, 9201, kContentsTag, "App_SubClientContents");
        c.setstring(1, 1, p, kContentsTag, 3433509u);
        contents.push_back(c);
    }
    return info;
}

QMMessageBase fileType(const std::string& name, const std::vector<std::string>& patterns)
{
    QMMessageBase t(30, 9202, kExtTag, "App_ExtensionListForFileType");
    t.setstring(1, 1, name, kExtTag, 2677462u);
    t.setliststring(2, 5, patterns, kExtTag, 2820477u);
    return t;
}

std::string xmlOf(const QMMessageBase& m)
{
    std::string xml;
    EXPECT_EQ(m.serializeUTF8(xml), 0);
    return xml;
}

class FileSystemSummaryTest : public SummaryTest {
protected:
    void SetUp() override
    {
        SummaryTest::SetUp();
        // The backup set holds sc1, a nameless subclient with "/lost", and sc2. The file types are
        // "documents", "Music" and "DOCUMENTS", and three type-33 applications are listed.
        QMMessageBase bs(30, 289, kBsTag, "App_BackupSetInfo");
        auto& list = bs.getlistobject(6, 6, kBsTag, 1901929u, true);
        // Of sc1's paths, only "\\%Documents%" is expanded. "/%%" names no group, "\\%Docs" is
        // never closed and "C:\\data\\*.doc" is a plain path.
        list.push_back(subclientInfo("sc1", {"\\%Documents%", "/%%", "\\%Docs", "C:\\data\\*.doc"}));
        list.push_back(subclientInfo(nullptr, {"/lost"}));
        list.push_back(subclientInfo("sc2", {"/%documents%"}));
        store.backupSetContent = xmlOf(bs);
        QMMessageBase ft(30, 380, kFtTag, "App_FileTypesAndExtensionsResp");
        auto& types = ft.getlistobject(1, 1, kFtTag, 10706760u, true);
        types.push_back(fileType("documents", {"*.doc", "*.tar.gz"}));
        types.push_back(fileType("Music", {"*.mp3"}));
        types.push_back(fileType("DOCUMENTS", {"*.x?"}));
        store.fileTypesAnswer = xmlOf(ft);
        store.backupSetIds = {71, 72};
        for (unsigned long a : {40UL, 41UL, 42UL}) app(a, 33, "fs" + std::to_string(a));
        applications({40, 41, 42});
    }
};

TEST_F(FileSystemSummaryTest, OneReadWritesEverySubclientWithGroupsExpanded)
{
    // Group names match file types regardless of case, so "Documents" gathers the patterns of both
    // "documents" and "DOCUMENTS", three items in all. With optimisation on, only "*.doc" and
    // "*.tar.gz" take the "<MR>" form.
    struct Case { bool optimize; const char* items; } cases[] = {
        {false, "*.doc\n*.tar.gz\n*.x?\n"},
        {true, "<MR>doc\n<MR>tar.gz\n*.x?\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.optimize);
        backend().reset();
        nodes.serve(backend());
        store.serve(backend());
        applications({40, 41, 42});
        ApplicationId id(top(1));
        SubclientConfSummary s(id, 1234);
        s.SetPatternOptimization(c.optimize);
        AppIds ids{5};
        EXPECT_EQ(s.lookup(&ids, true, nullptr), 0);
        EXPECT_EQ(readAll(s.getSubclientConfSummary(nullptr)),
                  std::string("\tsc1\n") + c.items + "/%%\n\\%Docs\nC:\\data\\*.doc\n\tsc2\n" + c.items);
        // The collected ids are the store's backup set ids, which replace the starting 5.
        EXPECT_EQ(ids, (AppIds{71, 72}));
        // A single content read serves all three applications. Its arguments carry Korvel 12, a 1,
        // backup set 5, the reference time 1234 and the true flag given to lookup.
        ASSERT_EQ(count<19>(), 1);
        const tb::Call read = scCalls<19>()[0];
        EXPECT_EQ(read.arg<unsigned long>(0), 12u);
        EXPECT_EQ(read.arg<unsigned long>(2), 1u);
        EXPECT_EQ(read.arg<unsigned long>(4), 5u);
        EXPECT_EQ(read.arg<unsigned long>(5), 1234u);
        EXPECT_EQ(read.arg<bool>(6), true);
    }
    EXPECT_TRUE(logged("Expanding content group [Documents] with [3] items for subclient [sc1]"));
}

TEST_F(FileSystemSummaryTest, FailedReadsWriteNothing)
{
    // A failed read answers its own code, and an answer that does not decode answers 1. In every
    // case the status holds the same value and the stream is empty.
    struct Case { const char* what; int fail; std::string content; std::string types; int result; } cases[] = {
        {"read fails", 0x1234, "", "", 0x1234},
        {"backup set does not decode", 0, "<broken", "", 1},
        {"file types do not decode", 0, "", "<broken", 1},
    };
    const std::string goodContent = store.backupSetContent, goodTypes = store.fileTypesAnswer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.backupSetContent = c.content.empty() ? goodContent : c.content;
        store.fileTypesAnswer = c.types.empty() ? goodTypes : c.types;
        // Twice: the summary stream of a failed lookup looks up again.
        if (c.fail) {
            store.fail(19, c.fail, "no content");
            store.fail(19, c.fail, "no content");
        }
        ApplicationId id(top(1));
        SubclientConfSummary s(id, 0);
        EXPECT_EQ(s.lookup(nullptr), c.result);
        EXPECT_EQ(s.getStatus(), c.result);
        EXPECT_EQ(readAll(s.getSubclientConfSummary(nullptr)), "");
    }
    // The undecodable input is logged by its size, the seven bytes of "<broken", rather than as
    // its text.
    EXPECT_TRUE(logged("Unserialize failed, InputXML=[(7 bytes, not a message: XML not well-formed, SHA-256 "));
}

}  // namespace
