// ObjectStorage: uploads to the bucket as HTTP PUTs, one per object.
#include "platform/ObjectStorage.h"

#include <utility>

namespace platform {

namespace {

constexpr std::size_t kRecentKept = 64;

// One segment of an object name as it goes into the address.
std::string EncodedSegment(const std::string& segment) {
  if (segment == ".") return "%2E";
  if (segment == "..") return "%2E%2E";
  return PercentEncode(segment);
}

// "/" followed by each "/"-separated segment of the name, encoded.
std::string ObjectPath(const std::string& object) {
  std::string path;
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = object.find('/', start);
    path += "/" + EncodedSegment(object.substr(start, slash - start));
    if (slash == std::string::npos) return path;
    start = slash + 1;
  }
}

}  // namespace

std::string Upload::state() const {
  return request ? HttpStateName(request->state) : "failed";
}

ObjectStorage::ObjectStorage(Http& http, std::string bucket)
    : http_(http), bucket_(std::move(bucket)) {}

Upload ObjectStorage::Put(const std::string& object, std::vector<unsigned char> bytes,
                          const std::string& contentType) {
  Upload upload{object, bytes.size(), nullptr};
  if (!bucket_.empty() && !object.empty())
    upload.request =
        http_.Start("PUT", AddressOf(object), std::string(bytes.begin(), bytes.end()), contentType);
  recent_.push_back(upload);
  if (recent_.size() > kRecentKept) recent_.pop_front();
  return upload;
}

std::string ObjectStorage::AddressOf(const std::string& object) const {
  if (bucket_.empty()) return {};
  return JoinAddress(SplitQuery(bucket_), ObjectPath(object));
}

}  // namespace platform
