// The key-value save store: one SQLite file, one row per key. Each write is one transaction,
// so a crash or a kill leaves either the old or the new value whole.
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
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // "save.db" in the game's preferences folder; empty when the system gives no such folder.
  static std::string DefaultPath();

  bool isOpen() const;
  const std::string& path() const { return path_; }

  // Replaces the value under `key`.
  bool Store(const std::string& key, const std::string& bytes);
  bool Has(const std::string& key);
  std::optional<std::string> Load(const std::string& key);
  // Renames a key, replacing any value under `toKey`; false when `fromKey` holds nothing.
  bool Move(const std::string& fromKey, const std::string& toKey);
  // True when the key is gone afterwards (also when it never existed).
  bool Remove(const std::string& key);
  // The keys that begin with `prefix`, in order.
  std::vector<std::string> Keys(const std::string& prefix = "");

 private:
  struct Impl;
  std::string path_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
