// Construction and destruction of the seven database instance classes, the
// shape of their tables of virtual operations, the Instance that the Oracle
// class shares, and the property writer of the availability group.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "AppMgr/DerivedInstances.h"
#include "InstanceBackend.h"
#include "VirtualTable.h"

namespace {

constexpr unsigned long kId = 21;

class DatabaseInstanceLifecycleTest : public tb::EntityBackendTest {
protected:
    void SetUp() override
    {
        EntityBackendTest::SetUp();
        instances.putRecord(kId, {"db21", 0, 0, 0, 2, "GUID-21"});
        instances.put(kId, "Instance Status", 1, "3");
        content.put(tb::kInstance, kId, 14, "1 2 a 3 b c");
    }

    // Fills both caches of an object, so that destroying it has something
    // to release.
    void loadCaches(Instance& inst)
    {
        std::string status;
        ASSERT_EQ(inst.getInstanceStatus(status, nullptr), 0);
        EXPECT_EQ(status, "3");
        BackupContent entries;
        ASSERT_EQ(inst.getFiles(14, entries, nullptr), 0);
        EXPECT_EQ(entries.size(), 1u);
    }

    template <class C>
    void constructAndDelete()
    {
        SCOPED_TRACE(typeid(C).name());
        backend().reset();
        backend().install();
        instances.serve(backend());
        content.serve(backend());

        // Construction alone reaches no back end.
        std::unique_ptr<C> made(new C(kId));
        EXPECT_EQ(backend().created(), 0);
        EXPECT_TRUE(backend().calls().empty());
        EXPECT_EQ(made->getInstanceId(), kId);
        EXPECT_FALSE(made->getPreservePIT());
        made.reset();

        // Deleting through each base destroys the whole object once (the
        // address+undefined build reports any leak or mismatched delete).
        Instance* byInstance = new C(kId);
        loadCaches(*byInstance);
        delete byInstance;
        C* object = new C(kId);
        loadCaches(*object);
        ApplProperties* byProperties = object;
        delete byProperties;
        object = new C(kId);
        loadCaches(*object);
        ApplBackupContent* byContent = object;
        delete byContent;
    }
};

TEST_F(DatabaseInstanceLifecycleTest, EveryClassIsBuiltWithoutBackendAndDeletedThroughEachBase)
{
    constructAndDelete<SybaseInstance>();
    constructAndDelete<InformixInstance>();
    constructAndDelete<MySqlInstance>();
    constructAndDelete<SAPHANAInstance>();
    constructAndDelete<OracleInstance>();
    constructAndDelete<MsSqlInstance>();
    constructAndDelete<MSSQLAGInstance>();
}

// The first accessor makes the first call; the property cache loads once
// for all the getters of one object.
TEST_F(DatabaseInstanceLifecycleTest, PropertiesLoadOnce)
{
    instances.put(kId, "MySQL version", 1, "8.0");
    instances.put(kId, "MySQL enable proxy", 7, "1");
    MySqlInstance inst(kId);
    EXPECT_EQ(backend().created(), 0);
    std::string version;
    int proxy = 0;
    bool maria = true;
    EXPECT_EQ(inst.getMySqlVersion(version, nullptr), 0);
    EXPECT_EQ(inst.getEnableProxyBackup(proxy, nullptr), 0);
    EXPECT_EQ(inst.getIsMariaDB(maria, nullptr), 0);
    EXPECT_EQ(version, "8.0");
    EXPECT_EQ(proxy, 1);
    EXPECT_FALSE(maria);
    EXPECT_EQ(count(InstInterfaceType, 6), 1);
}

// Sybase adds its two list operations right behind those of Instance; SQL
// Server's instance name overrides Instance's own entry.
TEST_F(DatabaseInstanceLifecycleTest, VirtualOperationsStandInTheirOrder)
{
    const long last = tb::tableEntry(&Instance::getIgnoreKorvelOperationRules);
    ASSERT_GT(last, 0);
    EXPECT_EQ(tb::tableEntry(&SybaseInstance::getBackupServerList), last + 1);
    EXPECT_EQ(tb::tableEntry(&SybaseInstance::setBackupServerList), last + 2);
    EXPECT_EQ(tb::tableEntry(&MsSqlInstance::getInstanceName), tb::tableEntry(&Instance::getInstanceName));
    EXPECT_EQ(tb::tableEntry(&SybaseInstance::getSortOrder), -1);
    EXPECT_EQ(tb::tableEntry(&SAPHANAInstance::getHanaTopology), -1);

    MsSqlInstance sql(kId);
    Instance& base = sql;
    std::string name;
    EXPECT_EQ(base.getInstanceName(name, nullptr), 0);
    EXPECT_EQ(name, "db21");
}

// Instance is a virtual base of OracleInstance: the most-derived class
// builds the one Instance, which a second instance family shares.
TEST_F(DatabaseInstanceLifecycleTest, OracleSharesItsInstance)
{
    struct OtherFamily : public virtual Instance {
        OtherFamily() : Instance(0) {}
    };
    struct Both : public OracleInstance, public OtherFamily {
        explicit Both(unsigned long id) : Instance(id), OracleInstance(id + 100), OtherFamily() {}
    };
    auto both = std::make_unique<Both>(kId);
    EXPECT_EQ(both->getInstanceId(), kId);
    Instance* viaOracle = static_cast<OracleInstance*>(both.get());
    Instance* viaOther = static_cast<OtherFamily*>(both.get());
    EXPECT_EQ(viaOracle, viaOther);
    instances.put(kId, "Oracle DB id", 1, "DBID-1");
    std::string id;
    EXPECT_EQ(both->getDatabaseId(id, nullptr), 0);
    EXPECT_EQ(id, "DBID-1");
    Instance* owner = both.release();
    delete owner;
}

// A stack OracleInstance releases its caches when an exception leaves its
// scope (the address+undefined build reports a leak).
TEST_F(DatabaseInstanceLifecycleTest, StackOracleInstanceUnwinds)
{
    instances.put(kId, "Oracle DB Name", 1, "ORCL");
    try {
        OracleInstance inst(kId);
        loadCaches(inst);
        std::string name;
        ASSERT_EQ(inst.getDatabaseName(name, nullptr), 0);
        EXPECT_EQ(name, "ORCL");
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
}

// Every property write of an availability group, also through a setter
// inherited from Instance, goes through operation 12 on the object's own
// interface getter; other instances write through operation 7.
TEST_F(DatabaseInstanceLifecycleTest, AvailabilityGroupWritesThroughItsOwnOperation)
{
    MSSQLAGInstance group(kId);
    group.setPreservePIT(true);
    unsigned long engine = 0;
    ASSERT_EQ(group.getSnapEngine(engine, nullptr), 0);
    ASSERT_EQ(group.setSnapEngine(5, nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 7), 0);
    ASSERT_EQ(count(InstInterfaceType, 12), 1);
    const tb::Call call = last(InstInterfaceType, 12);
    EXPECT_EQ(call.arg<unsigned long>(0), kId);
    EXPECT_TRUE(call.arg<bool>(2));
    EXPECT_FALSE(call.normalRoad);
    // The loaded cache took the written value.
    EXPECT_EQ(group.getSnapEngine(engine, nullptr), 0);
    EXPECT_EQ(engine, 5u);

    backend().on<InstInterface, 12>([](unsigned long, const std::list<const ApplProperty*>&, bool, std::string& err,
                                       void*, int*) {
        err = "group refused";
        return 0x1234;
    });
    EXPECT_EQ(group.setInstanceStatus("1", nullptr), 0x1234);
    EXPECT_EQ(group.getStatus(), 0x1234);
    EXPECT_EQ(group.getErrorString(), "group refused");

    SAPHANAInstance hana(kId);
    ASSERT_EQ(hana.setSnapEngine(5, nullptr), 0);
    EXPECT_EQ(count(InstInterfaceType, 7), 1);
    EXPECT_EQ(count(InstInterfaceType, 12), 2);
}

}  // namespace
