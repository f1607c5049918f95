// A second connection to the reference back end's database, opened as the
// back end opens its own (no mutex of SQLite's, extended result codes, the
// same busy timeout and pragmas), for the bare statements a benchmark
// compares the library road with.
#pragma once

#include <sqlite3.h>

#include <string>

// The open connection, or null when it cannot be opened as the store opens
// its own.
inline sqlite3* openLikeTheStore(const std::string& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 30000);
    for (const char* pragma : {"PRAGMA foreign_keys=ON", "PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
        if (sqlite3_exec(db, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return nullptr;
        }
    }
    return db;
}
