// The key-value save store: one SQLite file, one row per key. Each write is one transaction,
// so a crash or a kill leaves either the old or the new value whole.
//
// Every change goes through one worker thread, in the order it was asked for, so a save never
// waits for the disk on the game's frame. Reads see the newest value asked for, written yet or
// not, so the game never reads back an older record than the one it saved.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class SaveStore {
 public:
  // Opens (creating if needed) the database at `path`, with its folder. A store that cannot
  // open stays closed: writes answer false and reads answer nothing.
  explicit SaveStore(const std::string& path);
  // Waits until everything queued is on disk.
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // "save.db" in the game's preferences folder; empty when the system gives no such folder.
  static std::string DefaultPath();

  bool isOpen() const;
  const std::string& path() const { return path_; }

  // Queues the value under `key` and returns at once; false only when the store is closed.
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
