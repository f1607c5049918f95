// Getters that write their default back when the property is absent, as one
// table: read as of a past reference time (the property absent then, stored
// now) they hand out the default and write nothing; reading the present they
// still write the default back.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "AppMgr/Korvel.h"
#include "AppMgr/YKDate.h"
#include "AppMgr/ykGlobalParam.h"
#include "GlobalParamStore.h"
#include "ScriptableBackend.h"

namespace {

void* const kCtx = reinterpret_cast<void*>(0x5e);

struct WriteBackRow {
    const char* getter;
    std::string name;     // the stored global parameter
    std::string def;      // the default, as handed out and as written back
    int absentStatus;     // the getter's answer for an absent property
    bool holdsRefTime;    // false: the getter's reads are of the present only
    // Calls the getter, as of refSeconds when it is not 0 (and the object
    // holds a reference time), and hands out the value as text.
    std::function<int(long refSeconds, std::string& out)> get;
};

template <class T>
std::string text(const T& v)
{
    if constexpr (std::is_same<T, std::string>::value)
        return v;
    else
        return std::to_string(v);
}

// A domain getter: its reads carry no reference time.
template <class T>
WriteBackRow korvelRow(const char* label, const std::string& name, const std::string& def,
                       int (YKKorvel::*getter)(T&, void*))
{
    return {label, name, def, 0, false, [getter](long, std::string& out) {
                YKKorvel korvel(5UL);
                T v{};
                const int status = (korvel.*getter)(v, kCtx);
                out = text(v);
                return status;
            }};
}

std::vector<WriteBackRow> writeBackRows()
{
    auto windowsAuth = [](long refSeconds, std::string& out) {
        YKGlobalParam gp;
        if (refSeconds != 0) gp.setRefTime(refSeconds);
        int v = 0;
        const int status = gp.getMSSQLUseWindowsAuth(v, kCtx);
        out = text(v);
        return status;
    };
    return {
        {"YKGlobalParam::getMSSQLUseWindowsAuth", "MSSQL Use Windows Authentication", "1", 0, true, windowsAuth},
        korvelRow("getSmtpMaxMessageSizeKB", "ZADIDOMaxMessKB", "0", &YKKorvel::getSmtpMaxMessageSizeKB),
        korvelRow("getDataReplicationUpdateMin", "Data Replication Update Interval Minutes", "15",
                  &YKKorvel::getDataReplicationUpdateMin),
        korvelRow("getDataReplicationWatchdogMin", "Data Replication Update Watchdog Minutes", "10",
                  &YKKorvel::getDataReplicationWatchdogMin),
        korvelRow("getDataClassificationUpdateMin", "Data Classification Update Interval Minutes", "5",
                  &YKKorvel::getDataClassificationUpdateMin),
        korvelRow("getKorvelLocale", "Korvel Locale", "0", &YKKorvel::getKorvelLocale),
        korvelRow("getSmtpPassword", "ZADIDOPassword", "", &YKKorvel::getSmtpPassword),
        korvelRow("getIsSLLRequired", "ZADIDOSSL", "0", &YKKorvel::getIsSLLRequired),
        korvelRow("getIsStartTLS", "ZADIDOTLS", "0", &YKKorvel::getIsStartTLS),
        korvelRow("getIsCredRequired", "ZADIDOIsCredentialRequired", "0", &YKKorvel::getIsCredRequired),
        korvelRow("getSMTPUsername", "ZADIDOUsername", "", &YKKorvel::getSMTPUsername),
        korvelRow("getSMTPDisplayName", "ZADIDODisplayName", "", &YKKorvel::getSMTPDisplayName),
        korvelRow("getSmtpServerPort", "ZADIDOport", "25", &YKKorvel::getSmtpServerPort),
    };
}

// The store answers a read as of a past time as the back end would for
// parameters written since: absent.
class DefaultWriteBackTest : public tb::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        params.serve(backend());
        backend().on<GlobalParamInterface, 2>(
            [this](const std::string& name, std::string& value, std::string&, long refTime, void*) -> int {
                auto it = params.stored.find(name);
                if (refTime > 0 || it == params.stored.end()) return YK_DB_NODATA;
                value = it->second;
                return 0;
            });
    }

    int writes() { return static_cast<int>(backend().calls<GlobalParamInterface, 3>().size()); }

    void storeNow(const WriteBackRow& row, const std::string& value) { params.stored[row.name] = value; }
    // The value stored now, or "<absent>".
    std::string storedNow(const WriteBackRow& row)
    {
        auto it = params.stored.find(row.name);
        return it != params.stored.end() ? it->second : "<absent>";
    }

    tb::GlobalParamStore params;
};

TEST_F(DefaultWriteBackTest, PastReferenceTimeHandsOutTheDefaultAndWritesNothing)
{
    const long past = static_cast<long>(std::time(nullptr)) - 86400;
    for (const WriteBackRow& row : writeBackRows()) {
        if (!row.holdsRefTime) continue;
        SCOPED_TRACE(row.getter);
        storeNow(row, "now-7");
        const int before = writes();
        std::string out = "unset";
        EXPECT_EQ(row.get(past, out), row.absentStatus);
        EXPECT_EQ(out, row.def);
        EXPECT_EQ(writes(), before) << "a write reached the back end";
        EXPECT_EQ(storedNow(row), "now-7");
    }
}

TEST_F(DefaultWriteBackTest, ReadingThePresentStillWritesTheDefaultBack)
{
    for (const WriteBackRow& row : writeBackRows()) {
        SCOPED_TRACE(row.getter);
        const int before = writes();
        std::string out = "unset";
        EXPECT_EQ(row.get(0, out), row.absentStatus);
        EXPECT_EQ(out, row.def);
        EXPECT_EQ(writes(), before + 1);
        EXPECT_EQ(storedNow(row), row.def);
    }
}

}  // namespace
