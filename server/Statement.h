// Statement: one prepared SQLite statement with bound parameters; input only ever reaches SQL
// through Bind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace ranking_server {

class Statement {
 public:
  // A statement that failed to prepare is not ok(); every step on it fails.
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return statement_ != nullptr; }

  // Clears the bindings of the last use. Parameters count from 1.
  Statement& Reset();
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, std::int64_t value);

  // True while there is a row to read.
  bool Row();
  // True when the statement ran to its end.
  bool Run();

  std::string Text(int column) const;
  std::int64_t Integer(int column) const;

 private:
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace ranking_server
