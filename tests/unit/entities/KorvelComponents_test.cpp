// The domain's certificates, private keys and service levels as component
// properties of the domain: every row of the table, defaults, what a write
// sends, failures, and an object that does not know its id yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "AppMgr/ComponentLookup.h"
#include "AppMgr/Korvel.h"
#include "RowCases.h"
#include "ScriptableBackend.h"

namespace {

void* const kCtx = reinterpret_cast<void*>(0x105);

using RowCase = tb::RowCase<YKKorvel>;

// The component-property rows of the class: the rows that name a property
// by its number. Its other rows, the global filter lists (their getters take
// the Tolven switch) and the switch itself, are walked with the filters.
std::vector<RowCase> componentRows()
{
    std::vector<RowCase> rows;
#define YK_CASE_ENTITY YKKorvel
// The name as written: a property number, or the name of a filter setting.
#define YK_CASE_KEY(name) std::string(#name)
#define YK_CASE_CTX kCtx
#define YK_CASE_LEAVE_FilterList YK_ROW_SELECTED
#define YK_CASE_LEAVE_TolvenList YK_ROW_SELECTED
#define YK_ROW YK_CASE
#include "AppMgr/rows/KorvelRows.def"
#undef YK_CASE_LEAVE_FilterList
#undef YK_CASE_LEAVE_TolvenList
#include "RowCasesEnd.h"
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [](const RowCase& r) { return r.key.find_first_not_of("0123456789") != std::string::npos; }),
               rows.end());
    return rows;
}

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
            num = it->second.num;
            text = it->second.text;
            return 0;
        });
        backend().on<AdaptersInterface, 112>([this](unsigned long&, unsigned long prop, ComponentTypeEnum type,
                                                    unsigned long& id, PROPERTY_ENUM kind, bool, unsigned long num,
                                                    long long, const std::string& text, std::string&, bool,
                                                    void*) -> int {
            store[{prop, type, id}] = {num, text, kind};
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

    struct Stored {
        unsigned long num = 0;
        std::string text;
        PROPERTY_ENUM kind = APPMGR_PROP_STRING;
    };
    std::map<std::tuple<unsigned long, int, unsigned long>, Stored> store;

    // The walker's view: a Korvel of id 9 over the store; beside the walk,
    // what each read and write sends to the back end.
    tb::RowHarness<YKKorvel> harness()
    {
        tb::RowHarness<YKKorvel> h;
        h.restart = [this] { restart(); };
        h.make = [] { return std::make_unique<YKKorvel>(9UL); };
        h.stored = [this](const std::string& key) -> std::optional<tb::RowStored> {
            auto it = store.find({std::stoul(key), COMPONENT_TYPE_KORVEL, 9UL});
            if (it == store.end()) return std::nullopt;
            const Stored& v = it->second;
            return tb::RowStored{key, static_cast<unsigned long>(v.kind),
                                 v.kind == APPMGR_PROP_STRING ? v.text : std::to_string(v.num)};
        };
        h.lastWritePit = [this]() -> std::optional<bool> {
            if (writes().empty()) return std::nullopt;
            return writes().back().arg<bool>(5);
        };
        h.extra = [this](const RowCase& r) { sendsWhatItsRowSays(r); };
        // Plain members: none of them stands in the table of virtual operations.
        for (const RowCase& r : componentRows()) h.pinnedSlots[r.fn] = -1;
        return h;
    }

    void sendsWhatItsRowSays(const RowCase& r)
    {
        restart();
        YKKorvel korvel(9UL);
        const bool text = r.code == APPMGR_PROP_STRING;
        if (r.shape == tb::RowShape::Get) {
            std::string shown;
            bool kept = false;
            EXPECT_EQ(r.read(korvel, shown, kept), 0);
            ASSERT_EQ(reads().size(), 1u);
            EXPECT_EQ(reads()[0].arg<unsigned long>(0), std::stoul(r.key));
            EXPECT_EQ(reads()[0].arg<ComponentTypeEnum>(1), COMPONENT_TYPE_KORVEL);
            EXPECT_EQ(reads()[0].arg<unsigned long>(2), 9UL);
            EXPECT_EQ(reads()[0].arg<PROPERTY_ENUM>(3), text ? APPMGR_PROP_STRING : APPMGR_PROP_UINT);
            EXPECT_EQ(reads()[0].ctx, kCtx);
        } else {
            std::string sent;
            EXPECT_EQ(r.write(korvel, 0, sent), 0);
            ASSERT_EQ(writes().size(), 1u);
            const tb::Call w = writes()[0];
            EXPECT_EQ(w.arg<unsigned long>(1), std::stoul(r.key));
            EXPECT_EQ(w.arg<ComponentTypeEnum>(2), COMPONENT_TYPE_KORVEL);
            EXPECT_EQ(w.arg<unsigned long>(3), 9UL);
            EXPECT_EQ(w.arg<PROPERTY_ENUM>(4), text ? APPMGR_PROP_STRING : APPMGR_PROP_UINT);
            if (text) {
                EXPECT_FALSE(w.arg<bool>(5)) << "certificates are written without the preserve flag";
                EXPECT_EQ(w.arg<unsigned long>(6), 0UL);
                EXPECT_EQ(w.arg<std::string>(8), sent);
            } else {
                EXPECT_TRUE(w.arg<bool>(5)) << "service levels are written with the preserve flag";
                EXPECT_EQ(std::to_string(w.arg<unsigned long>(6)), sent);
                EXPECT_EQ(w.arg<std::string>(8), "");
            }
            EXPECT_EQ(w.ctx, nullptr) << "writes pass no context on";
        }
    }
};

// Every row: its default when nothing is stored, a round trip, the
// property number, value kind and preserve flag it is written with, and
// what its read and write send.
TEST_F(KorvelComponentsTest, EveryRowWalks)
{
    tb::walkRows(componentRows(), harness());
}

// A certificate's text travels whole, line breaks and all.
TEST_F(KorvelComponentsTest, CertificateTextRoundTrips)
{
    YKKorvel korvel(9UL);
    EXPECT_EQ(korvel.set_ca_certificate("-----BEGIN CERTIFICATE-----\nMII", kCtx), 0);
    EXPECT_EQ(writes()[0].arg<std::string>(8), "-----BEGIN CERTIFICATE-----\nMII");
    std::string value;
    EXPECT_EQ(korvel.get_ca_certificate(value, kCtx), 0);
    EXPECT_EQ(value, "-----BEGIN CERTIFICATE-----\nMII");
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
