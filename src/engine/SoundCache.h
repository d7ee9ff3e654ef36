// SoundCache: rendered sounds kept on disk, so that a later start reads them instead of
// synthesizing them again. Each sound is one file, found by its kind and name and checked
// against a key of the parameters it was made from (and the synthesizer's version), its size
// and a checksum of its samples; anything else (missing, foreign, truncated, damaged) is
// ignored and written anew. Files are written whole under a temporary name and then renamed,
// so a reader never sees half a file, even with several copies of the game running.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SoundCache {
 public:
  // An empty folder keeps nothing.
  explicit SoundCache(std::string folder) : folder_(std::move(folder)) {}

  // $QUILLAVO_SOUND_CACHE when set (empty: no cache), else $XDG_CACHE_HOME/quillavo/sounds,
  // else ~/.cache/quillavo/sounds, else a "sounds" folder beside the preferences.
  static std::string DefaultFolder();

  // A plain file name: not empty, no folders, nothing hidden.
  static bool PlainName(std::string_view name);

  // The key of a sound of that kind ("effect", "music") made from that parameter text.
  static std::uint64_t Key(std::string_view kind, std::string_view parameters);

  // The kept samples of the sound: nothing unless the file is whole, has this key and holds
  // exactly `sampleCount` samples at `sampleRate`.
  std::optional<std::vector<std::int16_t>> Read(std::string_view kind, std::string_view name,
                                                std::uint64_t key, int sampleRate,
                                                std::size_t sampleCount) const;
  // Keeps the samples; false when the folder or the file cannot be written.
  bool Write(std::string_view kind, std::string_view name, std::uint64_t key, int sampleRate,
             const std::vector<std::int16_t>& samples) const;

  const std::string& folder() const { return folder_; }
  // Where the sound of that kind and name is kept (both plain names).
  std::string PathOf(std::string_view kind, std::string_view name) const;

 private:
  std::string folder_;
};

}  // namespace engine
