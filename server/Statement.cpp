// Statement: a thin owner of sqlite3_stmt.
#include "Statement.h"

#include <sqlite3.h>

namespace ranking_server {

// Prepares one SQL text, carries it through binding and stepping, and finalizes it with the
// object. A reused statement goes through Reset, then Bind, then either Row with Text and Integer
// for its rows, or Run when the rows are not wanted. A failed prepare leaves statement_ null:
// Reset and Bind then do nothing, and Row and Run return false.
Statement::Statement(sqlite3* db, const char* sql) {
  if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

Statement::~Statement() {
  sqlite3_finalize(statement_);
}

Statement& Statement::Reset() {
  if (statement_) {
    // SQLite takes no new bindings on a stepped statement until it is reset, and a reset alone
    // keeps the old values, so both calls are needed.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  if (statement_)
    sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  if (statement_) sqlite3_bind_int64(statement_, index, value);
  return *this;
}

bool Statement::Row() {
  return statement_ && sqlite3_step(statement_) == SQLITE_ROW;
}

bool Statement::Run() {
  if (!statement_) return false;
  int result = sqlite3_step(statement_);
  while (result == SQLITE_ROW) result = sqlite3_step(statement_);
  return result == SQLITE_DONE;
}

std::string Statement::Text(int column) const {
  // The text is fetched before its length, because the fetch may convert the value and the byte
  // count must match the converted form.
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  return text
             ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
             : std::string();
}

std::int64_t Statement::Integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

}  // namespace ranking_server
