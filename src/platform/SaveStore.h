// The key-value save store: one SQLite file, one row per key. Each write is one transaction,
// so a crash or a kill leaves either the old or the new value whole.
//
// Every change goes through one worker thread, in the order it was asked for, so a save never
// waits for the disk on the game's frame. Reads see the newest value asked for, written yet or
// not, so the game never reads back an older record than the one it saved.
//
// A database that can be read but not written (a read-only folder or mount, a full disk that
// cannot take SQLite's side files) opens for reading only: what it holds is still read, and
// nothing is ever written to it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class SaveStore {
 public:
  // How the database could be opened.
  enum class Access { Closed, ReadOnly, ReadWrite };

  // What a read found: the value under the key, or none; `failed` when the database did not
  // answer (locked, damaged), so that the key may hold a value all the same.
  struct Loaded {
    std::optional<std::string> value;
    bool failed = false;
  };

  // Opens (creating if needed) the database at `path`, with its folder. A database that cannot
  // be set up for writing, or whose pages do not all read back, is opened for reading only; a
  // store that cannot be read either stays closed: writes answer false and reads answer
  // nothing. A database another program holds locked is read only if its lock lets readers
  // through, never around the lock.
  explicit SaveStore(const std::string& path);
  // Waits until everything queued is on disk.
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // "save.db" in the game's preferences folder; empty when the system gives no such folder.
  static std::string DefaultPath();

  Access access() const;
  // Reads can be answered (also when the store is read-only).
  bool isOpen() const;
  // Writes can be tried.
  bool isWritable() const;
  const std::string& path() const { return path_; }

  // Queues the value under `key` and returns at once; false only when the store cannot write.
  // While the newest queued change is a write of the same key that has not begun, it takes
  // these bytes instead, so a burst of saves costs one write. A change never overtakes one
  // asked for before it: what reaches the disk is always a state the caller had.
  bool StoreAsync(const std::string& key, std::string bytes);
  // Replaces the value under `key` after everything queued before; true once it is on disk.
  bool Store(const std::string& key, const std::string& bytes);
  // Waits until everything queued so far has been written (or has failed).
  void Flush();
  // Writes queued by StoreAsync that the database refused, since the store opened.
  int failedWrites() const;

  bool Has(const std::string& key);
  std::optional<std::string> Load(const std::string& key);
  // As Load, and tells a key that holds nothing from a database that did not answer.
  Loaded LoadChecked(const std::string& key);
  // Renames a key, replacing any value under `toKey`, after everything queued before; false
  // when `fromKey` holds nothing.
  bool Move(const std::string& fromKey, const std::string& toKey);
  // Queues the removal of `key` and returns at once, as StoreAsync.
  bool RemoveAsync(const std::string& key);
  // True when the key is gone afterwards (also when it never existed); after everything queued
  // before.
  bool Remove(const std::string& key);
  // The keys that begin with `prefix`, in order.
  std::vector<std::string> Keys(const std::string& prefix = "");

 private:
  struct Impl;
  std::string path_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
