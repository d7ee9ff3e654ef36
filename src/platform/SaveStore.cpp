// The SQLite save store: WAL journal, synchronous=FULL, table records(key, value). One
// connection writes, on the worker thread; another reads, on the caller's thread, which WAL
// lets go on while a write is under way. A database that cannot be written has the reading
// connection alone, and no worker.
#include "platform/SaveStore.h"

#include <SDL.h>
#include <sqlite3.h>

#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace platform {

namespace {

bool Exec(sqlite3* db, const char* sql) {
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

constexpr int kBusyMilliseconds = 2000;
// A database found locked for writing is given less time to let a reader in.
constexpr int kBusyReadMilliseconds = 500;

bool Busy(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// The outcome of one way of opening: the connection, or the SQLite result that stopped it.
struct Attempt {
  sqlite3* db = nullptr;
  int rc = SQLITE_OK;
};

Attempt Fail(sqlite3* db, int rc) {
  if (db) sqlite3_close_v2(db);
  return {nullptr, rc};
}

// The result of running `sql` through all its rows; `onlyRow`, when given, is the text of the
// one row it must answer ("ok" from an integrity check).
int Run(sqlite3* db, const char* sql, const char* onlyRow = nullptr) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  int rows = 0;
  bool asExpected = true;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    if (onlyRow &&
        (++rows > 1 || !text || std::strcmp(reinterpret_cast<const char*>(text), onlyRow) != 0))
      asExpected = false;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return rc;
  if (onlyRow && (!asExpected || rows != 1)) return SQLITE_CORRUPT;
  return SQLITE_OK;
}

// `path` as an SQLite URI file name, every byte that could be read as URI syntax escaped.
std::string FileUri(const std::string& path, const char* query) {
  static const char* hex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  if (query) uri += std::string("?") + query;
  return uri;
}

// Read-write: the WAL journal set up, the table made, and every page read back once.
Attempt OpenForWriting(const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(
      path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc);
  sqlite3_busy_timeout(db, kBusyMilliseconds);
  // A file the system lets us read only is opened so without a word.
  if (sqlite3_db_readonly(db, "main") != 0) return Fail(db, SQLITE_READONLY);
  for (const char* sql : {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=FULL;",
                          "CREATE TABLE IF NOT EXISTS records (key TEXT PRIMARY KEY NOT NULL, "
                          "value BLOB NOT NULL);"})
    if ((rc = Run(db, sql)) != SQLITE_OK) return Fail(db, rc);
  // A damaged database is never written to: a write could lose what still reads.
  if ((rc = Run(db, "PRAGMA quick_check;", "ok")) != SQLITE_OK) return Fail(db, rc);
  return {db, SQLITE_OK};
}

// A second connection to a database set up for writing, for the reads.
Attempt OpenReader(const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc);
  sqlite3_busy_timeout(db, kBusyMilliseconds);
  return {db, SQLITE_OK};
}

// Read-only: as the locks allow, or `immutable` (no side files, no locks, the journal left
// unread) for a folder that cannot even take the shared-memory file.
Attempt OpenForReading(const std::string& path, bool immutable, int busyMilliseconds) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(FileUri(path, immutable ? "immutable=1" : nullptr).c_str(), &db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc);
  sqlite3_busy_timeout(db, busyMilliseconds);
  if ((rc = Run(db, "SELECT count(*) FROM records;")) != SQLITE_OK) return Fail(db, rc);
  return {db, SQLITE_OK};
}

}  // namespace

struct SaveStore::Impl {
  // A change asked for: a write (value) or a removal (no value) of `key`, or a move of `key` to
  // `toKey`.
  struct Change {
    enum class Kind { Set, Move } kind = Kind::Set;
    std::string key, toKey;
    std::optional<std::string> value;
    std::uint64_t serial = 0;
    // Someone waits for its outcome; it is then never merged with another.
    bool awaited = false;
  };
  // The newest value asked for under a key and not yet written; no value: removed.
  struct Pending {
    std::optional<std::string> value;
    std::uint64_t serial = 0;
  };

  sqlite3* writer = nullptr;  // the worker's alone once it runs
  sqlite3* reader = nullptr;  // guarded by readMutex
  std::mutex readMutex;

  mutable std::mutex mutex;         // guards everything below
  std::condition_variable changed;  // the worker waits for changes (or the end)
  std::condition_variable written;  // callers wait for outcomes
  std::deque<Change> queue;
  std::map<std::string, Pending> pending;
  std::map<std::uint64_t, bool> outcomes;  // of awaited changes, until taken
  std::uint64_t lastQueued = 0;
  std::uint64_t lastWritten = 0;
  int failures = 0;
  bool stopping = false;
  std::thread worker;

  ~Impl() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    changed.notify_all();
    if (worker.joinable()) worker.join();  // the worker empties the queue first
    if (reader) sqlite3_close_v2(reader);
    if (writer) sqlite3_close_v2(writer);
  }

  bool readable() const { return reader != nullptr; }
  bool writable() const { return writer != nullptr; }

  // Queues a change and answers its serial.
  std::uint64_t Enqueue(Change change) {
    std::uint64_t serial;
    {
      std::lock_guard<std::mutex> lock(mutex);
      serial = ++lastQueued;
      change.serial = serial;
      if (change.kind == Change::Kind::Set) pending[change.key] = Pending{change.value, serial};
      // Only the newest change may take a newer value: merging further back would let a write
      // of one key overtake a change of another that was asked for before it.
      Change* last = queue.empty() ? nullptr : &queue.back();
      if (last && change.kind == Change::Kind::Set && !change.awaited &&
          last->kind == Change::Kind::Set && !last->awaited && last->key == change.key) {
        last->value = std::move(change.value);
        last->serial = serial;
      } else {
        queue.push_back(std::move(change));
      }
    }
    changed.notify_one();
    return serial;
  }

  // Waits for an awaited change and answers its outcome.
  bool Await(std::uint64_t serial) {
    std::unique_lock<std::mutex> lock(mutex);
    written.wait(lock, [&] { return lastWritten >= serial; });
    auto it = outcomes.find(serial);
    bool ok = it != outcomes.end() && it->second;
    if (it != outcomes.end()) outcomes.erase(it);
    return ok;
  }

  void Run() {
    for (;;) {
      Change change;
      {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return stopping || !queue.empty(); });
        if (queue.empty()) return;
        change = std::move(queue.front());
        queue.pop_front();
      }
      const bool ok = Apply(change);
      {
        std::lock_guard<std::mutex> lock(mutex);
        lastWritten = change.serial;
        // An awaited change tells its caller; only the unanswered ones are counted.
        if (change.awaited)
          outcomes[change.serial] = ok;
        else if (!ok)
          ++failures;
        if (change.kind == Change::Kind::Set) {
          // Reads go back to the database unless a newer value waits.
          auto it = pending.find(change.key);
          if (it != pending.end() && it->second.serial == change.serial) pending.erase(it);
        }
      }
      written.notify_all();
    }
  }

  bool Apply(const Change& c) {
    if (c.kind == Change::Kind::Move) return Move(c.key, c.toKey);
    if (!c.value) {
      Statement st(writer, "DELETE FROM records WHERE key = ?1;");
      return st && st.Bind(1, c.key) && sqlite3_step(st.stmt) == SQLITE_DONE;
    }
    Statement st(writer,
                 "INSERT INTO records (key, value) VALUES (?1, ?2) "
                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value;");
    if (!st || !st.Bind(1, c.key) || !st.BindBlob(2, *c.value)) return false;
    return sqlite3_step(st.stmt) == SQLITE_DONE;
  }

  bool Move(const std::string& fromKey, const std::string& toKey) {
    if (!Exec(writer, "BEGIN IMMEDIATE;")) return false;
    bool ok = false;
    {
      Statement copy(writer,
                     "INSERT OR REPLACE INTO records (key, value) "
                     "SELECT ?2, value FROM records WHERE key = ?1;");
      if (copy && copy.Bind(1, fromKey) && copy.Bind(2, toKey) &&
          sqlite3_step(copy.stmt) == SQLITE_DONE && sqlite3_changes(writer) > 0) {
        Statement remove(writer, "DELETE FROM records WHERE key = ?1;");
        ok = remove && remove.Bind(1, fromKey) && sqlite3_step(remove.stmt) == SQLITE_DONE;
      }
    }
    if (ok && Exec(writer, "COMMIT;")) return true;
    Exec(writer, "ROLLBACK;");
    return false;
  }

  // The newest value asked for under `key` that is not on disk yet: a value, a removal
  // (nullopt inside), or nothing waiting (nullopt outside).
  std::optional<std::optional<std::string>> PendingValue(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = pending.find(key);
    if (it == pending.end()) return std::nullopt;
    return it->second.value;
  }
};

SaveStore::SaveStore(const std::string& path) : path_(path), impl_(std::make_unique<Impl>()) {
  if (path.empty()) return;
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  Attempt writer = OpenForWriting(path);
  if (writer.db) {
    Attempt reader = OpenReader(path);
    if (reader.db) {
      impl_->writer = writer.db;
      impl_->reader = reader.db;
      impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
      return;
    }
    sqlite3_close_v2(writer.db);
  }
  // Reading only. Around a lock is never: another program may be halfway through a write.
  const bool locked = Busy(writer.rc);
  Attempt reader = OpenForReading(path, false, locked ? kBusyReadMilliseconds : kBusyMilliseconds);
  if (!reader.db && !locked && !Busy(reader.rc))
    reader = OpenForReading(path, true, kBusyMilliseconds);
  impl_->reader = reader.db;
}

SaveStore::~SaveStore() = default;

std::string SaveStore::DefaultPath() {
  char* folder = SDL_GetPrefPath("quillavo", "quillavo");
  if (!folder) return {};
  std::string path = std::string(folder) + "save.db";
  SDL_free(folder);
  return path;
}

SaveStore::Access SaveStore::access() const {
  if (impl_->writable()) return Access::ReadWrite;
  return impl_->readable() ? Access::ReadOnly : Access::Closed;
}

bool SaveStore::isOpen() const {
  return impl_->readable();
}

bool SaveStore::isWritable() const {
  return impl_->writable();
}

bool SaveStore::StoreAsync(const std::string& key, std::string bytes) {
  if (!impl_->writable()) return false;
  Impl::Change change;
  change.key = key;
  change.value = std::move(bytes);
  impl_->Enqueue(std::move(change));
  return true;
}

bool SaveStore::Store(const std::string& key, const std::string& bytes) {
  if (!impl_->writable()) return false;
  Impl::Change change;
  change.key = key;
  change.value = bytes;
  change.awaited = true;
  return impl_->Await(impl_->Enqueue(std::move(change)));
}

void SaveStore::Flush() {
  if (!impl_->writable()) return;
  std::unique_lock<std::mutex> lock(impl_->mutex);
  const std::uint64_t target = impl_->lastQueued;
  impl_->written.wait(lock, [&] { return impl_->lastWritten >= target; });
}

int SaveStore::failedWrites() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->failures;
}

bool SaveStore::Has(const std::string& key) {
  if (!impl_->readable()) return false;
  if (auto waiting = impl_->PendingValue(key)) return waiting->has_value();
  std::lock_guard<std::mutex> lock(impl_->readMutex);
  Statement st(impl_->reader, "SELECT 1 FROM records WHERE key = ?1;");
  if (!st || !st.Bind(1, key)) return false;
  return sqlite3_step(st.stmt) == SQLITE_ROW;
}

std::optional<std::string> SaveStore::Load(const std::string& key) {
  return LoadChecked(key).value;
}

SaveStore::Loaded SaveStore::LoadChecked(const std::string& key) {
  if (!impl_->readable()) return {std::nullopt, true};
  if (auto waiting = impl_->PendingValue(key)) return {*waiting, false};
  std::lock_guard<std::mutex> lock(impl_->readMutex);
  Statement st(impl_->reader, "SELECT value FROM records WHERE key = ?1;");
  if (!st || !st.Bind(1, key)) return {std::nullopt, true};
  const int rc = sqlite3_step(st.stmt);
  if (rc == SQLITE_DONE) return {};
  if (rc != SQLITE_ROW) return {std::nullopt, true};
  const void* data = sqlite3_column_blob(st.stmt, 0);
  int size = sqlite3_column_bytes(st.stmt, 0);
  if (!data || size <= 0) return {std::string(), false};
  return {std::string(static_cast<const char*>(data), static_cast<std::size_t>(size)), false};
}

bool SaveStore::Move(const std::string& fromKey, const std::string& toKey) {
  if (!impl_->writable()) return false;
  if (fromKey == toKey) return Has(fromKey);
  Impl::Change change;
  change.kind = Impl::Change::Kind::Move;
  change.key = fromKey;
  change.toKey = toKey;
  change.awaited = true;
  return impl_->Await(impl_->Enqueue(std::move(change)));
}

bool SaveStore::RemoveAsync(const std::string& key) {
  if (!impl_->writable()) return false;
  Impl::Change change;
  change.key = key;
  impl_->Enqueue(std::move(change));
  return true;
}

bool SaveStore::Remove(const std::string& key) {
  if (!impl_->writable()) return false;
  Impl::Change change;
  change.key = key;
  change.awaited = true;
  return impl_->Await(impl_->Enqueue(std::move(change)));
}

std::vector<std::string> SaveStore::Keys(const std::string& prefix) {
  std::vector<std::string> keys;
  if (!impl_->readable()) return keys;
  std::map<std::string, bool> waiting;  // key -> holds a value
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    for (auto it = impl_->pending.lower_bound(prefix);
         it != impl_->pending.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
      waiting[it->first] = it->second.value.has_value();
  }
  std::set<std::string> found;
  {
    std::lock_guard<std::mutex> lock(impl_->readMutex);
    Statement st(impl_->reader,
                 "SELECT key FROM records WHERE substr(key, 1, length(?1)) = ?1 ORDER BY key;");
    if (st && st.Bind(1, prefix)) {
      while (sqlite3_step(st.stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st.stmt, 0);
        int size = sqlite3_column_bytes(st.stmt, 0);
        if (text)
          found.emplace(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
      }
    }
  }
  for (const auto& [key, holds] : waiting) {
    if (holds)
      found.insert(key);
    else
      found.erase(key);
  }
  keys.assign(found.begin(), found.end());
  return keys;
}

}  // namespace platform
