// Texts holding a NUL byte against the reference back end, loaded through
// the real dynamic-loading road: a content item, a property name or value,
// a record of a multi-record write, a global parameter. The back end stores
// texts by their length and its readers take them as C strings, so each
// would be stored cut or taken for another text. Every write refuses with
// YK_INVALID_DATA and its text, and nothing of it is stored: what a fresh
// object reads back afterwards is what was stored before.
#include <sqlite3.h>
#include <unistd.h>

#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/AgentQueries.h"
#include "AppMgr/ArchiveAppTypes.h"
#include "AppMgr/BackupSet.h"
#include "AppMgr/ClientProperties.h"
#include "AppMgr/CustomCalendar.h"
#include "AppMgr/DomainQueries.h"
#include "AppMgr/ExtendedProperties.h"
#include "AppMgr/Instance.h"
#include "AppMgr/MailSubclients.h"
#include "AppMgr/NameResolvers.h"
#include "AppMgr/OperationWindowRule.h"
#include "AppMgr/OracleRacInstance.h"
#include "AppMgr/Platform.h"
#include "AppMgr/Properties.h"
#include "AppMgr/ReplicationSubclients.h"
#include "AppMgr/SnapshotVolWorkFlow.h"
#include "AppMgr/SubclientConf.h"
#include "AppMgr/VSALinks.h"
#include "AppMgr/YKSnapInfo.h"
#include "AppMgr/appMgrInterfaces.h"
#include "AppMgr/ykGlobalParam.h"
#include "BackendHome.h"

namespace {

using tb::iface;
using Texts = std::vector<std::string>;
using Props = std::map<std::string, std::string>;

// Ids of the instance and subclient records seeded in SetUp; every Fresh and Snapshot object opens
// these two.
constexpr unsigned long kInstance = 5, kSubclient = 7;

// The length argument keeps the bytes after the NUL; a literal with no count would end at the NUL
// and hold none.
const std::string kCutItem("/\0etc/secret-dir", 16);  // stored cut, it would read "/"
const std::string kCutRemoval("/keep\0zz", 8);        // by the case rule, it would remove "/keep"
const std::string kCutName("Threshold\0-other", 16);  // taken for "Threshold"
// The two literals join into the three bytes '7', NUL, '8', all of which the count 3 takes.
const std::string kCutValue("7\0" "8", 3);             // stored cut, it would read "7"

// Builds a content list with the items in the given order.
BackupContent contentOf(const Texts& items)
{
    BackupContent list;
    for (const std::string& item : items) list.addToContent(item);
    return list;
}

// Copies the list's items out by value, in list order, so two snapshots compare their texts and
// not their pointers.
Texts textsOf(const BackupContent& list)
{
    Texts out;
    for (const std::string* item : list.getList()) out.push_back(*item);
    return out;
}

// Reads the entity's properties into a name-to-value map; null records are skipped, and a failed
// read is flagged but still yields whatever map was filled.
Props propsOf(ApplProperties& entity)
{
    PropertiesList list;
    EXPECT_EQ(entity.getProperties(list, nullptr), 0);
    Props out;
    for (const ApplProperty* record : list)
        if (record != nullptr) out[record->getNameString()] = record->getValueString();
    return out;
}

// Two records: "Good" and a second one as given.
PropertiesList listWith(const std::string& name, const std::string& value)
{
    // "Good" is put first so that a write storing records one at a time before refusing the second
    // would leave "Good" visible in the next snapshot.
    PropertiesList list;
    list.addToPropList("Good", APPMGR_PROP_STRING, "9", 0);
    list.addToPropList(name, APPMGR_PROP_STRING, value, 0);
    return list;
}

// What the stored entities hold; a fresh object of each reads it back.
struct Snapshot {
    Texts instanceFiles, subclientFiles, subclientFilters;
    Props instanceProps, subclientProps, clientProps;
    std::string param;
    // The status of the parameter read, kept so that a write creating "NulParam" shows up even if
    // its value read back empty.
    int paramStatus;

    // Opens new objects for every read, so nothing held by the object that wrote can stand in for
    // what the store holds; the filters are read as list kind 4, the kind SetUp stored "*.tmp"
    // under.
    static Snapshot take(unsigned long client)
    {
        Snapshot s;
        Instance inst(kInstance);
        SubclientConf sc(kSubclient);
        ClientProperties cp(client);
        BackupContent files, scFiles, filters;
        EXPECT_EQ(inst.getFiles(files, nullptr), 0);
        EXPECT_EQ(sc.getFiles(scFiles, nullptr), 0);
        EXPECT_EQ(sc.getFiles(4, filters, nullptr), 0);
        s.instanceFiles = textsOf(files);
        s.subclientFiles = textsOf(scFiles);
        s.subclientFilters = textsOf(filters);
        s.instanceProps = propsOf(inst);
        s.subclientProps = propsOf(sc);
        s.clientProps = propsOf(cp);
        YKGlobalParam gp;
        s.paramStatus = gp.get("NulParam", s.param, nullptr);
        return s;
    }
    // Compares every field; the test uses it through EXPECT_TRUE because gtest cannot print a
    // Snapshot.
    bool operator==(const Snapshot& o) const
    {
        return instanceFiles == o.instanceFiles && subclientFiles == o.subclientFiles &&
               subclientFilters == o.subclientFilters && instanceProps == o.instanceProps &&
               subclientProps == o.subclientProps && clientProps == o.clientProps && param == o.param &&
               paramStatus == o.paramStatus;
    }
};

// Fresh objects for one write.
struct Fresh {
    // New objects for each case, so an error or state left by an earlier case's write is never
    // read by the next one.
    explicit Fresh(unsigned long client) : cp(client) {}
    Instance inst{kInstance};
    SubclientConf sc{kSubclient};
    ClientProperties cp;
    YKGlobalParam gp;
};

// One write: its status and the error text its object then holds.
struct Answer {
    int status;
    std::string text;
};

// Both arguments are evaluated before the body runs, so the error string is read after the write
// whose status is passed.
template <class E>
Answer answer(E& entity, int status)
{
    return Answer{status, entity.getErrorString()};
}

class NulTextsTest : public ::testing::Test {
protected:
    // Seeds and names the instance and subclient, creates a client with three platform entries,
    // then stores the baseline: two files on the instance, one file and one filter on the
    // subclient, and Threshold=5 on all three entities.
    void SetUp() override
    {
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        std::string err, name = "inst";
        unsigned long flags = 0;
        tb::seedRecord(InstInterfaceType, kInstance);
        tb::seedRecord(SCInterfaceType, kSubclient);
        ASSERT_EQ(iface<InstInterface>()->updateInstance(kInstance, name, flags, 1, 0, 0, err, nullptr), 0) << err;
        name = "sc";
        ASSERT_EQ(iface<SCInterface>()->updateSubclient(kSubclient, name, flags, 1, 0, 0, err, nullptr), 0) << err;
        _AppClientInfo rec;
        rec.clientName = "nul-client";
        ClientPlatformInfo platforms[3] = {{1, ""}, {2, ""}, {4, ""}};
        ASSERT_EQ(iface<ClientInterface>()->createClient(&rec, platforms, err, nullptr), 0) << err;
        // createClient fills the client id into the record it was given.
        client = rec.clientId;

        Instance inst(kInstance);
        SubclientConf sc(kSubclient);
        ClientProperties cp(client);
        ASSERT_EQ(inst.updateFiles(contentOf({"/keep", "/data"}), BackupContent(), nullptr), 0);
        ASSERT_EQ(sc.updateFiles(contentOf({"/keep"}), BackupContent(), nullptr), 0);
        ASSERT_EQ(sc.updateFilters(4, contentOf({"*.tmp"}), BackupContent(), nullptr), 0);
        // The casts give the braced list a single element type, so one loop sets Threshold on all
        // three entities.
        for (ApplProperties* entity : {static_cast<ApplProperties*>(&inst), static_cast<ApplProperties*>(&sc),
                                       static_cast<ApplProperties*>(&cp)})
            ASSERT_EQ(entity->setStringProperty("Threshold", "5", nullptr), 0);
    }

    tb::TempHome home{"appmgr-nul"};
    unsigned long client = 0;
};

TEST_F(NulTextsTest, EveryWriteOfATextHoldingANulIsRefusedAndStoresNothing)
{
    // An empty removal list for the full update.
    const BackupContent none;
    const struct {
        const char* road;
        std::function<Answer(Fresh&)> write;
    } cases[] = {
        // Content: additions, removals, full and simple updates, filters.
        {"Instance::addToFiles",
         [](Fresh& f) { return answer(f.inst, f.inst.addToFiles(contentOf({"/ok", kCutItem}), nullptr)); }},
        {"Instance::removeFromFiles",
         [](Fresh& f) { return answer(f.inst, f.inst.removeFromFiles(contentOf({kCutRemoval}), nullptr)); }},
        {"Instance::updateFiles",
         [&](Fresh& f) { return answer(f.inst, f.inst.updateFiles(contentOf({"/keep", kCutItem}), none, nullptr)); }},
        {"SubclientConf::simpleAddToFiles",
         [](Fresh& f) { return answer(f.sc, f.sc.simpleAddToFiles(contentOf({kCutItem}), nullptr)); }},
        {"SubclientConf::simpleRemoveFromFiles",
         [](Fresh& f) { return answer(f.sc, f.sc.simpleRemoveFromFiles(contentOf({kCutRemoval}), nullptr)); }},
        {"SubclientConf::removeFromFilters",
         [](Fresh& f) {
             // Cut at the NUL, this would name the stored filter "*.tmp" and remove it.
             return answer(f.sc, f.sc.removeFromFilters(4, contentOf({std::string("*.tmp\0x", 7)}), nullptr));
         }},
        // Properties: one value, one record, lists with a bad name or value.
        {"Instance::setStringProperty (value)",
         [](Fresh& f) { return answer(f.inst, f.inst.setStringProperty("Threshold", kCutValue, nullptr)); }},
        {"Instance::setProperties (name)",
         [](Fresh& f) { return answer(f.inst, f.inst.setProperties(listWith(kCutName, "9"), nullptr, nullptr)); }},
        {"Instance::setProperties (value)",
         [](Fresh& f) { return answer(f.inst, f.inst.setProperties(listWith("Other", kCutValue), nullptr, nullptr)); }},
        {"Instance::removeProperties (records)",
         [](Fresh& f) { return answer(f.inst, f.inst.removeProperties(listWith(kCutName, ""), nullptr, nullptr)); }},
        {"Subclient::setProperty (record)",
         [](Fresh& f) {
             // The same bad value sent as a single native record rather than as a name and value.
             ApplNativeProperty record("Threshold", APPMGR_PROP_STRING, kCutValue, 0);
             return answer(f.sc, f.sc.setProperty(record, nullptr));
         }},
        {"Subclient::setProperties (name)",
         [](Fresh& f) { return answer(f.sc, f.sc.setProperties(listWith(kCutName, "9"), nullptr, nullptr)); }},
        {"ClientProperties::setProperties (value)",
         [](Fresh& f) { return answer(f.cp, f.cp.setProperties(listWith("Other", kCutValue), nullptr, nullptr)); }},
        {"ClientProperties::removeProperties (names)",
         [](Fresh& f) {
             // The first name is valid and stored, so a removal applied name by name would drop
             // "Threshold" before it reached the cut name.
             return answer(f.cp, f.cp.removeProperties(PropNameList{"Threshold", kCutName}, nullptr, nullptr));
         }},
        // Global parameters: the value and the name.
        {"YKGlobalParam::set (value)", [](Fresh& f) { return answer(f.gp, f.gp.set("NulParam", kCutValue, nullptr)); }},
        {"YKGlobalParam::set (name)",
         [](Fresh& f) { return answer(f.gp, f.gp.set(std::string("NulParam\0x", 10), "1", nullptr)); }},
    };

    // The baseline assertions check that SetUp stored the texts the cut writes would match or
    // replace, and that the parameter does not exist yet.
    const Snapshot before = Snapshot::take(client);
    ASSERT_EQ(before.instanceFiles, (Texts{"/keep", "/data"}));
    ASSERT_EQ(before.instanceProps, (Props{{"Threshold", "5"}}));
    ASSERT_EQ(before.paramStatus, YK_PROP_NOT_FOUND);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        // Each case writes through objects of its own.
        Fresh fresh(client);
        const Answer got = c.write(fresh);
        EXPECT_EQ(got.status, YK_INVALID_DATA);
        EXPECT_EQ(got.text, "Invalid data.");
        // The whole snapshot is retaken after every case, so a partial write by any case fails
        // that case and no later one.
        EXPECT_TRUE(Snapshot::take(client) == before) << "something of the write was stored";
    }
}

// Every row of every table of the store, in one text: what a refused write
// must leave as it was.
std::string storeDump(const std::string& db)
{
    // Dumps every table in name order, each row's columns joined by '|', so two dumps of an
    // unchanged store are equal.
    std::string out;
    sqlite3* h = nullptr;
    // If the open fails, the handle is still closed before "unreadable" is returned.
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return "unreadable";
    }
    std::vector<std::string> tables;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const std::string& table : tables) {
        out += "[" + table + "]\n";
        // The table name is quoted so that any name read from sqlite_master can be selected.
        sqlite3_prepare_v2(h, ("SELECT * FROM \"" + table + "\"").c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                // Columns are read as blobs so that stored bytes after a NUL are kept in the dump;
                // a NULL column gives a null pointer, and its length is taken as 0.
                const void* bytes = sqlite3_column_blob(st, i);
                out.append(static_cast<const char*>(bytes), bytes ? sqlite3_column_bytes(st, i) : 0);
                out += '|';
            }
            out += '\n';
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return out;
}

// A cluster member record carrying the name in texts[0] and a second text in texts[9]; the cases
// put the cut text in either slot.
OracleRacInstanceInfo racMember(const std::string& name, const std::string& last)
{
    OracleRacInstanceInfo m;
    m.numbers[1] = 40;
    m.numbers[2] = 7;
    m.texts[0] = name;
    m.texts[9] = last;
    return m;
}

// The identity record of a client's node with one of its names given.
AppIdInfo nodeNamed(unsigned long client, std::string AppIdInfo::*field, const std::string& name)
{
    AppIdInfo node;
    node.clientId = client;
    node.*field = name;
    return node;
}

// The writes of lists, records and texts that the agent families, the
// adapters queries and the snapshot facades send: each refuses a text
// holding a NUL byte before anything reaches the back end, so the store
// holds afterwards exactly what it held before.
TEST_F(NulTextsTest, EveryOtherWriteOfATextHoldingANulIsRefusedBeforeTheBackEnd)
{
    // Six bytes: "ok", a NUL, then "cut".
    const std::string cut("ok\0cut", 6);
    // Cut at the NUL, this would name "<home>/fetched"; the test's last check finds no file there.
    const std::string cutTarget = home.dir() + std::string("/fetched\0/x", 11);
    const unsigned long cl = client;
    // Filled by the addDCVolume call that runs before any case; the lambdas capture it by
    // reference, so updateDCVolume gets the stored id.
    unsigned long volume = 0;  // a stored volume of the client's data-classification agent
    const struct {
        const char* road;
        std::function<Answer()> write;
    } cases[] = {
        {"MsExchangeSubclient::setStoreAssociations",
         [&] {
             MsExchangeSubclient sc(kSubclient, false);
             return answer(sc, sc.setStoreAssociations({"sg1", cut}, nullptr));
         }},
        {"MsExchangeSubclient::setActiveDirectoryAssociations",
         [&] {
             MsExchangeSubclient sc(kSubclient, false);
             return answer(sc, sc.setActiveDirectoryAssociations({cut}, nullptr));
         }},
        {"ApplicationTypeDataClassification::addDCVolume",
         [&] {
             ApplicationTypeDataClassification dc(cl, 85);
             unsigned long id = 0;
             std::string err;
             // This family reports through the err out-parameter, so the Answer is built from it
             // rather than from getErrorString.
             return Answer{dc.addDCVolume(id, kCutItem, 0, 0, 0, 0, err, nullptr), err};
         }},
        {"ApplicationTypeDataClassification::updateDCVolume",
         [&] {
             ApplicationTypeDataClassification dc(cl, 85);
             unsigned long id = volume;
             std::string err;
             return Answer{dc.updateDCVolume(id, kCutItem, 0, 0, 0, 0, err, nullptr), err};
         }},
        {"FileReplicationSubClient::setsrcPath",
         [&] {
             FileReplicationSubClient sc(kSubclient);
             return answer(sc, sc.setsrcPath(kCutItem, nullptr));
         }},
        {"Subclient::setFRPairData",
         [&] {
             Subclient sc(kSubclient);
             std::string text = kCutItem, err;
             return answer(sc, sc.setFRPairData(kSubclient, 10002, 0, text, err, true, nullptr));
         }},
        {"OperationWindowRule::setOpRules",
         [&] {
             OperationWindowRule rule;
             std::list<std::string> texts{cut};
             return answer(rule, rule.setOpRules(56, {2}, {3600}, {10800}, {}, {}, {}, {}, texts, {true}, nullptr));
         }},
        {"OperationWindowRule::setOpRule",
         [&] {
             OperationWindowRule rule;
             std::string text = cut;
             unsigned long number = 0;
             return answer(
                 rule, rule.setOpRule(56, 9, {2}, 0, 0, {3600}, {10800}, {}, {}, true, text, number, false, nullptr));
         }},
        {"CustomCalendar::setCustomCalList",
         [&] {
             CustomCalendar cal;
             CustomCalendarInfo info;
             info.name = "retail";
             info.description = cut;
             return answer(cal, cal.setCustomCalList(info, nullptr));
         }},
        {"CustomCalendar::setCustomCalMonthList",
         [&] {
             CustomCalendar cal;
             CustomCalendarMonthInfo jan;
             jan.calendarId = 1;
             jan.year = 2024;
             jan.month = 1;
             jan.name = cut;
             long stored = 0;
             return answer(cal, cal.setCustomCalMonthList({jan}, stored, nullptr));
         }},
        {"GUIDFromName::setGUIDList",
         [&] {
             GUIDFromName names;
             // The first entry is valid, so a list stored entry by entry before the refusal would
             // change the dump.
             std::list<GUIDNameInfo> guids{GUIDNameInfo{"ann", "GUID-A", 4, 2}, GUIDNameInfo{cut, "GUID-B", 5, 2}};
             return answer(names, names.setGUIDList(guids, nullptr));
         }},
        {"OracleRacInstance::setRacInstanceList",
         [&] {
             OracleRacInstance rac;
             // A valid member comes first, so a partial store of the list would show in the dump.
             return answer(rac, rac.setRacInstanceList({racMember("orcl2", "x"), racMember("orcl3", cut)}, nullptr));
         }},
        {"OracleRacInstance::removeRacInstanceList",
         [&] {
             OracleRacInstance rac;
             // The removal's name is cut; read as "orcl1", it would match another text.
             return answer(rac, rac.removeRacInstanceList({racMember(std::string("orcl1\0z", 7), "")}, nullptr));
         }},
        {"PlatformInfo::setPlatformInfo",
         [&] {
             PlatformInfo info;
             info.firstKey = 3;
             info.text = cut;
             return answer(info, info.setPlatformInfo(nullptr));
         }},
        {"App_JobErrorControlManager::setJobErrorRules",
         [&] {
             App_JobErrorControlManager rules;
             return answer(rules, rules.setJobErrorRules(std::string("client 7\0x", 10), "rules"));
         }},
        {"App_ClientFileContentManager::setClientFileContent",
         [&] {
             App_ClientFileContentManager files;
             return answer(files, files.setClientFileContent(cl, home.dir() + "/source.cfg", cut, nullptr));
         }},
        {"App_ClientFileContentManager::getClientFileContent",
         [&] {
             App_ClientFileContentManager files;
             return answer(files, files.getClientFileContent(cl, cutTarget, "etc/app.cfg", nullptr));
         }},
        {"InstanceMove::moveToClient",
         [&] {
             InstanceMove move;
             long result = 0;
             std::string text;
             return answer(move, move.moveToClient("inst", "nul-client", std::string("nul-client\0b", 12), 0, result,
                                                   text, nullptr));
         }},
        {"OutlookAddIn::setAddInSessionInfo",
         [&] {
             OutlookAddIn addIn;
             std::string text = cut;
             std::wstring wide = L"session";
             return answer(addIn, addIn.setAddInSessionInfo(text, wide, 42));
         }},
        {"App_VSDiscoveryData::pushVSData",
         [&] {
             App_VSDiscoveryData vs;
             return answer(vs, vs.pushVSData(1, 2, 3, 4, std::string("<vm/>\0<x/>", 10), 5, nullptr));
         }},
        {"App_ArchVsaAFLink::addAFMappingEntry",
         [&] {
             App_ArchVsaAFLink af;
             return answer(af, af.addAFMappingEntry(100, 200, 3, 6, cut, 2, nullptr));
         }},
        {"ExtendedProperties::setProperties (identity names)",
         [&] {
             ExtendedProperties props(nodeNamed(cl, &AppIdInfo::subclientName, cut));
             return answer(props, props.setStringProperty("Threshold", "5", nullptr));
         }},
        {"ExtendedProperties::removeProperties (identity names)",
         [&] {
             ExtendedProperties props(nodeNamed(cl, &AppIdInfo::instanceName, cut));
             return answer(props, props.removeProperties(PropNameList{"Threshold"}, nullptr, nullptr));
         }},
        {"YKSnapInfo::create",
         [&] {
             YKSnapInfo snap(5, 7);
             // The cut host name is only held by the object; the refusal is expected from create.
             snap.setHostName(cut, nullptr);
             // The snapshot facade reports through getErrorText.
             return Answer{snap.create(nullptr), snap.getErrorText()};
         }},
        {"YKSnapInfo::setSnapInfoList",
         [&] {
             YKSnapInfo snap;
             _AppSnapInfo good, bad;
             good.controlId = 8;
             bad.controlId = 9;
             bad.userPswd = cut;
             // The good entry comes first, so storing it before refusing the bad one would change
             // the dump.
             return Answer{snap.setSnapInfoList({good, bad}, nullptr), snap.getErrorText()};
         }},
        {"SnapshotVolWorkFlow::create (name)",
         [&] {
             SnapshotVolWorkFlow wf(77, cut);
             return answer(wf, wf.create(nullptr));
         }},
        {"SnapshotVolWorkFlow::create (mount command)",
         [&] {
             SnapshotVolWorkFlow wf(77, "nightly");
             wf.setMountCommand(cut);
             return answer(wf, wf.create(nullptr));
         }},
        {"BackupSet::CloneSubclientPolicy",
         [&] {
             BackupSet bs(1);
             std::string name = cut;
             unsigned long id = 0;
             return answer(bs, bs.CloneSubclientPolicy(name, id, nullptr));
         }},
    };

    // A volume is stored first so that the update case has a real target and the dump holds known
    // data.
    std::string err;
    ASSERT_EQ(ApplicationTypeDataClassification(cl, 85).addDCVolume(volume, "/mnt/a", 0, 0, 0, 0, err, nullptr), 0)
        << err;
    const std::string before = storeDump(home.db());
    // The dump is checked to contain the stored path, showing it carries the data the writes could
    // change.
    ASSERT_NE(before.find("/mnt/a"), std::string::npos);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        const Answer got = c.write();
        EXPECT_EQ(got.status, YK_INVALID_DATA);
        EXPECT_EQ(got.text, "Invalid data.");
        // The whole store is dumped again after each case, so any row a refused write added,
        // changed or removed fails that case.
        EXPECT_TRUE(storeDump(home.db()) == before) << "something of the write was stored";
    }
    // access returns nonzero when the path does not exist, so a file created at the cut path fails
    // here.
    EXPECT_NE(::access((home.dir() + "/fetched").c_str(), F_OK), 0) << "a file was written at the cut path";
}

// The back end itself refuses such texts when a host calls it directly,
// and stores nothing of the write.
TEST_F(NulTextsTest, TheBackEndRefusesTextsHoldingANulByItself)
{
    // These calls go straight to the back end's interfaces, with no object layer in front to
    // refuse them.
    const Snapshot before = Snapshot::take(client);
    std::string err;
    ApplNativeProperty good("Good", APPMGR_PROP_STRING, "9", 0), badName(kCutName, APPMGR_PROP_STRING, "9", 0),
        badValue("Threshold", APPMGR_PROP_STRING, kCutValue, 0);
    for (const ApplProperty* bad : {&badName, &badValue}) {
        // Each bad record is sent both alone and after a valid one, so a write stored record by
        // record would leave "Good" in the snapshot.
        for (const std::list<const ApplProperty*>& records :
             {std::list<const ApplProperty*>{bad}, std::list<const ApplProperty*>{&good, bad}}) {
            // Cleared so that the text searched for comes from this call and not from an earlier
            // one.
            err.clear();
            EXPECT_EQ(iface<InstInterface>()->writeInstanceProperties(kInstance, records, true, err, nullptr, nullptr),
                      YK_INVALID_DATA);
            // At this level the refusal carries the back end's own text, not the object layer's
            // "Invalid data.".
            EXPECT_NE(err.find("holds a NUL byte"), std::string::npos) << err;
        }
    }
    // Removals are refused too, both as records and by name, when the name holds a NUL.
    EXPECT_EQ(iface<InstInterface>()->removeInstanceProperties(kInstance, {&badName}, true, err, nullptr, nullptr),
              YK_INVALID_DATA);
    EXPECT_EQ(iface<InstInterface>()->removeInstancePropertiesByName(kInstance, {kCutName}, true, err, nullptr,
                                                                     nullptr),
              YK_INVALID_DATA);
    // The content calls take pointers to texts, so the texts are named locals; the valid "/ok"
    // comes before the cut item.
    std::string ok = "/ok", item = kCutItem, removal = kCutRemoval;
    EXPECT_EQ(iface<SCInterface>()->writeSubclientContent(kSubclient, 1, {&ok, &item}, {}, true, true, false, err,
                                                          nullptr, nullptr),
              YK_INVALID_DATA);
    EXPECT_EQ(iface<InstInterface>()->writeInstanceContent(kInstance, 1, {}, {&removal}, true, true, false, err,
                                                           nullptr, nullptr),
              YK_INVALID_DATA);
    // One snapshot after all the direct calls shows that none of them stored anything.
    EXPECT_TRUE(Snapshot::take(client) == before) << "something of the writes was stored";
}

}  // namespace
