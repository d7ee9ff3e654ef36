// Placeholder until the real uploads land.
#include "platform/ObjectStorage.h"

namespace platform {

std::string Upload::state() const {
  return request ? HttpStateName(request->state) : "failed";
}

ObjectStorage::ObjectStorage(Http& http, std::string bucket)
    : http_(http), bucket_(std::move(bucket)) {}

const Upload& ObjectStorage::Put(const std::string& object, std::vector<unsigned char> bytes,
                                 const std::string&) {
  recent_.push_back({object, bytes.size(), nullptr});
  return recent_.back();
}

std::string ObjectStorage::AddressOf(const std::string& object) const {
  return bucket_ + "/" + object;
}

}  // namespace platform
