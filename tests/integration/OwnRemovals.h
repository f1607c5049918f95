// What the tests of removals over the reference back end share: new
// clients, content lists, rows planted as an earlier version of the back end
// left them, and the fixture (a home of its own, the back end loaded through
// the real loading road).
#pragma once

#include <list>
#include <string>

#include <gtest/gtest.h>

#include "AppMgr/ClientInterface.h"
#include "AppMgr/Content.h"
#include "AppMgr/SubclientConf.h"
#include "BackendHome.h"

namespace own {

// The agent type of the nodes the tests create unless they name another.
constexpr unsigned long kAgent = 58;

// A new client of the name in Korvel 2, under the id given (0: a new one);
// its id.
inline unsigned long newClient(const std::string& name, unsigned long id = 0)
{
    _AppClientInfo rec;
    rec.clientId = id;
    rec.clientName = name;
    rec.KorvelId = 2;
    std::string err;
    EXPECT_EQ(tb::iface<ClientInterface>()->createClient(&rec, nullptr, err, nullptr), 0) << err;
    return rec.clientId;
}

// A content list of the one item.
inline BackupContent contentOf(const char* item)
{
    BackupContent list;
    list.addToContent(item);
    return list;
}

// The subclient's content items as a fresh object reads them.
inline std::list<std::string> contentOfSubclient(unsigned long id)
{
    BackupContent files;
    SubclientConf(id).getFiles(files, nullptr);
    std::list<std::string> out;
    for (const std::string* item : files.getList()) out.push_back(*item);
    return out;
}

// Runs SQL on the database file of the home, as an earlier version of the
// back end would have left its rows.
inline void plant(const std::string& db, const std::string& sql)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    sqlite3_busy_timeout(h, 10000);
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_close(h);
}


class RemovalsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(PlatformInfoSingleton::getLibInterfaceFunction(), nullptr); }
    tb::TempHome home{"appmgr-own-removals"};
};

}  // namespace own
