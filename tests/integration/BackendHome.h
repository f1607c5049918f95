// What the integration tests of the reference back end share: a temporary
// home directory holding the two back-end libraries, and interface objects
// of the back end loaded from there through the real dynamic-loading road,
// and the placing of a stored entity below its owner.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppMgr/ClientInterface.h"
#include "AppMgr/Platform.h"
#include "AppMgr/appMgrInterfaces.h"
#include "YKPlatformInfo.h"

namespace tb {

// Where the build put the back-end libraries.
inline std::string backendDir()
{
    const char* bin = std::getenv("APPMGR_TEST_BIN_DIR");
    return std::string(bin ? bin : ".") + "/lib";
}

// A temporary home directory ("/tmp/<prefix>.XXXXXX") holding the two
// back-end libraries (links to the built ones), made the process's YK_HOME
// for the life of the object.
class TempHome {
public:
    explicit TempHome(const std::string& prefix)
    {
        std::string pattern = "/tmp/" + prefix + ".XXXXXX";
        std::vector<char> tmpl(pattern.begin(), pattern.end());
        tmpl.push_back('\0');
        const char* made = ::mkdtemp(tmpl.data());
        if (made) dir_ = made;
        const std::string libs = backendDir();
        for (const char* lib : {"libYKVevOvuRud.so", "libYKAppMgrDB.so"})
            (void)::symlink((libs + "/" + lib).c_str(), (dir_ + "/" + lib).c_str());
        ::setenv("YK_HOME", dir_.c_str(), 1);
    }
    ~TempHome() { (void)std::system(("rm -rf '" + dir_ + "'").c_str()); }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& dir() const { return dir_; }
    std::string db() const { return dir_ + "/AppMgrDB/appmgr.db"; }

private:
    std::string dir_;
};

// An interface object of the loaded back end, owned for one operation.
template <class Iface>
std::unique_ptr<Iface> iface()
{
    AppMgrLibInterfaceFunction fn = PlatformInfoSingleton::getLibInterfaceFunction();
    if (!fn) return nullptr;
    return std::unique_ptr<Iface>(static_cast<Iface*>(fn(Iface::kKind)));
}

inline std::unique_ptr<ClientInterface> clientIface() { return iface<ClientInterface>(); }

// Puts the stored entity (kind, id1) below its owner (ownerKind, ownerId1, ownerId2).
inline void linkTo(const std::string& db, int kind, unsigned long id1, int ownerKind, unsigned long ownerId1,
            unsigned long ownerId2)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h,
                                 "UPDATE entity SET parent=(SELECT ekey FROM entity WHERE kind=?3 AND id1=?4 AND "
                                 "id2=?5) WHERE kind=?1 AND id1=?2",
                                 -1, &st, nullptr),
              SQLITE_OK);
    sqlite3_bind_int(st, 1, kind);
    sqlite3_bind_int64(st, 2, static_cast<sqlite3_int64>(id1));
    sqlite3_bind_int(st, 3, ownerKind);
    sqlite3_bind_int64(st, 4, static_cast<sqlite3_int64>(ownerId1));
    sqlite3_bind_int64(st, 5, static_cast<sqlite3_int64>(ownerId2));
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(h);
}

// Stores a bare record of the kind (an instance, backup set or subclient)
// under the id in the database of the current home, as a node creation
// stores its levels: the back end's update operations change stored records
// only, and these tests give them ids of their own choice to fill.
inline void seedRecord(int kind, unsigned long id)
{
    // Any operation opens (and on first use creates) the database.
    _AppClientInfo none;
    none.clientId = ~0ul;
    std::string err;
    (void)iface<ClientInterface>()->lookupClient(&none, nullptr, err, nullptr);
    const char* home = std::getenv("YK_HOME");
    ASSERT_NE(home, nullptr);
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open((std::string(home) + "/AppMgrDB/appmgr.db").c_str(), &h), SQLITE_OK);
    sqlite3_busy_timeout(h, 10000);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, "INSERT OR IGNORE INTO entity (kind, id1, id2) VALUES (?1, ?2, 0)", -1, &st, nullptr),
              SQLITE_OK);
    sqlite3_bind_int(st, 1, kind);
    sqlite3_bind_int64(st, 2, static_cast<sqlite3_int64>(id));
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(h);
}

// Makes the database of the home `to` a copy of the database file fromDb as
// an earlier version of the back end left it: the statements of downgrade
// (dropping what came later, setting the earlier user_version) run on the
// copy in one transaction. The copy is opened by the next use of the back end
// with `to` as the home.
inline void copyAsEarlier(const std::string& fromDb, const TempHome& to, const std::string& downgrade)
{
    ASSERT_EQ(::mkdir((to.dir() + "/AppMgrDB").c_str(), 0700), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(fromDb.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::string copy = "VACUUM INTO '" + to.db() + "'";
    EXPECT_EQ(sqlite3_exec(db, copy.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    ASSERT_EQ(sqlite3_open_v2(to.db().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const std::string steps = "BEGIN; " + downgrade + "; COMMIT;";
    EXPECT_EQ(sqlite3_exec(db, steps.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The schema version the back end brings every database up to.
constexpr int kLatestSchemaVersion = 20;

// The user_version of an open database, -1 when it cannot be read.
inline int schemaVersion(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) != SQLITE_OK) return -1;
    const int version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return version;
}

// The process's platform type for the life of the object: written to the
// configuration store of the current home and read by a new platform
// singleton; afterwards the next singleton reads its own home's store.
class PlatformType {
public:
    explicit PlatformType(unsigned long long type)
    {
        YKPlatformInfo info;
        info.setFocus(YKPI_Focus::getFocus());
        EXPECT_NE(info.setNumber("Base", "nPlatformType", type), 0);
        PlatformInfoSingleton::deletePlatformInfoSingleton();
        PlatformInfoSingleton::getPlatformInfoSingleton();
        EXPECT_EQ(PlatformInfoSingleton::getPlatformType(), type);
    }
    ~PlatformType() { PlatformInfoSingleton::deletePlatformInfoSingleton(); }
    PlatformType(const PlatformType&) = delete;
    PlatformType& operator=(const PlatformType&) = delete;
};

}  // namespace tb
