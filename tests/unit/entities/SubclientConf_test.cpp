// The content-bearing subclient: content load and write, and its settings.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "AppMgr/Instance.h"
#include "AppMgr/SubclientConf.h"
#include "AppMgr/SubclientDerivedPropNames.h"
#include "InstanceBackend.h"
#include "RowCases.h"

namespace {

using tb::contentOf;
using tb::texts;
using Items = std::vector<std::string>;
// The subclient id every test here addresses; the Refusals test expects it in the log text as
// "[7]".
constexpr unsigned long kId = 7;

// Builds on tb::EntityBackendTest, whose content store, subclient property table and recorded
// back-end calls these helpers and tests read.
class SubclientConfTest : public tb::EntityBackendTest {
protected:
    // Counts the recorded SCInterfaceType calls under entry 9, which these tests treat as content
    // loads; the count grows over the whole test, so tests compare it before and after a read.
    int loads() { return count(SCInterfaceType, 9); }
    // Calls back() on the recorded writes, so use it only after at least one write has been
    // recorded.
    const tb::ContentWrite& lastWrite() { return content.writes().back(); }
    void store(int type, const Items& items)
    {
        // Each item goes in under tb::kSubclient, kId and the given content type; in these tests
        // type 1 is what the files methods read and 2 what updateFilters(2, ...) reads.
        for (const std::string& item : items) content.put(tb::kSubclient, kId, type, item);
    }
};

TEST_F(SubclientConfTest, LoadsOnceUntilReset)
{
    store(1, {"/a"});
    SubclientConf sc(kId);
    BackupContent files;
    // The first read loads and passes true on as the load call's bool argument 7; the second read
    // is answered from the cached content, so loads() stays at 1.
    ASSERT_EQ(sc.getFiles(files, nullptr, true), 0);
    ASSERT_EQ(sc.getFiles(files, nullptr), 0);
    EXPECT_EQ(loads(), 1);
    EXPECT_TRUE(last(SCInterfaceType, 9).arg<bool>(7));  // loadFlagB reaches the back end
    // A plain read asks for content type 0 in argument 6, whereas the pre-read of updateFiles asks
    // for 1 (checked in the full-update test).
    EXPECT_EQ(last(SCInterfaceType, 9).arg<int>(6), 0);
    sc.resetAll();
    sc.getFiles(files, nullptr);
    EXPECT_EQ(loads(), 2);
    EXPECT_EQ(texts(files), Items{"/a"});
    EXPECT_FALSE(sc.arePropsInitialized());  // initAll and reads load content only

    // A copy starts with its content not initialized, so its first read loads on its own instead
    // of using sc's cached list; assignment onto an object built for another id behaves the same.
    SubclientConf copy(sc);
    EXPECT_FALSE(copy.isContentInitialized());
    SubclientConf assigned(99);
    assigned = sc;
    EXPECT_FALSE(assigned.isContentInitialized());
}

TEST_F(SubclientConfTest, FallbackRepeatHoldsNoDuplicates)
{
    store(1, {"/a", "/b"});
    content.fail(tb::kSubclient, true, YK_APPMGR_LQSDB_NET_FALLBACK, "", true);
    SubclientConf sc(kId);
    BackupContent files;
    // The first load answers with the fallback status and is run once more: loads() reaches 2, yet
    // each stored item appears once, so the repeat does not add to what the failed attempt left.
    ASSERT_EQ(sc.getFiles(files, nullptr), 0);
    EXPECT_EQ(texts(files), (Items{"/a", "/b"}));
    EXPECT_EQ(loads(), 2);
}

TEST_F(SubclientConfTest, FullUpdateOnTheRuvadareSendsDifferences)
{
    onRuvadare(true);
    store(1, {"/a", "/b"});
    SubclientConf sc(kId);
    // On the Ruvadare the stored list {/a,/b} is compared with the new {/b,/c}: only /c is new, so
    // add is {/c}, and del is the given {/x} followed by the stored /a that the new list lacks.
    ASSERT_EQ(sc.updateFiles(contentOf({"/b", "/c"}), contentOf({"/x"}), nullptr), 0);
    EXPECT_EQ(lastWrite().add, Items{"/c"});
    EXPECT_EQ(lastWrite().del, (Items{"/x", "/a"}));
    EXPECT_TRUE(lastWrite().isFiles);
    EXPECT_TRUE(lastWrite().full);
    EXPECT_EQ(last(SCInterfaceType, 9).arg<int>(6), 1);  // the pre-read asks for type 1 only
    // The write drops the cached content, so the next read loads the list fresh.
    EXPECT_FALSE(sc.isContentInitialized());

    // The new list equals the stored one: nothing is sent.
    size_t writes = content.writes().size();
    // The first write left {/b,/c} stored, so neither side differs and the call answers 0 without
    // writing.
    ASSERT_EQ(sc.updateFiles(contentOf({"/b", "/c"}), BackupContent(), nullptr), 0);
    EXPECT_EQ(content.writes().size(), writes);
}

TEST_F(SubclientConfTest, RecasedItemsUnderBothCaseRules)
{
    onRuvadare(true);
    store(2, {"C:\\Data", "keep"});
    // Under exact case rules the new spelling is added and the old one deleted by its own
    // spelling; under case-insensitive rules both lists carry the new spelling, which matches the
    // stored item anyway. "keep" is equal in both and is sent in neither.
    for (bool exact : {false, true}) {
        content.setCaseSensitive(exact);
        SubclientConf sc(kId);
        ASSERT_EQ(sc.updateFilters(2, contentOf({"c:\\data", "keep"}), BackupContent(), nullptr), 0);
        if (exact) {
            EXPECT_EQ(lastWrite().add, Items{"c:\\data"});
            EXPECT_EQ(lastWrite().del, Items{"C:\\Data"});
        } else {
            EXPECT_EQ(lastWrite().add, Items{"c:\\data"});
            EXPECT_EQ(lastWrite().del, Items{"c:\\data"});
        }
        EXPECT_FALSE(lastWrite().isFiles);
        // The write changed the stored items, so they are restored before the second pass to start
        // from what the first pass saw.
        content.clear();
        store(2, {"C:\\Data", "keep"});
    }
}

TEST_F(SubclientConfTest, ExactTwinIsNotRecased)
{
    onRuvadare(true);
    // Each new item has an exact stored match, so neither "ABC" nor "abc" is taken for a recased
    // form of the other and nothing is written.
    store(2, {"ABC", "abc"});
    SubclientConf sc(kId);
    size_t writes = content.writes().size();
    ASSERT_EQ(sc.updateFilters(2, contentOf({"ABC", "abc"}), BackupContent(), nullptr), 0);
    EXPECT_EQ(content.writes().size(), writes);
}

TEST_F(SubclientConfTest, XmlTypesCompareByKey)
{
    onRuvadare(true);
    const std::string stored = tb::sharePointItemXml("Site/A", "v1");
    const std::string same = tb::sharePointItemXml("Site/A", "v2");
    const std::string added = tb::sharePointItemXml("Site/B");
    // Type 22 items are compared by the key parsed from their XML: the stored Site/A v1 and the
    // new Site/A v2 share a key, so neither is sent despite their different texts.
    store(22, {stored, "<broken"});
    SubclientConf sc(kId);
    ASSERT_EQ(sc.updateFiles(22, contentOf({same, added, "<broken"}), BackupContent(), nullptr), 0);
    EXPECT_EQ(lastWrite().add, (Items{added, "<broken"}));  // an item that does not parse matches nothing
    // The stored "<broken" also matches nothing in the new list, so it is deleted while its new
    // twin is added.
    EXPECT_EQ(lastWrite().del, Items{"<broken"});
}

TEST_F(SubclientConfTest, AddAndRemoveKeepOtherItems)
{
    // Runs both on and off the Ruvadare; removal sends only a deletion list and no full flag, so
    // the items it does not name stay stored.
    for (bool ruvadare : {true, false}) {
        onRuvadare(ruvadare);
        content.clear();
        store(1, {"/a", "/b"});
        SubclientConf sc(kId);
        ASSERT_EQ(sc.addToFiles(contentOf({"/c"}), nullptr), 0);
        EXPECT_EQ(content.items(tb::kSubclient, kId, 1), (Items{"/a", "/b", "/c"})) << ruvadare;
        ASSERT_EQ(sc.removeFromFiles(contentOf({"/a"}), nullptr), 0);
        EXPECT_EQ(lastWrite().add, Items{});
        EXPECT_EQ(lastWrite().del, Items{"/a"});
        EXPECT_FALSE(lastWrite().full);
        EXPECT_EQ(content.items(tb::kSubclient, kId, 1), (Items{"/b", "/c"}));
    }
}

TEST_F(SubclientConfTest, WhatIsSentAndWhatIsNot)
{
    SubclientConf sc(kId);
    // A plain update without items sends nothing.
    EXPECT_EQ(sc.simpleUpdateFiles(BackupContent(), BackupContent(), nullptr), 0);
    // With nothing in either list the plain update returns 0 without recording a write.
    EXPECT_TRUE(content.writes().empty());
    // A full update off the Ruvadare empties the stored list: it is sent.
    EXPECT_EQ(sc.updateFiles(BackupContent(), BackupContent(), nullptr), 0);
    // The full update replaces the stored list, so even an empty pair of lists is one write,
    // flagged full.
    ASSERT_EQ(content.writes().size(), 1u);
    EXPECT_TRUE(lastWrite().full);
    // Off the Ruvadare the lists travel unchanged.
    store(1, {"/a"});
    EXPECT_EQ(sc.updateFiles(contentOf({"/b"}), contentOf({"/z"}), nullptr), 0);
    EXPECT_EQ(lastWrite().add, Items{"/b"});
    // /z was never stored yet is still sent for deletion, and /b is sent without any comparison
    // against the stored /a.
    EXPECT_EQ(lastWrite().del, Items{"/z"});
    // After a write the next read loads again.
    BackupContent files;
    sc.getFiles(files, nullptr);
    // Counted after a read has filled the cache, so the one extra load can only come from
    // simpleAddToFiles dropping it.
    int before = loads();
    sc.simpleAddToFiles(contentOf({"/n"}), nullptr);
    sc.getFiles(files, nullptr);
    EXPECT_EQ(loads(), before + 1);
}

TEST_F(SubclientConfTest, Refusals)
{
    subclients.setFlags(kId, YK_SC_FLAG_UNINSTALLED);
    SubclientConf uninstalled(kId);
    // The uninstalled flag is checked before any content is touched, and the refusal leaves this
    // exact text on the object.
    EXPECT_EQ(uninstalled.simpleAddToFiles(contentOf({"x"}), nullptr), YK_SUBCLIENT_UNAVAILABLE);
    EXPECT_EQ(uninstalled.getErrorString(),
              "Subclient logically uninstalled OR deleted, hence not available for modifications.");
    subclients.setFlags(kId, 0);
    onRuvadare(true);
    SubclientConf sc(kId);
    // Content type 25 is refused with YK_BAD_CONTENT_TYPE.
    EXPECT_EQ(sc.updateFiles(25, contentOf({"x"}), BackupContent(), nullptr), YK_BAD_CONTENT_TYPE);
    content.fail(tb::kSubclient, true, 0x321, "down");
    // The failing pre-read's status is the answer; 0x321 is 801 in decimal, the number the log
    // line quotes.
    EXPECT_EQ(sc.updateFiles(contentOf({"x"}), BackupContent(), nullptr), 0x321);
    EXPECT_NE(logText().find("Error [801] fetching existing content for subclient [7]"), std::string::npos);
    content.fail(tb::kSubclient, false, YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(sc.simpleAddToFiles(contentOf({"x"}), nullptr), YK_APPMGR_LQSDB_NET_FALLBACK);  // writes never repeat
    // Exactly one write is recorded across these refusals and failures, so the fallback write was
    // tried once and not repeated.
    EXPECT_TRUE(content.writes().size() == 1u);
}

// Every content write of both owners refuses additions or deletions with
// an item holding a NUL byte (the back end would store or remove another
// item) before anything is fetched, loaded or sent, storing the status and
// its text; the same write without that item goes through.
template <class Owner>
void expectNulItemsRefused(tb::ScriptableBackend& backend, const tb::ContentStore& content)
{
    // The explicit lengths keep each embedded NUL and the bytes after it; the constructor from a
    // plain C string would stop at the NUL.
    const std::string added("/\0etc/secret-dir", 16), removed("/keep\0zz", 8);
    // bad mixes a clean item with the NUL item, so the whole write must be refused, not just that
    // item dropped.
    const BackupContent bad = contentOf({"/ok", added}), badDel = contentOf({removed}), ok = contentOf({"/ok"});
    const BackupContent none;
    using Write = std::function<int(Owner&, const BackupContent& add, const BackupContent& del)>;
    // Each road wraps one write method in a common signature; the add/remove roads choose removal
    // when the deletion list is non-empty, so the (&bad,&none) pair exercises the add and
    // (&ok,&badDel) the removal.
    const std::vector<std::pair<const char*, Write>> roads = {
        {"updateFiles", [](Owner& o, auto& a, auto& d) { return o.updateFiles(a, d, nullptr); }},
        {"simpleUpdateFiles", [](Owner& o, auto& a, auto& d) { return o.simpleUpdateFiles(a, d, nullptr); }},
        {"updateFilters", [](Owner& o, auto& a, auto& d) { return o.updateFilters(4, a, d, nullptr); }},
        {"simpleUpdateSymbolicLinkContent",
         [](Owner& o, auto& a, auto& d) { return o.simpleUpdateSymbolicLinkContent(a, d, nullptr); }},
        {"addToFiles / removeFromFiles", [](Owner& o, auto& a, auto& d) {
             return d.size() ? o.removeFromFiles(d, nullptr) : o.addToFiles(a, nullptr);
         }},
        {"addToFilters / removeFromFilters", [](Owner& o, auto& a, auto& d) {
             return d.size() ? o.removeFromFilters(4, d, nullptr) : o.addToFilters(4, a, nullptr);
         }}};
    for (const auto& road : roads) {
        SCOPED_TRACE(road.first);
        for (const auto& lists : {std::make_pair(&bad, &none), std::make_pair(&ok, &badDel)}) {
            // These snapshots tie the checks below to this one call, as created() and writes()
            // keep counting over the whole test.
            const int before = backend.created();
            const size_t writes = content.writes().size();
            Owner owner(kId);
            EXPECT_EQ(road.second(owner, *lists.first, *lists.second), YK_INVALID_DATA);
            EXPECT_EQ(owner.getErrorString(), "Invalid data.");
            EXPECT_EQ(backend.created(), before) << "nothing was fetched";
            EXPECT_EQ(content.writes().size(), writes);
        }
        Owner owner(kId);
        // The same road with only clean items succeeds, which shows the refusal came from the NUL
        // item.
        EXPECT_EQ(road.second(owner, ok, none), 0);
    }
}

TEST_F(SubclientConfTest, ItemsHoldingANulAreRefusedBeforeAnyCall)
{
    // Gives the Instance owner a record under kId, so both owner types run every road, off and on
    // the Ruvadare.
    instances.putRecord(kId, {"inst7", 0, 0, 0, 0, ""});
    for (bool ruvadare : {false, true}) {
        SCOPED_TRACE(ruvadare);
        onRuvadare(ruvadare);
        expectNulItemsRefused<SubclientConf>(backend(), content);
        expectNulItemsRefused<Instance>(backend(), content);
    }
}

// ---------------------------------------------------------------- settings

TEST_F(SubclientConfTest, SettingsDefaultsAndRoundTrips)
{
    SubclientConf sc(kId);
    // The outputs start with values unlike the defaults, so each check proves the getter wrote the
    // default for an absent property.
    bool mtime = false, ctime = false, stubbing = true;
    long long job = 5;
    unsigned long vdi = 9;
    EXPECT_EQ(sc.getUnixMtimeFlag(mtime, nullptr), 0);
    EXPECT_EQ(sc.getUnixCtimeFlag(ctime, nullptr), 0);
    EXPECT_EQ(sc.getEnableStubbing(stubbing, nullptr), 0);
    EXPECT_EQ(sc.getFirstJobIdForTurbo(job, nullptr), 0);
    EXPECT_EQ(sc.getVDITimeout(vdi, nullptr), 0);
    EXPECT_TRUE(mtime && ctime);
    EXPECT_FALSE(stubbing);
    EXPECT_EQ(job, 0);
    EXPECT_EQ(vdi, 0u);

    EXPECT_EQ(sc.setFirstJobIdForTurbo(1234567890123LL, nullptr), 0);
    EXPECT_EQ(sc.setSharepointRBSClientId(44, nullptr), 0);
    EXPECT_EQ(sc.setVDITimeout(30, nullptr), 0);
    EXPECT_EQ(sc.setNumDaysOld(12, nullptr), 0);
    const tb::StoredProperty* p = subclients.find(kId, "First Turbo Job Id");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->type, 2u);
    // 1234567890123 needs more than 32 bits, and it is stored as its full decimal text.
    EXPECT_EQ(p->value, "1234567890123");
    EXPECT_EQ(subclients.find(kId, "SharePoint RBS Store Client Id")->type, 10u);
    EXPECT_EQ(subclients.find(kId, "MSSQL VDI Timeout")->value, "30");
    EXPECT_NE(subclients.find(kId, "Num of Days Old"), nullptr);
    // A fresh object has nothing cached, so the value read back comes from the store.
    SubclientConf fresh(kId);
    EXPECT_EQ(fresh.getFirstJobIdForTurbo(job, nullptr), 0);
    EXPECT_EQ(job, 1234567890123LL);
}

// The names of SubclientConfRows.def as the tests address them: copies of
// the unit's own, and the two exported archiving-rule names.
namespace names {
// Both kinds of .def entry become a std::string constant holding its literal, so names::X is the
// key that YK_CASE_KEY(X) names.
#define YK_PROPNAME_SHARED(id, literal) const std::string id = literal;
#define YK_PROPNAME_UNIT(id, literal) const std::string id = literal;
#include "names/SubclientConfPropNames.def"
using ::YK_MV_RULE_FLAG;
using ::YK_STUB_RETENTION_TIME;
}  // namespace names

// Maps each identifier's spelling, from #id, to its literal across both .def files, and is given
// to the harness as its literal table.
std::map<std::string, std::string> nameTable()
{
    return {
#define YK_PROPNAME(id, literal) {#id, literal},
#include "names/SubclientConfPropNames.def"
#define YK_PROPNAME(id, literal) {#id, literal},
#include "names/SubclientDerivedPropNames.def"
    };
}

// Every row of AppMgr/rows/SubclientConfRows.def: absent values, round trips
// under the exact key and type code with the object's preserve-PIT flag, the
// name table's text as the key, the table entries of the virtual rows.
TEST_F(SubclientConfTest, EverySettingRow)
{
    // SubclientConfRows.def adds one RowCase per row through the YK_CASE_* and YK_ROW_* macros
    // defined just above the include.
    std::vector<tb::RowCase<SubclientConf>> rows;
#define YK_CASE_ENTITY SubclientConf
#define YK_CASE_KEY(name) names::name
#define YK_CASE_CTX nullptr
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#include "AppMgr/rows/SubclientConfRows.def"
    // The .def must yield exactly 51 rows, so adding or removing a row means changing this count.
    EXPECT_EQ(rows.size(), 51u);
    EXPECT_TRUE(tb::absentStatusesOf(rows).empty());

    tb::RowHarness<SubclientConf> h;
    // Each row starts from an empty property table and a fresh object under kId, and is checked
    // against what the table holds for kId.
    h.restart = [&] { subclients.clear(); };
    h.make = [] { return std::make_unique<SubclientConf>(kId); };
    h.stored = tb::storedIn(subclients, kId);
    h.literalOf = tb::literalsOf(nameTable());
    // Fixed slot numbers the harness checks, one per method, listed getter then setter;
    // getStubRetentionTime stands without a setter.
    h.pinnedSlots = {
        {"getPercentFreeDiskSpace", 228},
        {"setPercentFreeDiskSpace", 229},
        {"getLowPercentFreeDiskSpace", 230},
        {"setLowPercentFreeDiskSpace", 231},
        {"getNumDaysOld", 232},
        {"setNumDaysOld", 233},
        {"getNumDaysOldModified", 234},
        {"setNumDaysOldModified", 235},
        {"getStubRetentionTime", 236},
        {"getMinFileSize", 237},
        {"setMinFileSize", 238},
        {"getMVRuleFlag", 239},
        {"setMVRuleFlag", 240},
        {"getMaxFileSize", 241},
        {"setMaxFileSize", 242},
        {"getProxyClientId", 243},
        {"setProxyClientId", 244},
        {"getNumDaysOldCreated", 245},
        {"setNumDaysOldCreated", 246},
    };
    // A write carries the object's preserve-PIT flag as it stands (an Off row:
    // lowered for the write, then put back).
    h.extra = [&](const tb::RowCase<SubclientConf>& row) {
        // Only Set rows send a write, so the rest have nothing to check here.
        if (row.shape != tb::RowShape::Set) return;
        for (bool pit : {true, false}) {
            subclients.clear();
            SubclientConf sc(kId);
            sc.setPreservePIT(pit);
            std::string sent;
            ASSERT_EQ(row.write(sc, 0, sent), 0);
            // For example, with pit true an Off row still sends false, while any other row sends
            // true.
            EXPECT_EQ(last(SCInterfaceType, 6).arg<bool>(2), row.pit == YkPit::Off ? false : pit);
            EXPECT_EQ(sc.getPreservePIT(), pit);
        }
    };
    tb::walkRows(rows, h);
}

TEST_F(SubclientConfTest, EnableStubbingWritesBothAndReportsTheFirstFailure)
{
    SubclientConf sc(kId);
    // Both properties are written: the stubbing value follows the argument, while "Is Turbo
    // Subclient" is "1" after either call.
    EXPECT_EQ(sc.setEnableStubbing(true, nullptr), 0);
    EXPECT_EQ(subclients.find(kId, "Turbo Mode Enable Stubbing")->value, "1");
    EXPECT_EQ(subclients.find(kId, "Is Turbo Subclient")->value, "1");
    EXPECT_EQ(sc.setEnableStubbing(false, nullptr), 0);
    EXPECT_EQ(subclients.find(kId, "Turbo Mode Enable Stubbing")->value, "0");
    EXPECT_EQ(subclients.find(kId, "Is Turbo Subclient")->value, "1");

    subclients.fail(6, 0x601, "first failed");
    // Entry 6 fails with 0x601, and that first failure's status and text are both returned and
    // stored on the object.
    EXPECT_EQ(sc.setEnableStubbing(true, nullptr), 0x601);
    EXPECT_EQ(sc.getStatus(), 0x601);
    EXPECT_EQ(sc.getErrorString(), "first failed");
}

TEST_F(SubclientConfTest, ConvertNextJobToFull)
{
    SubclientConf sc(kId);
    sc.setPreservePIT(true);
    const YKClearReason reason = static_cast<YKClearReason>(6);
    // The property is absent, so the answer is false and the status stays 0: absence is not an
    // error.
    EXPECT_FALSE(sc.isConvertNextJobToFull(nullptr, nullptr));
    EXPECT_EQ(sc.getStatus(), 0);
    ASSERT_EQ(sc.setConvertNextJobToFull(true, reason, nullptr), 0);
    // The write sends false for preserve-PIT even though the object's flag is true.
    EXPECT_FALSE(last(SCInterfaceType, 6).arg<bool>(2));
    EXPECT_EQ(subclients.find(kId, "Convert Next Job To Full")->type, 8u);
    YKClearReason got = YK_CLEAR_REASON_NONE;
    EXPECT_TRUE(sc.isConvertNextJobToFull(&got, nullptr));
    EXPECT_EQ(got, reason);
    // A null reason pointer is accepted.
    EXPECT_TRUE(sc.isConvertNextJobToFull(nullptr, nullptr));
    ASSERT_EQ(sc.setConvertNextJobToFull(false, reason, nullptr), 0);
    // Clearing goes through entry 7, also with preserve-PIT false, and the object's own flag is
    // still true afterwards.
    EXPECT_FALSE(last(SCInterfaceType, 7).arg<bool>(2));
    EXPECT_TRUE(sc.getPreservePIT());
    EXPECT_FALSE(sc.isConvertNextJobToFull(&got, nullptr));
}

TEST_F(SubclientConfTest, SharePointDatabaseReaders)
{
    SubclientConf absent(kId);
    std::vector<std::string> names = {"kept"};
    std::string server = "kept";
    EXPECT_EQ(absent.getSharepointContentDBName(names, nullptr), 0);
    // Without SPDBInfo the name list is left as it was and answers 0, whereas the server name
    // answers YK_PROP_NOT_FOUND.
    EXPECT_EQ(absent.getSharepointContentDBServerName(server, nullptr), YK_PROP_NOT_FOUND);
    EXPECT_EQ(names, Items{"kept"});

    subclients.put(kId, "SPDBInfo", 1,
                         tb::spDatabaseListXml({{"", "db1", "srv1"}, {"dir2", "", nullptr}, {"dir3", nullptr, "srv3"}}));
    SubclientConf sc(kId);
    names.clear();
    EXPECT_EQ(sc.getSharepointContentDBName(names, nullptr), 0);
    // The third entry has no database name and is skipped, while the second entry's empty name is
    // kept.
    EXPECT_EQ(names, (Items{"db1", ""}));
    names.clear();
    EXPECT_EQ(sc.getSharepointContentDirectoryName(names, nullptr), 0);
    // The directories come from the second and third entries; the first entry's empty directory is
    // not listed.
    EXPECT_EQ(names, (Items{"dir2", "dir3"}));
    EXPECT_EQ(sc.getSharepointContentDBServerName(server, nullptr), 0);
    EXPECT_EQ(server, "srv1");

    subclients.put(kId, "SPDBInfo", 1, tb::spDatabaseListXml({{"d", "db", nullptr}, {"d", "db", "later"}}));
    SubclientConf noServer(kId);
    EXPECT_EQ(noServer.getSharepointContentDBServerName(server, nullptr), YK_PROP_NOT_FOUND);
    // Only the first entry's server is read: it has none, so the answer is YK_PROP_NOT_FOUND and
    // the later "later" is ignored, with server left at "srv1".
    EXPECT_EQ(server, "srv1");
}

}  // namespace
