// Texts holding a NUL byte against the reference back end, loaded through
// the real dynamic-loading road: a content item, a property name or value,
// a record of a multi-record write, a global parameter. The back end stores
// texts by their length and its readers take them as C strings, so each
// would be stored cut or taken for another text. Every write refuses with
// YK_INVALID_DATA and its text, and nothing of it is stored: what a fresh
// object reads back afterwards is what was stored before.
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ClientProperties.h"
#include "AppMgr/Instance.h"
#include "AppMgr/Platform.h"
#include "AppMgr/Properties.h"
#include "AppMgr/SubclientConf.h"
#include "AppMgr/appMgrInterfaces.h"
#include "AppMgr/ykGlobalParam.h"
#include "BackendHome.h"

namespace {

using tb::iface;
using Texts = std::vector<std::string>;
using Props = std::map<std::string, std::string>;

constexpr unsigned long kInstance = 5, kSubclient = 7;

const std::string kCutItem("/\0etc/secret-dir", 16);  // stored cut, it would read "/"
const std::string kCutRemoval("/keep\0zz", 8);        // by the case rule, it would remove "/keep"
const std::string kCutName("Threshold\0-other", 16);  // taken for "Threshold"
const std::string kCutValue("7\0" "8", 3);             // stored cut, it would read "7"

BackupContent contentOf(const Texts& items)
{
    BackupContent list;
    for (const std::string& item : items) list.addToContent(item);
    return list;
}

Texts textsOf(const BackupContent& list)
{
    Texts out;
    for (const std::string* item : list.getList()) out.push_back(*item);
    return out;
}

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
    int paramStatus;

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

template <class E>
Answer answer(E& entity, int status)
{
    return Answer{status, entity.getErrorString()};
}

class NulTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr);
        std::string err, name = "inst";
        unsigned long flags = 0;
        ASSERT_EQ(iface<InstInterface>()->updateInstance(kInstance, name, flags, 1, 0, 0, err, nullptr), 0) << err;
        name = "sc";
        ASSERT_EQ(iface<SCInterface>()->updateSubclient(kSubclient, name, flags, 1, 0, 0, err, nullptr), 0) << err;
        _AppClientInfo rec;
        rec.clientName = "nul-client";
        ClientPlatformInfo platforms[3] = {{1, ""}, {2, ""}, {4, ""}};
        ASSERT_EQ(iface<ClientInterface>()->createClient(&rec, platforms, err, nullptr), 0) << err;
        client = rec.clientId;

        Instance inst(kInstance);
        SubclientConf sc(kSubclient);
        ClientProperties cp(client);
        ASSERT_EQ(inst.updateFiles(contentOf({"/keep", "/data"}), BackupContent(), nullptr), 0);
        ASSERT_EQ(sc.updateFiles(contentOf({"/keep"}), BackupContent(), nullptr), 0);
        ASSERT_EQ(sc.updateFilters(4, contentOf({"*.tmp"}), BackupContent(), nullptr), 0);
        for (ApplProperties* entity : {static_cast<ApplProperties*>(&inst), static_cast<ApplProperties*>(&sc),
                                       static_cast<ApplProperties*>(&cp)})
            ASSERT_EQ(entity->setStringProperty("Threshold", "5", nullptr), 0);
    }

    tb::TempHome home{"appmgr-nul"};
    unsigned long client = 0;
};

TEST_F(NulTextsTest, EveryWriteOfATextHoldingANulIsRefusedAndStoresNothing)
{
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
             ApplNativeProperty record("Threshold", APPMGR_PROP_STRING, kCutValue, 0);
             return answer(f.sc, f.sc.setProperty(record, nullptr));
         }},
        {"Subclient::setProperties (name)",
         [](Fresh& f) { return answer(f.sc, f.sc.setProperties(listWith(kCutName, "9"), nullptr, nullptr)); }},
        {"ClientProperties::setProperties (value)",
         [](Fresh& f) { return answer(f.cp, f.cp.setProperties(listWith("Other", kCutValue), nullptr, nullptr)); }},
        {"ClientProperties::removeProperties (names)",
         [](Fresh& f) {
             return answer(f.cp, f.cp.removeProperties(PropNameList{"Threshold", kCutName}, nullptr, nullptr));
         }},
        // Global parameters: the value and the name.
        {"YKGlobalParam::set (value)", [](Fresh& f) { return answer(f.gp, f.gp.set("NulParam", kCutValue, nullptr)); }},
        {"YKGlobalParam::set (name)",
         [](Fresh& f) { return answer(f.gp, f.gp.set(std::string("NulParam\0x", 10), "1", nullptr)); }},
    };

    const Snapshot before = Snapshot::take(client);
    ASSERT_EQ(before.instanceFiles, (Texts{"/keep", "/data"}));
    ASSERT_EQ(before.instanceProps, (Props{{"Threshold", "5"}}));
    ASSERT_EQ(before.paramStatus, YK_PROP_NOT_FOUND);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.road);
        Fresh fresh(client);
        const Answer got = c.write(fresh);
        EXPECT_EQ(got.status, YK_INVALID_DATA);
        EXPECT_EQ(got.text, "Invalid data.");
        EXPECT_TRUE(Snapshot::take(client) == before) << "something of the write was stored";
    }
}

// The back end itself refuses such texts when a host calls it directly,
// and stores nothing of the write.
TEST_F(NulTextsTest, TheBackEndRefusesTextsHoldingANulByItself)
{
    const Snapshot before = Snapshot::take(client);
    std::string err;
    ApplNativeProperty good("Good", APPMGR_PROP_STRING, "9", 0), badName(kCutName, APPMGR_PROP_STRING, "9", 0),
        badValue("Threshold", APPMGR_PROP_STRING, kCutValue, 0);
    for (const ApplProperty* bad : {&badName, &badValue}) {
        for (const std::list<const ApplProperty*>& records :
             {std::list<const ApplProperty*>{bad}, std::list<const ApplProperty*>{&good, bad}}) {
            err.clear();
            EXPECT_EQ(iface<InstInterface>()->writeInstanceProperties(kInstance, records, true, err, nullptr, nullptr),
                      YK_INVALID_DATA);
            EXPECT_NE(err.find("holds a NUL byte"), std::string::npos) << err;
        }
    }
    EXPECT_EQ(iface<InstInterface>()->removeInstanceProperties(kInstance, {&badName}, true, err, nullptr, nullptr),
              YK_INVALID_DATA);
    EXPECT_EQ(iface<InstInterface>()->removeInstancePropertiesByName(kInstance, {kCutName}, true, err, nullptr,
                                                                     nullptr),
              YK_INVALID_DATA);
    std::string ok = "/ok", item = kCutItem, removal = kCutRemoval;
    EXPECT_EQ(iface<SCInterface>()->writeSubclientContent(kSubclient, 1, {&ok, &item}, {}, true, true, false, err,
                                                          nullptr, nullptr),
              YK_INVALID_DATA);
    EXPECT_EQ(iface<InstInterface>()->writeInstanceContent(kInstance, 1, {}, {&removal}, true, true, false, err,
                                                           nullptr, nullptr),
              YK_INVALID_DATA);
    EXPECT_TRUE(Snapshot::take(client) == before) << "something of the writes was stored";
}

}  // namespace
