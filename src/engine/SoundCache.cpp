// Rendered sounds on disk: one checked file per sound, written atomically.
#include "engine/SoundCache.h"

#include <SDL.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/Synth.h"

namespace engine {

namespace {

// Stores rendered 16-bit samples as raw files and hands them back only when the whole header
// agrees with what the caller expects. A caller derives a key from the sound's kind and parameter
// text and passes the same key to Read and Write, so changed parameters or a new Synth::kVersion
// simply stop the old file from matching. Read reports every mismatch or failure as nothing found,
// which leaves the caller to make the sound and Write it over the old file. The object holds no
// state but its folder, and an empty folder turns both calls off.
constexpr std::array<char, 8> kMagic = {'Q', 'L', 'V', 'S', 'N', 'D', '\1', '\0'};
// The most samples a file may claim: three minutes of music and a margin.
constexpr std::uint64_t kMostSamples = 200ull * Synth::kSampleRate;

// The order of the fields leaves no padding: 8 + 4 + 4 + 3 * 8 = 40 bytes. Numbers are stored in
// the machine's own byte order.
struct Header {
  std::array<char, 8> magic = kMagic;
  std::uint32_t synthVersion = Synth::kVersion;
  std::uint32_t sampleRate = 0;
  std::uint64_t key = 0;
  std::uint64_t sampleCount = 0;
  std::uint64_t checksum = 0;
};
static_assert(sizeof(Header) == 40, "the header is read and written as it lies in memory");

constexpr std::uint64_t kFnvOffset = 0xCBF29CE484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001B3ull;

// Takes the running hash, so that pieces can be chained as Key does. A size of zero returns the
// hash unchanged without touching `data`.
std::uint64_t Fnv1a(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
  return hash;
}

// Eight bytes at a time: the samples of a long piece are checked in a few milliseconds.
std::uint64_t SamplesChecksum(const std::vector<std::int16_t>& samples) {
  std::uint64_t hash = kFnvOffset ^ samples.size();
  const auto* bytes = reinterpret_cast<const unsigned char*>(samples.data());
  const std::size_t size = samples.size() * sizeof(std::int16_t);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    // Copied rather than read through a cast pointer, because samples are aligned for two bytes
    // and not for eight.
    std::memcpy(&word, bytes + i, 8);
    hash = (hash ^ word) * kFnvPrime;
    // Multiplying carries differences only towards the high bits; this folds them back into the
    // low ones.
    hash ^= hash >> 29;
  }
  // The bytes that fill no whole word: five samples are 10 bytes, one word above and two bytes
  // here.
  return Fnv1a(hash, bytes + i, size - i);
}

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string SoundCache::DefaultFolder() {
  // Tested for null and not through FromEnvironment, which would make a variable set to nothing
  // look like an unset one.
  if (const char* chosen = std::getenv("QUILLAVO_SOUND_CACHE")) return chosen;
  if (std::string xdg = FromEnvironment("XDG_CACHE_HOME"); !xdg.empty())
    return xdg + "/quillavo/sounds";
  if (std::string home = FromEnvironment("HOME"); !home.empty())
    return home + "/.cache/quillavo/sounds";
  std::string folder;
  if (char* prefs = SDL_GetPrefPath("quillavo", "quillavo")) {
    // SDL's path already ends in a separator. If SDL gives none, the folder stays empty and
    // nothing is cached.
    folder = std::string(prefs) + "sounds";
    SDL_free(prefs);
  }
  return folder;
}

bool SoundCache::PlainName(std::string_view name) {
  // The leading dot also rules out "." and "..".
  if (name.empty() || name.front() == '.') return false;
  return name.find_first_of("/\\") == std::string_view::npos;
}

std::uint64_t SoundCache::Key(std::string_view kind, std::string_view parameters) {
  const std::uint32_t version = Synth::kVersion;
  std::uint64_t hash = Fnv1a(kFnvOffset, &version, sizeof version);
  hash = Fnv1a(hash, kind.data(), kind.size());
  // The zero byte marks where the kind ends, so that "ab" with "c" and "a" with "bc" hash
  // different bytes.
  hash = Fnv1a(hash, "\0", 1);
  return Fnv1a(hash, parameters.data(), parameters.size());
}

std::string SoundCache::PathOf(std::string_view kind, std::string_view name) const {
  return folder_ + "/" + std::string(kind) + "-" + std::string(name) + ".pcm";
}

std::optional<std::vector<std::int16_t>> SoundCache::Read(std::string_view kind,
                                                          std::string_view name, std::uint64_t key,
                                                          int sampleRate,
                                                          std::size_t sampleCount) const {
  if (folder_.empty() || !PlainName(kind) || !PlainName(name) || sampleCount > kMostSamples)
    return std::nullopt;
  std::ifstream in(PathOf(kind, name), std::ios::binary);
  if (!in) return std::nullopt;
  Header header;
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return std::nullopt;
  if (header.magic != kMagic ||
      header.synthVersion != static_cast<std::uint32_t>(Synth::kVersion) || header.key != key ||
      header.sampleRate != static_cast<std::uint32_t>(sampleRate) ||
      header.sampleCount != sampleCount)
    return std::nullopt;
  // Sized by the caller's count, which the header has just matched and kMostSamples bounds, so a
  // damaged header cannot ask for a huge block.
  std::vector<std::int16_t> samples(sampleCount);
  const auto bytes = static_cast<std::streamsize>(sampleCount * sizeof(std::int16_t));
  if (!in.read(reinterpret_cast<char*>(samples.data()), bytes)) return std::nullopt;
  if (in.peek() != std::char_traits<char>::eof()) return std::nullopt;  // longer than it says
  if (SamplesChecksum(samples) != header.checksum) return std::nullopt;
  return samples;
}

bool SoundCache::Write(std::string_view kind, std::string_view name, std::uint64_t key,
                       int sampleRate, const std::vector<std::int16_t>& samples) const {
  if (folder_.empty() || !PlainName(kind) || !PlainName(name) || samples.size() > kMostSamples)
    return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return false;
  static std::atomic<unsigned> written{0};
  const std::string path = PathOf(kind, name);
  // The process id keeps running copies apart and the counter keeps apart the writes within one
  // process. It lies in the same folder as the final file, so the rename stays on one file system.
  const std::string temporary =
      path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(written.fetch_add(1));
  Header header;
  header.sampleRate = static_cast<std::uint32_t>(sampleRate);
  header.key = key;
  header.sampleCount = samples.size();
  header.checksum = SamplesChecksum(samples);
  bool ok = false;
  if (std::FILE* file = std::fopen(temporary.c_str(), "wb")) {
    const std::size_t bytes = samples.size() * sizeof(std::int16_t);
    // fwrite returns 0 for an empty block, so a sound without samples must skip the second write
    // to count as written.
    ok = std::fwrite(&header, sizeof header, 1, file) == 1 &&
         (bytes == 0 || std::fwrite(samples.data(), bytes, 1, file) == 1);
    // Closing comes first in the expression so that it happens even after a failed write. It also
    // flushes, so a full disk may show only here.
    ok = std::fclose(file) == 0 && ok;
  }
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

}  // namespace engine
