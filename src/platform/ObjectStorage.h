// ObjectStorage: the cloud object store's bucket. An upload is an HTTP PUT of the bytes to the
// bucket address followed by "/" and the object name, each of the name's path segments
// percent-encoded, so that no name can reach another object or path ("a/../b" stays three
// segments: "a", "..", "b" are sent as "a/%2E%2E/b"). A query on the bucket address
// ("?auth=...") is carried over to every upload.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Http.h"

namespace platform {

struct Upload {
  std::string object;  // the object name, as given
  std::size_t bytes = 0;
  HttpRequestRef request;  // null when no bucket is set (the upload failed at once)
  // "pending", "done" or "failed".
  std::string state() const;
};

class ObjectStorage {
 public:
  // `bucket`: the bucket address ("http://127.0.0.1:8960/storage"); empty: every upload fails.
  ObjectStorage(Http& http, std::string bucket);

  // Starts the upload of `bytes` under `object` and returns it (a copy: it shares the request,
  // so it stays valid after recent() has let it go); the answer is the caller's to read or to
  // ignore. With no bucket, or an empty name, the upload fails at once.
  Upload Put(const std::string& object, std::vector<unsigned char> bytes,
             const std::string& contentType = "image/png");

  // The address an object is uploaded to (secrets included; never print it); empty when no
  // bucket is set. Segments "." and ".." are sent as "%2E" and "%2E%2E" so that neither the
  // client nor a server folds them into another path; empty segments are kept.
  std::string AddressOf(const std::string& object) const;

  // The uploads started lately, oldest first (at most 64 are kept).
  const std::deque<Upload>& recent() const { return recent_; }

 private:
  Http& http_;
  std::string bucket_;
  std::deque<Upload> recent_;
};

}  // namespace platform
