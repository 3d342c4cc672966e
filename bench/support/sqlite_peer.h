#pragma once

// SQLite as the benchmarks' peer: a connection and statements that close themselves. The peer
// never waits for the disk, as the record store never does: writes go to the system unsynced, with
// SQLite's default rollback journal.

#include <sqlite3.h>

#include <memory>
#include <string>

namespace bench {

struct SqliteClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct SqliteFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqlitePtr = std::unique_ptr<sqlite3, SqliteClose>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

/// A connection to the file, made when missing; null when it cannot be opened.
inline SqlitePtr open_sqlite(const std::string& path)
{
    sqlite3* db = nullptr;
    const int result = sqlite3_open(path.c_str(), &db);
    SqlitePtr connection(db);
    if (result != SQLITE_OK || sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
        return nullptr;
    return connection;
}

/// The statement, or null when SQLite refuses it.
inline StatementPtr prepare(sqlite3* db, const char* pszSql)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, pszSql, -1, &statement, nullptr);
    return StatementPtr(statement);
}

} // namespace bench
