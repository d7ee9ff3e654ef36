// Bucket: durable picture files named by the SHA-256 of their object name.
#include "Bucket.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

#include "Sha256.h"
#include "Utf8.h"

namespace ranking_server {
namespace {

// Keeps PNG pictures as files in one folder, with a database row per object that names its file.
// Bucket::Open prepares the folder, the table and the statements. Put checks the name and bytes,
// writes a temporary file, renames it into place and only then records the row. Get goes from the
// row to the file, while Names reads the rows alone. The prepared statements are shared by these
// methods and run only under the database's lock; Put takes placing_ before that lock.
constexpr const char* kTemporaryPrefix = ".upload-";
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Hashing gives names of one length without slashes, whatever the object is called. The same
// object gets the same file name each time, so a new upload replaces the old picture.
std::string FileNameOf(const std::string& object) {
  return HexOf(Sha256(object)) + ".png";
}

// Only names the bucket makes itself are read back.
bool IsPictureFileName(const std::string& name) {
  // An empty name, which Get passes when it found no row, is refused. A slash is not among the
  // permitted characters and two dots in a row are refused, so the name cannot lead out of the
  // pictures folder.
  return !name.empty() && name.find_first_not_of("0123456789abcdef.png") == std::string::npos &&
         name.find("..") == std::string::npos;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only part of the bytes: if it takes 4 of 10, the next turn offers the
    // remaining 6. An interrupted call is repeated, while a result of 0 counts as failure, so the
    // loop cannot spin without progress.
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Syncing a file does not cover its entry in the folder, so a rename is sure to outlast a crash
// only after the folder is synced too.
bool SyncFolder(const std::filesystem::path& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

}  // namespace

bool IsAcceptedObjectName(std::string_view object) {
  return !object.empty() && object.size() <= kMaxObjectNameBytes &&
         object.find('\0') == std::string_view::npos && IsValidUtf8(object);
}

bool IsPng(std::string_view bytes) {
  // The length is tested first so that memcmp never reads past a short input.
  return bytes.size() >= sizeof kPngSignature &&
         std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

Bucket::Bucket(Database& database, std::filesystem::path pictures)
    : database_(database),
      pictures_(std::move(pictures)),
      record_(database.handle(),
              "INSERT INTO pictures(object, file, bytes, uploaded_at) VALUES(?1, ?2, ?3, ?4) "
              "ON CONFLICT(object) DO UPDATE SET file = excluded.file, bytes = excluded.bytes, "
              "uploaded_at = excluded.uploaded_at"),
      find_(database.handle(), "SELECT file FROM pictures WHERE object = ?1"),
      names_(database.handle(), "SELECT object FROM pictures") {}

std::unique_ptr<Bucket> Bucket::Open(Database& database, const std::filesystem::path& folder,
                                     std::string& error) {
  std::filesystem::path pictures = folder / "pictures";
  std::error_code ec;
  std::filesystem::create_directories(pictures, ec);
  if (ec) {
    error = "cannot make " + pictures.string() + ": " + ec.message();
    return nullptr;
  }
  // Uploads cut short by a crash left their temporary files; no row names them.
  for (const auto& entry : std::filesystem::directory_iterator(pictures, ec))
    if (entry.path().filename().string().starts_with(kTemporaryPrefix))
      std::filesystem::remove(entry.path(), ec);
  std::lock_guard hold(database.lock());
  if (!database.Execute("CREATE TABLE IF NOT EXISTS pictures ("
                        "object TEXT PRIMARY KEY, "
                        "file TEXT NOT NULL, "
                        "bytes INTEGER NOT NULL, "
                        "uploaded_at INTEGER NOT NULL)",
                        error))
    return nullptr;
  // Made after the table, because the constructor prepares statements that name it. The lock is
  // still held, so LastError below belongs to this attempt.
  std::unique_ptr<Bucket> bucket(new Bucket(database, pictures));
  if (!bucket->record_.ok() || !bucket->find_.ok() || !bucket->names_.ok()) {
    error = database.LastError();
    return nullptr;
  }
  return bucket;
}

PutOutcome Bucket::Put(const std::string& object, std::string_view bytes) {
  if (!IsAcceptedObjectName(object)) return PutOutcome::BadName;
  if (bytes.size() > kMaxPictureBytes) return PutOutcome::TooLarge;
  if (!IsPng(bytes)) return PutOutcome::NotPng;

  std::string fileName = FileNameOf(object);
  // The temporary file lies in the folder of its target because rename replaces a file in one step
  // only within a filesystem.
  std::string temporary = (pictures_ / (std::string(kTemporaryPrefix) + "XXXXXX")).string();
  int fd = mkstemp(temporary.data());
  if (fd < 0) return PutOutcome::Failed;
  bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  // close stands first in the expression so that the descriptor is released even when writing
  // failed.
  written = close(fd) == 0 && written;
  if (!written) {
    unlink(temporary.c_str());
    return PutOutcome::Failed;
  }

  // Held from the rename until the row is recorded, so two uploads of one object cannot interleave
  // and the row's size and time belong to the file placed last. The slow writing above stays
  // outside it.
  std::lock_guard place(placing_);
  if (rename(temporary.c_str(), (pictures_ / fileName).c_str()) != 0) {
    unlink(temporary.c_str());
    return PutOutcome::Failed;
  }
  if (!SyncFolder(pictures_)) return PutOutcome::Failed;
  auto now = std::chrono::duration_cast<std::chrono::seconds>(
                 std::chrono::system_clock::now().time_since_epoch())
                 .count();
  std::lock_guard hold(database_.lock());
  bool recorded = record_.Reset()
                      .Bind(1, object)
                      .Bind(2, fileName)
                      .Bind(3, static_cast<std::int64_t>(bytes.size()))
                      .Bind(4, static_cast<std::int64_t>(now))
                      .Run();
  return recorded ? PutOutcome::Stored : PutOutcome::Failed;
}

std::optional<std::string> Bucket::Get(const std::string& object) {
  std::string fileName;
  {
    std::lock_guard hold(database_.lock());
    find_.Reset().Bind(1, object);
    if (find_.Row()) fileName = find_.Text(0);
    // Ends the query before the lock is released. The file is read without the lock, so a large
    // picture does not hold up other users of the database.
    find_.Reset();
  }
  if (!IsPictureFileName(fileName)) return std::nullopt;
  std::ifstream in(pictures_ / fileName, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unordered_set<std::string> Bucket::Names() {
  std::lock_guard hold(database_.lock());
  std::unordered_set<std::string> names;
  names_.Reset();
  while (names_.Row()) names.insert(names_.Text(0));
  names_.Reset();
  return names;
}

}  // namespace ranking_server
