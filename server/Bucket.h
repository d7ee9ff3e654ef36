// Bucket: the picture store. Each object is a PNG file in the data folder's "pictures" folder
// under a name made from a hash of the object name (so no object name, "../x" or "a/b" alike,
// can reach a path of its own choosing), and a row that maps the object name to its file.
// A picture is written to a temporary file, flushed to disk and renamed into place before its
// row is recorded, so an answered upload survives a crash and a torn one never shows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "Database.h"
#include "Statement.h"

namespace ranking_server {

inline constexpr std::size_t kMaxPictureBytes = 8u << 20;
inline constexpr std::size_t kMaxObjectNameBytes = 256;

// Decoded object names: 1 to 256 bytes of valid UTF-8 without NUL.
bool IsAcceptedObjectName(std::string_view object);
bool IsPng(std::string_view bytes);

enum class PutOutcome { Stored, BadName, NotPng, TooLarge, Failed };

class Bucket {
 public:
  // Creates the pictures folder and the table when missing; nothing, with the reason in
  // `error`, on failure.
  static std::unique_ptr<Bucket> Open(Database& database, const std::filesystem::path& folder,
                                      std::string& error);

  PutOutcome Put(const std::string& object, std::string_view bytes);
  // The picture's bytes; nothing when no picture is stored under that name.
  std::optional<std::string> Get(const std::string& object);
  // The names of every stored object.
  std::unordered_set<std::string> Names();

 private:
  Bucket(Database& database, std::filesystem::path pictures);
  bool WriteDurably(const std::filesystem::path& file, std::string_view bytes);

  Database& database_;
  std::filesystem::path pictures_;
  std::mutex placing_;  // a rename and its row go together
  Statement record_;
  Statement find_;
  Statement names_;
};

}  // namespace ranking_server
