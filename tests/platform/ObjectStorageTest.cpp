// Uploads to the object store's bucket against a real loopback peer: what reaches the peer's
// raw request target for awkward names, the bucket's query, and uploads that cannot start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Http.h"
#include "platform/LoopbackPeer.h"
#include "platform/ObjectStorage.h"

using platform::Http;
using platform::ObjectStorage;
using platform::Upload;
using testing_support::LoopbackPeer;
using testing_support::PollUntilSettled;

namespace {

const std::vector<unsigned char> kPicture = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 1};

class BucketPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    peer.AnswerAll([](const httplib::Request& req, httplib::Response& res) {
      res.status = req.path.find("forbidden") != std::string::npos ? 403 : 200;
    });
    ASSERT_TRUE(peer.Start());
  }
  // Uploads `object` and waits for the answer.
  Upload PutAndSettle(ObjectStorage& storage, const std::string& object) {
    Upload upload = storage.Put(object, kPicture);
    if (upload.request) PollUntilSettled(http, upload.request);
    return upload;
  }
  LoopbackPeer peer;
  Http http;
};

TEST_F(BucketPeerTest, EachSegmentOfTheNameArrivesEncodedAndDecodesToItself) {
  ObjectStorage storage(http, peer.Address() + "/storage");
  const std::pair<std::string, std::string> cases[] = {
      {"screencapture/민지", "/storage/screencapture/%EB%AF%BC%EC%A7%80"},
      {"screencapture/my cat \"Tom\"", "/storage/screencapture/my%20cat%20%22Tom%22"},
      {"screencapture/a/../b", "/storage/screencapture/a/%2E%2E/b"},
      {"screencapture/../../etc/passwd", "/storage/screencapture/%2E%2E/%2E%2E/etc/passwd"},
      {"screencapture/.", "/storage/screencapture/%2E"},
      {"screencapture/...", "/storage/screencapture/..."},
      {"screencapture/a?b#c&d=e+f", "/storage/screencapture/a%3Fb%23c%26d%3De%2Bf"},
      {"screencapture/100%", "/storage/screencapture/100%25"},
      {"screencapture/", "/storage/screencapture/"},
      {"screencapture/a//b", "/storage/screencapture/a//b"},
  };
  for (const auto& [object, target] : cases) {
    Upload upload = PutAndSettle(storage, object);
    EXPECT_EQ(upload.state(), "done") << object << ": " << upload.request->error;
    ASSERT_FALSE(peer.seen().empty());
    const auto seen = peer.seen().back();
    EXPECT_EQ(seen.target, target) << object;
    EXPECT_EQ(seen.path, "/storage/" + object) << object;
  }
}

TEST_F(BucketPeerTest, ThePictureArrivesAsAPutOfPng) {
  ObjectStorage storage(http, peer.Address() + "/storage");
  Upload upload = storage.Put("screencapture/민지", kPicture);
  EXPECT_EQ(upload.object, "screencapture/민지");
  EXPECT_EQ(upload.bytes, kPicture.size());
  EXPECT_EQ(upload.state(), "pending");
  PollUntilSettled(http, upload.request);
  EXPECT_EQ(upload.state(), "done");
  ASSERT_EQ(peer.seen().size(), 1u);
  EXPECT_EQ(peer.seen()[0].method, "PUT");
  EXPECT_EQ(peer.seen()[0].contentType, "image/png");
  EXPECT_EQ(peer.seen()[0].body, std::string(kPicture.begin(), kPicture.end()));
}

TEST_F(BucketPeerTest, TheBucketsQueryGoesWithEveryUploadButIsNeverShown) {
  const struct {
    std::string bucket, target;
  } cases[] = {
      {"/storage?auth=s3cret", "/storage/screencapture/cat?auth=s3cret"},
      {"/storage/?auth=s3cret", "/storage/screencapture/cat?auth=s3cret"},
      {"/storage/", "/storage/screencapture/cat"},
      {"", "/screencapture/cat"},
  };
  for (const auto& c : cases) {
    ObjectStorage storage(http, peer.Address() + c.bucket);
    Upload upload = PutAndSettle(storage, "screencapture/cat");
    EXPECT_EQ(upload.state(), "done") << c.bucket;
    EXPECT_EQ(peer.seen().back().target, c.target) << c.bucket;
    EXPECT_EQ(upload.request->shownUrl.find("s3cret"), std::string::npos);
    EXPECT_EQ(storage.AddressOf("screencapture/cat"), peer.Address() + c.target);
  }
}

TEST_F(BucketPeerTest, ARefusedUploadFails) {
  ObjectStorage storage(http, peer.Address() + "/storage");
  Upload upload = PutAndSettle(storage, "screencapture/forbidden");
  EXPECT_EQ(upload.state(), "failed");
  EXPECT_EQ(upload.request->error, "HTTP 403");
}

TEST_F(BucketPeerTest, WithoutABucketOrANameNothingIsSent) {
  ObjectStorage noBucket(http, "");
  ObjectStorage storage(http, peer.Address() + "/storage");
  for (Upload upload : {noBucket.Put("screencapture/cat", kPicture), storage.Put("", kPicture)}) {
    EXPECT_EQ(upload.request, nullptr);
    EXPECT_EQ(upload.state(), "failed");
    EXPECT_EQ(upload.bytes, kPicture.size());
  }
  EXPECT_EQ(noBucket.AddressOf("screencapture/cat"), "");
  EXPECT_EQ(noBucket.recent().size(), 1u);
  EXPECT_EQ(http.pendingCount(), 0u);
  EXPECT_TRUE(peer.seen().empty());
}

TEST(ObjectStorageTest, RecentKeepsTheLastSixtyFourAndAnUploadOutlivesIt) {
  Http http;
  ObjectStorage storage(http, "");
  Upload first = storage.Put("screencapture/0", {});
  for (int i = 1; i < 70; ++i) storage.Put("screencapture/" + std::to_string(i), {});
  ASSERT_EQ(storage.recent().size(), 64u);
  EXPECT_EQ(storage.recent().front().object, "screencapture/6");
  EXPECT_EQ(storage.recent().back().object, "screencapture/69");
  EXPECT_EQ(first.object, "screencapture/0");
}

}  // namespace
