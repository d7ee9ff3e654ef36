// The SQLite save store: WAL journal, synchronous=FULL, table records(key, value).
#include "platform/SaveStore.h"

#include <SDL.h>
#include <sqlite3.h>

#include <filesystem>

namespace platform {

struct SaveStore::Impl {
  sqlite3* db = nullptr;
  ~Impl() {
    if (db) sqlite3_close_v2(db);
  }

  bool Exec(const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  }

  // A prepared statement that finalises itself.
  struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) {
      if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt != nullptr; }
    bool Bind(int index, const std::string& text) {
      return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT) == SQLITE_OK;
    }
    bool BindBlob(int index, const std::string& bytes) {
      // A zero-length blob must still be a blob, not NULL.
      return sqlite3_bind_blob(stmt, index, bytes.empty() ? "" : bytes.data(),
                               static_cast<int>(bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }
  };
};

SaveStore::SaveStore(const std::string& path) : path_(path), impl_(std::make_unique<Impl>()) {
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    if (db) sqlite3_close_v2(db);
    return;
  }
  impl_->db = db;
  sqlite3_busy_timeout(db, 2000);
  bool ok = impl_->Exec("PRAGMA journal_mode=WAL;") && impl_->Exec("PRAGMA synchronous=FULL;") &&
            impl_->Exec(
                "CREATE TABLE IF NOT EXISTS records (key TEXT PRIMARY KEY NOT NULL, value BLOB "
                "NOT NULL);");
  if (!ok) {
    sqlite3_close_v2(db);
    impl_->db = nullptr;
  }
}

SaveStore::~SaveStore() = default;

std::string SaveStore::DefaultPath() {
  char* folder = SDL_GetPrefPath("quillavo", "quillavo");
  if (!folder) return {};
  std::string path = std::string(folder) + "save.db";
  SDL_free(folder);
  return path;
}

bool SaveStore::isOpen() const {
  return impl_->db != nullptr;
}

bool SaveStore::Store(const std::string& key, const std::string& bytes) {
  if (!impl_->db) return false;
  Impl::Statement st(impl_->db,
                     "INSERT INTO records (key, value) VALUES (?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value;");
  if (!st || !st.Bind(1, key) || !st.BindBlob(2, bytes)) return false;
  return sqlite3_step(st.stmt) == SQLITE_DONE;
}

bool SaveStore::Has(const std::string& key) {
  if (!impl_->db) return false;
  Impl::Statement st(impl_->db, "SELECT 1 FROM records WHERE key = ?1;");
  if (!st || !st.Bind(1, key)) return false;
  return sqlite3_step(st.stmt) == SQLITE_ROW;
}

std::optional<std::string> SaveStore::Load(const std::string& key) {
  if (!impl_->db) return std::nullopt;
  Impl::Statement st(impl_->db, "SELECT value FROM records WHERE key = ?1;");
  if (!st || !st.Bind(1, key)) return std::nullopt;
  if (sqlite3_step(st.stmt) != SQLITE_ROW) return std::nullopt;
  const void* data = sqlite3_column_blob(st.stmt, 0);
  int size = sqlite3_column_bytes(st.stmt, 0);
  if (!data || size <= 0) return std::string();
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

bool SaveStore::Move(const std::string& fromKey, const std::string& toKey) {
  if (!impl_->db) return false;
  if (fromKey == toKey) return Has(fromKey);
  if (!impl_->Exec("BEGIN IMMEDIATE;")) return false;
  bool ok = false;
  {
    Impl::Statement copy(impl_->db,
                         "INSERT OR REPLACE INTO records (key, value) "
                         "SELECT ?2, value FROM records WHERE key = ?1;");
    if (copy && copy.Bind(1, fromKey) && copy.Bind(2, toKey) &&
        sqlite3_step(copy.stmt) == SQLITE_DONE && sqlite3_changes(impl_->db) > 0) {
      Impl::Statement remove(impl_->db, "DELETE FROM records WHERE key = ?1;");
      ok = remove && remove.Bind(1, fromKey) && sqlite3_step(remove.stmt) == SQLITE_DONE;
    }
  }
  if (ok && impl_->Exec("COMMIT;")) return true;
  impl_->Exec("ROLLBACK;");
  return false;
}

bool SaveStore::Remove(const std::string& key) {
  if (!impl_->db) return false;
  Impl::Statement st(impl_->db, "DELETE FROM records WHERE key = ?1;");
  if (!st || !st.Bind(1, key)) return false;
  return sqlite3_step(st.stmt) == SQLITE_DONE;
}

std::vector<std::string> SaveStore::Keys(const std::string& prefix) {
  std::vector<std::string> keys;
  if (!impl_->db) return keys;
  Impl::Statement st(impl_->db,
                     "SELECT key FROM records WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key;");
  if (!st || !st.Bind(1, prefix)) return keys;
  while (sqlite3_step(st.stmt) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(st.stmt, 0);
    int size = sqlite3_column_bytes(st.stmt, 0);
    if (text)
      keys.emplace_back(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
  }
  return keys;
}

}  // namespace platform
