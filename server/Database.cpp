// Database: opening, fixed statements and transactions on the server's SQLite file.
#include "Database.h"

#include <sqlite3.h>

namespace ranking_server {

// Opens one SQLite connection, makes its commits durable and runs fixed SQL and transactions on
// it. Failures come back as false or null, with the reason in the caller's string.
std::unique_ptr<Database> Database::Open(const std::filesystem::path& file, std::string& error) {
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    // A failed open can still hand back a handle that has to be closed; closing null does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<Database> database(new Database(db));
  sqlite3_busy_timeout(db, 5000);
  sqlite3_extended_result_codes(db, 1);
  if (!database->Execute("PRAGMA journal_mode=WAL", error) ||
      !database->Execute("PRAGMA synchronous=FULL", error))
    return nullptr;
  return database;
}

Database::~Database() {
  sqlite3_close(db_);
}

bool Database::Execute(const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : LastError();
  sqlite3_free(message);
  return false;
}

bool Database::InTransaction(const std::function<bool(std::string&)>& work, std::string& error) {
  if (!Execute("BEGIN IMMEDIATE", error)) return false;
  // A failed COMMIT also reaches the rollback, whose own error goes to `ignored` so that the first
  // reason is kept.
  if (work(error) && Execute("COMMIT", error)) return true;
  std::string ignored;
  Execute("ROLLBACK", ignored);
  return false;
}

std::string Database::LastError() const {
  return sqlite3_errmsg(db_);
}

}  // namespace ranking_server
