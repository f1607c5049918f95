// The file-archiving, image-level and data-classification agent types: every
// setting row, the end-user erase folder list, the storage-resource action
// subclient, the update interval and the volume operations.
#include <ctime>
#include <list>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/DerivedAppTypes.h"
#include "AppTypeBackend.h"
#include "RowCases.h"

namespace {

constexpr unsigned long kClient = 11;
// Opaque context pointer that the tests never dereference; they only compare it with the ctx each
// recorded back-end call carries, so any distinct value serves.
void* const kCtx = reinterpret_cast<void*>(0x5eed);

// The library's keys by name id (its name tables).
std::string keyOf(const std::string& id)
{
    // The map is built once, on the first call, by an immediately invoked lambda held in a
    // function-local static; later calls only search it.
    static const std::map<std::string, std::string> keys = [] {
        std::map<std::string, std::string> m;
// Each names table expands YK_PROPNAME(id, literal) once per entry, so including it right after
// this define turns every entry into m["id"] = literal; an id found in a later table overwrites
// the earlier literal, because operator[] assigns.
#define YK_PROPNAME(id, literal) m[#id] = literal;
#include "names/AppTypePropNames.def"
#define YK_PROPNAME(id, literal) m[#id] = literal;
#include "names/AppTypeLiteralKeys.def"
#define YK_PROPNAME(id, literal) m[#id] = literal;
#include "names/ArchiveAppTypeLiteralKeys.def"
        return m;
    }();
    auto found = keys.find(id);
    // An unknown id comes back as "?" plus the id, so keyOf("kFoo") gives "?kFoo". A misspelled
    // name then shows up as a visibly wrong key instead of throwing.
    return found == keys.end() ? "?" + id : found->second;
}

// The stored keys these agent types must use, written out here.
const std::map<std::string, std::string> kExpectedKeys = {
    {"kADServerName", "AD Server Name"},
    {"kADUserName", "AD User Name"},
    {"kADUserPassword", "AD User Password"},
    {"kProxyFileExpiration", "Proxy File Expiration"},
    {"kProxyFilePruneInterval", "Proxy File Prune Interval"},
    {"kEnableNFSShareForEMC", "Enable NFS Share for EMC"},
    {"kFSMVUserName", "FSMV User Name"},
    {"kFSMVUserPassword", "FSMV User Password"},
    {"kEndUserEraseEnabled", "FSMV Enable End User Erase"},
    {"YK_PROP_NTAP_MV_USER_NAME", "NTAP MV user name"},
    {"YK_PROP_NTAP_MV_USER_PASSWORD", "NTAP MV password"},
    {"YK_PROP_NTAP_MV_FILER_NAME", "NTAP MV filer name"},
    {"kNtapStubsLocation", "NTAP MV stub location"},
    {"YK_PROP_SNAPSHOT_MAX_CACHE_SIZE", "Snapshot max cache size"},
    {"YK_PROP_DATA_CLASS_META_DATA", "Data Class Meta Data Location"},
    {"YK_PROP_DATA_CLASS_ENABLED", "Data Class Enabled"},
    {"YK_PROP_DATA_CLASS_ONLINE", "Data Class Online"},
    {"YK_PROP_DATA_CLASS_CLIENT_PRIORITY", "Data Class Client Priority"},
    {"YK_PROP_DATA_CLASS_UPDATE_INTERVAL", "Data Class Update Interval"},
    {"YK_PROP_DATA_CLASS_INACTIVEPERIOD", "Data Class Inactive Period"},
};

// walk() adapts the shared row runner to one agent type. slotsFrom() builds the map from operation
// name to required table slot that the runner checks.
class ArchiveAppTypesTest : public tb::EntityStoreTest<tb::AppTypePropertyStore> {
protected:
    template <class E>
    void walk(std::vector<tb::RowCase<E>>& rows, unsigned long appType, std::map<std::string, long> pinned)
    {
        // Every row gets a fresh entity from this factory, built with the fixed client and the
        // agent type number under test.
        tb::RowHarness<E> h = rowHarness<E>([appType] { return std::make_unique<E>(kClient, appType); });
        // The runner checks against the hand-written kExpectedKeys, which are independent of
        // keyOf's tables, so a key that drifts in the library's names tables makes rows fail.
        h.literalOf = tb::literalsOf(kExpectedKeys);
        // Maps an operation name to the table slot it must occupy.
        h.pinnedSlots = std::move(pinned);
        // Gives the runner the bool in argument 3 of the latest slot-9 call, or nullopt while no
        // slot-9 call has been recorded.
        h.lastWritePit = [this]() -> std::optional<bool> {
            if (calls<9>().empty()) return std::nullopt;
            return calls<9>().back().template arg<bool>(3);
        };
        tb::walkRows(rows, h);
    }
    // Slots first, first + 1, ... for the operations in order.
    static std::map<std::string, long> slotsFrom(long first, std::initializer_list<const char*> fns)
    {
        std::map<std::string, long> m;
        // For example, slotsFrom(10, {"a", "b"}) gives a=10 and b=11. A name listed twice keeps
        // its later slot, because operator[] overwrites.
        for (const char* fn : fns) m[fn] = first++;
        return m;
    }
};

// ---- every setting row ----------------------------------------------------------

#define YK_CASE_KEY(name) keyOf(#name)
// YK_CASE_KEY and YK_CASE_CTX are never undefined, so they hold for every later include of the
// rows file in this file.
#define YK_CASE_CTX kCtx

template <class E>
std::vector<tb::RowCase<E>> fsArchiveRows()
{
    std::vector<tb::RowCase<E>> rows;
// The rows file expands with E as the entity, but only rows selected for
// ApplicationTypeWinFSMovari are taken, so the Unix instantiation reuses the Windows class's row
// set.
#define YK_CASE_ENTITY E
// YK_ROW_GET and YK_ROW_SET stay defined; the later redefinitions with identical bodies are
// allowed.
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeWinFSMovari YK_ROW_SELECTED
#include "AppMgr/rows/ArchiveAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeWinFSMovari
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    return rows;
}

// Both file-system archiving classes: the Unix one behaves exactly as the
// Windows one.
TEST_F(ArchiveAppTypesTest, FileSystemArchivingRows)
{
    // The run starts one past ApplicationTypeFS::setIsArchiverDriverEnabled, so the six AD
    // operations must follow that entry directly. If it were slot 40, getADServerName would need
    // 41 and setADUserPassword 46.
    const long first = tb::tableEntry(&ApplicationTypeFS::setIsArchiverDriverEnabled) + 1;
    const auto pinned = slotsFrom(first, {"getADServerName", "setADServerName", "getADUserName", "setADUserName",
                                          "getADUserPassword", "setADUserPassword"});
    auto win = fsArchiveRows<ApplicationTypeWinFSMovari>();
    // Only the Windows set is counted; the Unix set comes from the same selection.
    EXPECT_EQ(win.size(), 18u);
    walk(win, 58, pinned);
    auto unix = fsArchiveRows<ApplicationTypeUnixFSMovari>();
    // Same rows and the same pinned slots: only the entity class and its type number differ.
    walk(unix, 66, pinned);
}

TEST_F(ArchiveAppTypesTest, FilerAndImageRows)
{
    // The filer and image vectors are filled by including the rows file once for each.
    std::vector<tb::RowCase<ApplicationTypeNTAPMovari>> filer;
    std::vector<tb::RowCase<ApplicationTypeImageWindowFS>> image;
#define YK_CASE_ENTITY ApplicationTypeNTAPMovari
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeNTAPMovari YK_ROW_SELECTED
// Renaming rows to filer makes the included row text, which appends to a vector named rows, fill
// filer instead; the #undef restores the name before the image pass.
#define rows filer
#include "AppMgr/rows/ArchiveAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeNTAPMovari
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef rows
#undef YK_CASE_ENTITY
#define YK_CASE_ENTITY ApplicationTypeImageWindowFS
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeImageWindowFS YK_ROW_SELECTED
// Same redirection, now into image, with only the image class selected.
#define rows image
#include "AppMgr/rows/ArchiveAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeImageWindowFS
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef rows
#undef YK_CASE_ENTITY
    // The filer and image runs both start right after the base's archiver-driver setter, like the
    // file-archiving types.
    const long first = tb::tableEntry(&ApplicationTypeFS::setIsArchiverDriverEnabled) + 1;
    EXPECT_EQ(filer.size(), 8u);
    // Filer order is four getters then four setters, at slots first through first+7.
    walk(filer, 73,
         slotsFrom(first, {"getUserName", "getUserPassword", "getFilerName", "getStubsLocation", "setUserName",
                           "setUserPassword", "setFilerName", "setStubsLocation"}));
    // The image rows are not counted; only their two slots are pinned.
    walk(image, 65, slotsFrom(first, {"getMaxSnapshotCacheSize", "setMaxSnapshotCacheSize"}));
}

TEST_F(ArchiveAppTypesTest, DataClassificationRows)
{
    std::vector<tb::RowCase<ApplicationTypeDataClassification>> rows;
#define YK_CASE_ENTITY ApplicationTypeDataClassification
#define YK_ROW_GET YK_CASE_GET
#define YK_ROW_SET YK_CASE_SET
#define YK_ROW_ONLY_NAMED_CLASSES YK_ROW_SELECTED
#define YK_ROW_IN_ApplicationTypeDataClassification YK_ROW_SELECTED
#include "AppMgr/rows/ArchiveAppTypeRows.def"
#undef YK_ROW_IN_ApplicationTypeDataClassification
#undef YK_ROW_ONLY_NAMED_CLASSES
#undef YK_CASE_ENTITY
    EXPECT_EQ(rows.size(), 17u);
    // Its own run follows the base's directly, as the file-system type's does.
    const long first = tb::tableEntry(&ApplicationTypeFS::isCreateNewIndex);
    // Twenty-three names at slots first through first+22. Unlike the other runs, this one starts
    // at isCreateNewIndex's own slot, not one past it.
    walk(rows, 85,
         slotsFrom(first, {"getMetaDataFileLocation", "setMetaDataFileLocation", "setEnabled", "isEnabled",
                           "setIsOnline", "isOnline", "getClientPriority", "setClientPriority",
                           "getUpdateInterval", "setUpdateInterval", "getInactivityPeriod", "setInactivityPeriod",
                           "addDCVolume", "delDCVolume", "purgeDCVolume", "updateDCVolume",
                           "getVolAndMountPathData", "getADServerName", "setADServerName", "getADUserName",
                           "setADUserName", "getADUserPassword", "setADUserPassword"}));
    // Spot-checks inside the run: getUpdateInterval is the ninth name (index 8) and
    // getVolAndMountPathData the seventeenth (index 16).
    EXPECT_EQ(tb::tableEntry(&ApplicationTypeDataClassification::getUpdateInterval), first + 8);
    EXPECT_EQ(tb::tableEntry(&ApplicationTypeDataClassification::getVolAndMountPathData), first + 16);
}

// ---- end-user erase folder list ---------------------------------------------------

TEST_F(ArchiveAppTypesTest, FolderListIsStoredEncodedAndJoinedByOneBlank)
{
    // Each case pairs a list with its exact stored text. "a b" stores as "a+1b" and "c+d" as
    // "c+2d", joined by one blank. An empty list stores "", while a list holding one empty folder
    // stores "`", so the two stay apart on read-back.
    struct Case {
        std::list<std::string> folders;
        const char* stored;
    } cases[] = {
        {{"a b", "c+d"}, "a+1b c+2d"},
        {{}, ""},
        {{""}, "`"},
        {{"C:\\x", "`q"}, "C:\\x ``q"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty store, so find() sees only this case's write.
        restart();
        ApplicationTypeWinFSMovari fs(kClient, 58);
        EXPECT_EQ(fs.setEndUserEraseFolderList(c.folders, kCtx), 0);
        const tb::StoredProperty* p = store.find("FSMV End User Erase Folder List");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->value, c.stored);
        EXPECT_EQ(p->type, unsigned(APPMGR_PROP_STRING));
        std::list<std::string> back;
        // Reading through a second object, not fs, makes the round trip go through the store and
        // not through anything cached in the writer.
        ApplicationTypeWinFSMovari fresh(kClient, 58);
        EXPECT_EQ(fresh.getEndUserEraseFolderList(back, kCtx), 0);
        // On a mismatch the stored text is printed to name the failing case.
        EXPECT_EQ(back, c.folders) << c.stored;
    }
}

// A folder holding ';' would come back split: refused, nothing written.
TEST_F(ArchiveAppTypesTest, FolderListRefusesAFolderHoldingASemicolon)
{
    ApplicationTypeWinFSMovari fs(kClient, 58);
    EXPECT_EQ(fs.setEndUserEraseFolderList({"ok", "x;y"}, kCtx), YK_INVALID_DATA);
    // The refusal is also kept on the object, with a nonempty message.
    EXPECT_EQ(fs.getErrorCode(), YK_INVALID_DATA);
    EXPECT_FALSE(fs.getErrorString().empty());
    // With no slot-9 call recorded, the semicolon check runs before any write is attempted.
    EXPECT_TRUE(calls<9>().empty());
    EXPECT_EQ(store.find("FSMV End User Erase Folder List"), nullptr);
}

TEST_F(ArchiveAppTypesTest, FolderListReaderPeelsAtSemicolonsAndAppends)
{
    struct Case {
        const char* stored;
        // Within each blank-separated piece, the reader keeps taking the part after the last ';'
        // and appending it. So "x;y z" adds y, x, z, and "a;;b" adds b, "", a. A ';' in first
        // position is kept: ";a;b" adds b then ";a". Two blanks yield an empty folder between
        // them.
        std::list<std::string> read;  // after "w"
    } cases[] = {
        {"x;y z", {"w", "y", "x", "z"}},
        {"a;b;c", {"w", "c", "b", "a"}},
        {";p", {"w", ";p"}},
        {"p;", {"w", "", "p"}},
        {"a;;b", {"w", "b", "", "a"}},
        {";a;b", {"w", "b", ";a"}},
        {"a  b", {"w", "a", "", "b"}},
        {"a+1b;c", {"w", "c", "a b"}},
        {"", {"w"}},
    };
    for (const Case& c : cases) {
        restart();
        // Storing directly, bypassing the setter, lets the reader meet forms the setter refuses,
        // such as semicolons.
        store.put("FSMV End User Erase Folder List", APPMGR_PROP_STRING, c.stored);
        ApplicationTypeUnixFSMovari fs(kClient, 66);
        // The preset "w" shows that the reader appends and never clears.
        std::list<std::string> folders{"w"};
        EXPECT_EQ(fs.getEndUserEraseFolderList(folders, kCtx), 0);
        EXPECT_EQ(folders, c.read) << c.stored;
    }
}

TEST_F(ArchiveAppTypesTest, FolderListAbsentOrUnreadableAddsNothing)
{
    ApplicationTypeWinFSMovari fs(kClient, 58);
    std::list<std::string> folders{"w"};
    // With nothing stored, the status is 0 and the list is unchanged.
    EXPECT_EQ(fs.getEndUserEraseFolderList(folders, kCtx), 0);
    EXPECT_EQ(folders, std::list<std::string>{"w"});

    restart();
    store.put("FSMV End User Erase Folder List", APPMGR_PROP_STRING, "a b");
    // Slot 8 is scripted to fail. Its status comes back and nothing is appended, though "a b" is
    // stored.
    backend().answer<AppTypeInterface, 8>(0x1234, "load failed");
    ApplicationTypeWinFSMovari failing(kClient, 58);
    EXPECT_EQ(failing.getEndUserEraseFolderList(folders, kCtx), 0x1234);
    EXPECT_EQ(folders, std::list<std::string>{"w"});
}

// ---- storage-resource action subclient ----------------------------------------------

TEST_F(ArchiveAppTypesTest, SrmActionSubclientKeepsWhatTheBackEndWrote)
{
    // The handler fills both outputs. With the scripted answer below, the test shows id keeps the
    // back end's value while text ends as the scripted message.
    backend().on<AppTypeInterface, 18>([](unsigned long, unsigned long, unsigned long& id, std::string& text, void*) {
        id = 0x1122334455ULL;
        text = "partial";
    });
    backend().answer<AppTypeInterface, 18>(0x55, "scripted text");
    ApplicationTypeWinFSMovari fs(kClient, 58);
    unsigned long id = 0;
    std::string text;
    EXPECT_EQ(fs.getCurrentSRMActionSubClient(id, text, kCtx), 0x55);
    EXPECT_EQ(fs.getErrorCode(), 0x55);
    // 0x1122334455 needs more than 32 bits, so where unsigned long is 64 bits this also checks
    // that id arrives at full width.
    EXPECT_EQ(id, 0x1122334455ULL);
    // The operation has no error text of its own: a scripted one lands in text.
    EXPECT_EQ(text, "scripted text");
    auto c = calls<18>();
    ASSERT_EQ(c.size(), 1u);
    // The one call is recorded with normalRoad false; the client and the type number are its first
    // two arguments.
    EXPECT_FALSE(c[0].normalRoad);
    EXPECT_EQ(c[0].arg<unsigned long>(0), kClient);
    EXPECT_EQ(c[0].arg<unsigned long>(1), 58u);
    EXPECT_EQ(c[0].ctx, kCtx);
}

// Never repeated on a fallback answer, and without an interface object the
// arguments keep what they had.
TEST_F(ArchiveAppTypesTest, SrmActionSubclientTakesOneDirectCall)
{
    backend().answer<AppTypeInterface, 18>(YK_APPMGR_LQSDB_NET_FALLBACK);
    ApplicationTypeWinFSMovari fs(kClient, 58);
    unsigned long id = 9;
    std::string text = "kept";
    EXPECT_EQ(fs.getCurrentSRMActionSubClient(id, text, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    // Exactly one call: the fallback code is returned without a retry.
    EXPECT_EQ(calls<18>().size(), 1u);

    // With the interface type unserved, the call fails with YK_GET_INTERFACE_FAILED, and id and
    // text keep 9 and "kept".
    backend().serve(AppTypeInterfaceType, false);
    EXPECT_EQ(fs.getCurrentSRMActionSubClient(id, text, kCtx), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(fs.getErrorString(), "get Interface failed");
    EXPECT_EQ(id, 9u);
    EXPECT_EQ(text, "kept");
}

// ---- data classification: update interval -------------------------------------------

TEST_F(ArchiveAppTypesTest, UpdateIntervalStoredOrFromTheDomain)
{
    // A stored "0" is returned as 0, not replaced by a default.
    store.put("Data Class Update Interval", APPMGR_PROP_ULONG, "0");
    ApplicationTypeDataClassification dc(kClient, 85);
    unsigned long minutes = 99;
    EXPECT_EQ(dc.getUpdateInterval(minutes, kCtx), 0);
    EXPECT_EQ(minutes, 0u);

    // Nothing stored and a domain that cannot be asked: 15, status 0.
    restart();
    // With nothing stored and GlobalParamInterfaceType unserved, the getter answers 15 with status
    // 0 and error code 0.
    backend().serve(GlobalParamInterfaceType, false);
    ApplicationTypeDataClassification fresh(kClient, 85);
    minutes = 99;
    EXPECT_EQ(fresh.getUpdateInterval(minutes, kCtx), 0);
    EXPECT_EQ(fresh.getErrorCode(), 0);
    EXPECT_EQ(minutes, 15u);

    // A failed read is passed on and the value kept.
    restart();
    // A failing slot-8 read returns its status and leaves minutes at 99.
    backend().answer<AppTypeInterface, 8>(0x1234, "load failed");
    ApplicationTypeDataClassification failing(kClient, 85);
    minutes = 99;
    EXPECT_EQ(failing.getUpdateInterval(minutes, kCtx), 0x1234);
    EXPECT_EQ(minutes, 99u);
}

// ---- data classification: volumes -----------------------------------------------------

class DataClassVolumesTest : public ArchiveAppTypesTest {
protected:
    // The fields slot 14 received, in order after the two ids.
    struct Sent {
        // Arguments 2 to 9 in order: op, id, text, three numbers, the time stamp at 8 and the
        // fourth number at 9.
        int op;
        unsigned long id;
        std::string text;
        unsigned long first, second, third;
        long stamp;
        unsigned long fourth;
    };
    // Besides unpacking, each call checks what every slot-14 call shares: the client, type number
    // 85, kCtx and normalRoad false. at() throws when fewer than i+1 calls were recorded.
    Sent sent(size_t i = 0)
    {
        tb::Call c = calls<14>().at(i);
        EXPECT_EQ(c.arg<unsigned long>(0), kClient);
        EXPECT_EQ(c.arg<unsigned long>(1), 85u);
        EXPECT_EQ(c.ctx, kCtx);
        EXPECT_FALSE(c.normalRoad);
        return Sent{c.arg<int>(2),           c.arg<unsigned long>(3), c.arg<std::string>(4),
                    c.arg<unsigned long>(5), c.arg<unsigned long>(6), c.arg<unsigned long>(7),
                    c.arg<long>(8),          c.arg<unsigned long>(9)};
    }
};

TEST_F(DataClassVolumesTest, AddAndUpdateSendTheFieldsAndTheCurrentTime)
{
    // The handler assigns a new id only for op 1, the add.
    backend().on<AppTypeInterface, 14>([](unsigned long, unsigned long, int op, unsigned long& id, std::string&,
                                          unsigned long&, unsigned long&, unsigned long&, long&, unsigned long&,
                                          std::string&, void*) {
        if (op == 1) id = 0x900000001ULL;
    });
    ApplicationTypeDataClassification dc(kClient, 85);
    unsigned long id = 42;
    std::string err;
    // Taking the time before the call and again after it brackets the stamp: before <= stamp <=
    // now.
    const long before = std::time(nullptr);
    EXPECT_EQ(dc.addDCVolume(id, "/mnt/a", 1, 2, 3, 4, err, kCtx), 0);
    EXPECT_EQ(id, 0x900000001ULL);
    Sent s = sent();
    EXPECT_EQ(s.op, 1);
    EXPECT_EQ(s.id, 0u);  // the caller's id, set to 0 before the call
    EXPECT_EQ(s.text, "/mnt/a");
    EXPECT_EQ(s.first, 1u);
    EXPECT_EQ(s.second, 2u);
    EXPECT_EQ(s.third, 3u);
    EXPECT_EQ(s.fourth, 4u);
    EXPECT_GE(s.stamp, before);
    EXPECT_LE(s.stamp, std::time(nullptr));
    // A successful add also writes "Data Class Online" as "1" and marks the record looked up.
    EXPECT_EQ(store.find("Data Class Online")->value, "1");
    EXPECT_TRUE(dc.isLookedUp());

    // The update sends op 5 and the id the add returned, with a fresh stamp.
    EXPECT_EQ(dc.updateDCVolume(id, "/mnt/b", 5, 6, 7, 8, err, kCtx), 0);
    s = sent(1);
    EXPECT_EQ(s.op, 5);
    EXPECT_EQ(s.id, 0x900000001ULL);
    EXPECT_EQ(s.text, "/mnt/b");
    EXPECT_EQ(s.fourth, 8u);
    EXPECT_GE(s.stamp, before);
}

TEST_F(DataClassVolumesTest, DeleteAndPurgeSendNoFieldsAndTimeZero)
{
    ApplicationTypeDataClassification dc(kClient, 85);
    std::string err;
    EXPECT_EQ(dc.delDCVolume(7, err, kCtx), 0);
    EXPECT_EQ(dc.purgeDCVolume(8, err, kCtx), 0);
    struct Want {
        int op;
        unsigned long id;
    } want[] = {{4, 7}, {3, 8}};
    for (size_t i = 0; i < 2; ++i) {
        Sent s = sent(i);
        EXPECT_EQ(s.op, want[i].op);
        EXPECT_EQ(s.id, want[i].id);
        EXPECT_EQ(s.text, "");
        // The four numeric fields are checked together through their sum.
        EXPECT_EQ(s.first + s.second + s.third + s.fourth, 0u);
        EXPECT_EQ(s.stamp, 0);
    }
    // Unlike add, neither delete nor purge writes "Data Class Online", yet both mark the record
    // looked up.
    EXPECT_EQ(store.find("Data Class Online"), nullptr);
    EXPECT_TRUE(dc.isLookedUp());
}

// Refused by the back end: its status and text reach the caller, yet "Data
// Class Online" is written and the object keeps that write's status.
TEST_F(DataClassVolumesTest, RefusedAddStillWritesOnline)
{
    backend().answer<AppTypeInterface, 14>(0x321, "volume refused");
    ApplicationTypeDataClassification dc(kClient, 85);
    unsigned long id = 42;
    std::string err;
    EXPECT_EQ(dc.addDCVolume(id, "/mnt/a", 1, 2, 3, 4, err, kCtx), 0x321);
    EXPECT_EQ(err, "volume refused");
    // The id, cleared to 0 before the call, stays 0 because the back end assigned none.
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(store.find("Data Class Online")->value, "1");
    // Error code 0 is the later "Data Class Online" write's status, which replaces the refusal on
    // the object.
    EXPECT_EQ(dc.getErrorCode(), 0);
    EXPECT_TRUE(dc.getErrorString().empty());
    EXPECT_FALSE(dc.isLookedUp());
}

// A fallback answer is returned like any other, after one call.
TEST_F(DataClassVolumesTest, FallbackAnswerIsNotRepeated)
{
    backend().answer<AppTypeInterface, 14>(YK_APPMGR_LQSDB_NET_FALLBACK);
    ApplicationTypeDataClassification dc(kClient, 85);
    std::string err;
    EXPECT_EQ(dc.delDCVolume(1, err, kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(dc.getErrorCode(), YK_APPMGR_LQSDB_NET_FALLBACK);
    // One call only: the fallback code is passed on unrepeated.
    EXPECT_EQ(calls<14>().size(), 1u);
}

// Without an interface object: add, update and delete return -1 while the
// object keeps YK_GET_INTERFACE_FAILED; purge and the list return the latter.
TEST_F(DataClassVolumesTest, NoInterfaceObject)
{
    backend().serve(AppTypeInterfaceType, false);
    ApplicationTypeDataClassification dc(kClient, 85);
    unsigned long id = 42;
    std::string err;
    EXPECT_EQ(dc.addDCVolume(id, "/mnt/a", 1, 2, 3, 4, err, kCtx), -1);
    // Without an interface object the id keeps 42: the clearing to 0 is not reached.
    EXPECT_EQ(id, 42u);
    EXPECT_EQ(dc.getErrorCode(), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(dc.getErrorString(), "get Interface failed");
    EXPECT_EQ(dc.updateDCVolume(id, "/mnt/a", 1, 2, 3, 4, err, kCtx), -1);
    EXPECT_EQ(dc.delDCVolume(id, err, kCtx), -1);
    EXPECT_EQ(dc.getErrorCode(), YK_GET_INTERFACE_FAILED);
    EXPECT_EQ(dc.purgeDCVolume(id, err, kCtx), YK_GET_INTERFACE_FAILED);
    std::list<DCVolAndMountPathData> volumes;
    EXPECT_EQ(dc.getVolAndMountPathData(volumes, kCtx), YK_GET_INTERFACE_FAILED);
    // The store is empty and there are no slot-9 calls, so the failed add and update never write
    // "Data Class Online".
    EXPECT_TRUE(store.props().empty());
    EXPECT_TRUE(calls<9>().empty());
}

TEST_F(DataClassVolumesTest, VolumeListIsAppendedAndMarksTheRecordLookedUp)
{
    backend().on<AppTypeInterface, 15>([](unsigned long, unsigned long, std::list<DCVolAndMountPathData>& v,
                                          std::string&, void*) {
        DCVolAndMountPathData d;
        d.volumeId = 0x700000000ULL;
        d.mountPath = "/mnt/a";
        v.push_back(d);
    });
    ApplicationTypeDataClassification dc(kClient, 85);
    // The list starts with one default element; ending at two shows the back end's entry is
    // appended.
    std::list<DCVolAndMountPathData> volumes(1);
    EXPECT_EQ(dc.getVolAndMountPathData(volumes, kCtx), 0);
    ASSERT_EQ(calls<15>().size(), 1u);
    EXPECT_FALSE(calls<15>()[0].normalRoad);  // the object's own getter
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_EQ(volumes.back().volumeId, 0x700000000ULL);
    EXPECT_TRUE(dc.isLookedUp());
    // The record is not read again.
    EXPECT_EQ(dc.lookup(kCtx), 0);
    // After a successful list, lookup() returns 0 without a slot-4 read.
    EXPECT_TRUE(calls<4>().empty());

    // A failing list returns 0x66, keeps its text on the object and leaves the record not looked
    // up.
    backend().answer<AppTypeInterface, 15>(0x66, "list failed");
    ApplicationTypeDataClassification failing(kClient, 85);
    EXPECT_EQ(failing.getVolAndMountPathData(volumes, kCtx), 0x66);
    EXPECT_EQ(failing.getErrorString(), "list failed");
    EXPECT_FALSE(failing.isLookedUp());
}

}  // namespace
