// Database: the server's SQLite file, opened for durable writes (WAL, synchronous=FULL: an
// answered write survives a crash of the process or the machine). One connection shared by
// the request threads, each use under the database's lock.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

struct sqlite3;

namespace ranking_server {

class Database {
 public:
  // Opens or creates `file`; nothing, with the reason in `error`, when it cannot.
  static std::unique_ptr<Database> Open(const std::filesystem::path& file, std::string& error);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* handle() const { return db_; }
  // Held by whoever uses the connection or one of its statements.
  std::mutex& lock() { return lock_; }

  // Runs fixed SQL (never built from input). False, with the reason in `error`, on failure.
  bool Execute(const char* sql, std::string& error);
  // Runs `work` inside one immediate transaction: committed when it returns true, rolled back
  // otherwise. The caller holds lock().
  bool InTransaction(const std::function<bool(std::string&)>& work, std::string& error);

  std::string LastError() const;

 private:
  explicit Database(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  std::mutex lock_;
};

}  // namespace ranking_server
