// The domain's certificates, private keys and service levels as component
// properties of the domain: every row of the table, defaults, what a write
// sends, failures, and an object that does not know its id yet.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include "AppMgr/ComponentLookup.h"
#include "AppMgr/Korvel.h"
#include "ScriptableBackend.h"

namespace {

void* const kCtx = reinterpret_cast<void*>(0x105);

struct TextRow {
    const char* name;
    int (YKKorvel::*get)(std::string&, void*);
    int (YKKorvel::*set)(const std::string&, void*);
    unsigned long propId;
};
struct NumberRow {
    const char* name;
    int (YKKorvel::*get)(unsigned long&, void*);
    int (YKKorvel::*set)(unsigned long, void*);
    unsigned long propId;
    unsigned long def;
};

const TextRow kTexts[] = {
#define YK_KORVEL_TEXT_PROP(getter, setter, propId) {#getter, &YKKorvel::getter, &YKKorvel::setter, propId},
#include "AppMgr/KorvelComponentProps.def"
};
const NumberRow kNumbers[] = {
#define YK_KORVEL_NUMBER_PROP(getter, setter, propId, def) \
    {#getter, &YKKorvel::getter, &YKKorvel::setter, propId, def},
#include "AppMgr/KorvelComponentProps.def"
};

class KorvelComponentsTest : public tb::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        serveStore();
    }
    // Reads answer what writes stored, YK_PROP_NOT_FOUND for the rest.
    void serveStore()
    {
        backend().on<AdaptersInterface, 111>([this](unsigned long prop, ComponentTypeEnum type, unsigned long id,
                                                    PROPERTY_ENUM, unsigned long& num, long long&,
                                                    std::string& text, unsigned long&, unsigned long, std::string&,
                                                    void*) -> int {
            auto it = store.find({prop, type, id});
            if (it == store.end()) return YK_PROP_NOT_FOUND;
            num = it->second.first;
            text = it->second.second;
            return 0;
        });
        backend().on<AdaptersInterface, 112>([this](unsigned long&, unsigned long prop, ComponentTypeEnum type,
                                                    unsigned long& id, PROPERTY_ENUM, bool, unsigned long num,
                                                    long long, const std::string& text, std::string&, bool,
                                                    void*) -> int {
            store[{prop, type, id}] = {num, text};
            return 0;
        });
    }
    void restart()
    {
        backend().reset();
        backend().install();
        store.clear();
        serveStore();
    }
    void TearDown() override
    {
        EXPECT_EQ(backend().live(), 0) << "interface objects left unreleased";
        BackendTest::TearDown();
    }
    std::vector<tb::Call> reads() { return backend().calls<AdaptersInterface, 111>(); }
    std::vector<tb::Call> writes() { return backend().calls<AdaptersInterface, 112>(); }

    std::map<std::tuple<unsigned long, int, unsigned long>, std::pair<unsigned long, std::string>> store;
};

TEST_F(KorvelComponentsTest, EveryRowReadsItsDefaultAndWritesItsKind)
{
    YKKorvel korvel(9UL);
    for (const TextRow& r : kTexts) {
        SCOPED_TRACE(r.name);
        restart();
        std::string value = "old";
        EXPECT_EQ((korvel.*r.get)(value, kCtx), 0);
        EXPECT_EQ(value, "");
        ASSERT_EQ(reads().size(), 1u);
        EXPECT_EQ(reads()[0].arg<unsigned long>(0), r.propId);
        EXPECT_EQ(reads()[0].arg<ComponentTypeEnum>(1), COMPONENT_TYPE_KORVEL);
        EXPECT_EQ(reads()[0].arg<unsigned long>(2), 9UL);
        EXPECT_EQ(reads()[0].arg<PROPERTY_ENUM>(3), APPMGR_PROP_STRING);
        EXPECT_EQ(reads()[0].ctx, kCtx);

        EXPECT_EQ((korvel.*r.set)("-----BEGIN CERTIFICATE-----\nMII", kCtx), 0);
        ASSERT_EQ(writes().size(), 1u);
        const tb::Call w = writes()[0];
        EXPECT_EQ(w.arg<unsigned long>(1), r.propId);
        EXPECT_EQ(w.arg<unsigned long>(3), 9UL);
        EXPECT_EQ(w.arg<PROPERTY_ENUM>(4), APPMGR_PROP_STRING);
        EXPECT_FALSE(w.arg<bool>(5)) << "certificates are written without the preserve flag";
        EXPECT_EQ(w.arg<unsigned long>(6), 0UL);
        EXPECT_EQ(w.ctx, nullptr) << "writes pass no context on";
        EXPECT_EQ((korvel.*r.get)(value, kCtx), 0);
        EXPECT_EQ(value, "-----BEGIN CERTIFICATE-----\nMII");
    }
    for (const NumberRow& r : kNumbers) {
        SCOPED_TRACE(r.name);
        restart();
        unsigned long value = 777;
        EXPECT_EQ((korvel.*r.get)(value, kCtx), 0);
        EXPECT_EQ(value, r.def);
        ASSERT_EQ(reads().size(), 1u);
        EXPECT_EQ(reads()[0].arg<unsigned long>(0), r.propId);
        EXPECT_EQ(reads()[0].arg<PROPERTY_ENUM>(3), APPMGR_PROP_UINT);

        EXPECT_EQ((korvel.*r.set)(45, kCtx), 0);
        ASSERT_EQ(writes().size(), 1u);
        const tb::Call w = writes()[0];
        EXPECT_EQ(w.arg<unsigned long>(1), r.propId);
        EXPECT_EQ(w.arg<ComponentTypeEnum>(2), COMPONENT_TYPE_KORVEL);
        EXPECT_EQ(w.arg<PROPERTY_ENUM>(4), APPMGR_PROP_UINT);
        EXPECT_TRUE(w.arg<bool>(5)) << "service levels are written with the preserve flag";
        EXPECT_EQ(w.arg<unsigned long>(6), 45UL);
        EXPECT_EQ(w.arg<std::string>(8), "");
        EXPECT_EQ(w.ctx, nullptr);
        EXPECT_EQ((korvel.*r.get)(value, kCtx), 0);
        EXPECT_EQ(value, 45UL);
    }
}

TEST_F(KorvelComponentsTest, FailuresPassThroughWithoutADefault)
{
    YKKorvel korvel(9UL);
    backend().answer<AdaptersInterface, 111>(YK_APPMGR_GENERIC_ERROR, "db down");
    backend().on<AdaptersInterface, 111>([](unsigned long, ComponentTypeEnum, unsigned long, PROPERTY_ENUM,
                                            unsigned long&, long long&, std::string&, unsigned long&, unsigned long,
                                            std::string&, void*) {});
    unsigned long rpo = 5;
    EXPECT_EQ(korvel.get_korvel_rpo_Minutes(rpo, kCtx), YK_APPMGR_GENERIC_ERROR);
    EXPECT_EQ(rpo, 5UL);
    EXPECT_EQ(korvel.getErrorString(), "db down");
    EXPECT_EQ(korvel.getErrorCode(), YK_APPMGR_GENERIC_ERROR);
    backend().answer<AdaptersInterface, 112>(YK_APPMGR_LQSDB_NET_FALLBACK, "fall back");
    backend().on<AdaptersInterface, 112>([](unsigned long&, unsigned long, ComponentTypeEnum, unsigned long&,
                                            PROPERTY_ENUM, bool, unsigned long, long long, const std::string&,
                                            std::string&, bool, void*) {});
    EXPECT_EQ(korvel.set_korvel_certificate("cert", kCtx), YK_APPMGR_LQSDB_NET_FALLBACK);
    EXPECT_EQ(writes().size(), 1u);
}

// A Korvel built by name reads and writes its settings under its own id,
// looked up first, never under component 0.
TEST_F(KorvelComponentsTest, AnObjectBuiltByNameResolvesItsIdFirst)
{
    backend().on<KorvelInterface, 2>([](unsigned long& korvelId, unsigned long&, unsigned long&, unsigned long&,
                                        std::string&, std::string&, std::string&, std::string&, std::string&, int&,
                                        std::string&, std::string&, void*) { korvelId = 12; });
    YKKorvel byName(std::string("Main"));
    EXPECT_EQ(byName.set_ca_rsa_private("-----BEGIN RSA PRIVATE KEY-----", kCtx), 0);
    ASSERT_EQ(writes().size(), 1u);
    EXPECT_EQ(writes()[0].arg<unsigned long>(3), 12UL);
    EXPECT_EQ((backend().calls<KorvelInterface, 2>().size()), 1u);
    unsigned long interval = 0;
    EXPECT_EQ(byName.get_korvel_sla_interval(interval, kCtx), 0);
    EXPECT_EQ(reads().back().arg<unsigned long>(2), 12UL);
    EXPECT_EQ(interval, 30UL);
    EXPECT_EQ((backend().calls<KorvelInterface, 2>().size()), 1u);

    // No record: nothing is read or written.
    backend().reset();
    backend().install();
    backend().answer<KorvelInterface, 2>(YK_KORVEL_NOT_FOUND, "no such Korvel");
    YKKorvel missing(std::string("Missing"));
    std::string cert = "kept";
    EXPECT_EQ(missing.get_korvel_certificate(cert, kCtx), YK_KORVEL_NOT_FOUND);
    EXPECT_EQ(cert, "kept");
    EXPECT_EQ(missing.set_korvel_certificate("c", kCtx), YK_KORVEL_NOT_FOUND);
    EXPECT_TRUE(reads().empty());
    EXPECT_TRUE(writes().empty());

    // A record whose id is 0 is no better.
    backend().reset();
    backend().install();
    YKKorvel zero(std::string("Zero"));
    EXPECT_EQ(zero.set_korvel_sla_SkipWeekend(1, kCtx), YK_KORVEL_NOT_FOUND);
    EXPECT_TRUE(writes().empty());
}

TEST_F(KorvelComponentsTest, KeysNeverReachTheLog)
{
    const std::string key = "-----BEGIN RSA PRIVATE KEY-----MIIEpAIBAAKCAQEA7secretbody";
    YKKorvel korvel(9UL);
    EXPECT_EQ(korvel.set_korvel_rsa_private(key, kCtx), 0);
    std::string back;
    EXPECT_EQ(korvel.get_korvel_rsa_private(back, kCtx), 0);
    EXPECT_EQ(back, key);
    EXPECT_EQ(logText().find("secretbody"), std::string::npos);
}

}  // namespace
