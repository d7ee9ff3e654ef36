// The picture bucket over HTTP: PNGs stored and returned byte for byte under any object name,
// and nothing written outside the data folder whatever the name says.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Pictures.h"
#include "TestServer.h"
#include "UrlText.h"

namespace server_test {
namespace {

using json = nlohmann::json;

// The address of an object as the game sends it: each path segment percent-encoded.
std::string StoragePath(const std::string& object) {
  // Splits at each slash and encodes the pieces apart, so slashes stay slashes: "a/b" gives
  // "/storage/a/b", and an empty name gives "/storage/".
  std::string path = "/storage";
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = object.find('/', start);
    path += "/" + ranking_server::PercentEncode(object.substr(start, slash - start));
    if (slash == std::string::npos) return path;
    start = slash + 1;
  }
}

// Every file under `folder`, as paths relative to it.
std::vector<std::string> FilesUnder(const std::filesystem::path& folder) {
  // The iterator throws when the folder does not exist, so an empty list means a folder that is
  // there and has no files. The order of the files is not fixed.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (!entry.is_directory()) files.push_back(entry.path().lexically_relative(folder).string());
  return files;
}

// Gives each test a fresh server; a failed start is fatal in SetUp, so the test body is then
// skipped.
class BucketTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.started()) << server.error(); }

  httplib::Result Put(const std::string& path, const std::string& bytes) {
    return client.Put(path, bytes, "image/png");
  }

  // Must stay above client, whose initialiser asks the server for its port.
  TestServer server;
  httplib::Client client = server.Client();
};

TEST_F(BucketTest, PngIsStoredAndReturnedByteForByte) {
  // The second round puts 3 MiB on the name the first round used, so it also shows that a later
  // upload replaces the earlier one.
  for (const std::string& picture : {TinyPng(), PngOfSize(3u << 20)}) {
    auto put = Put("/storage/screencapture/mio", picture);
    ASSERT_TRUE(put);
    ASSERT_EQ(put->status, 200) << put->body;
    EXPECT_EQ(json::parse(put->body).value("size", 0u), picture.size());

    auto got = client.Get("/storage/screencapture/mio");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->get_header_value("Content-Type"), "image/png");
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print megabytes of binary on a
    // mismatch.
    EXPECT_TRUE(got->body == picture) << "the bytes came back changed";
  }
  // The restarted server has a new port, so the fixture's client is of no use after this and a new
  // one is made.
  server.Restart();
  auto afterRestart = server.Client().Get("/storage/screencapture/mio");
  ASSERT_TRUE(afterRestart);
  EXPECT_TRUE(afterRestart->body == PngOfSize(3u << 20));
}

TEST_F(BucketTest, RefusedUploadsLeaveNothingBehind) {
  struct Case {
    const char* what;
    std::string path, bytes;
    int status;
  };
  std::string tooLong = "/storage/" + std::string(257, 'n');
  for (const Case& c : {
           // Seven bytes are one short of the eight-byte PNG signature, and 8 MiB plus one is
           // 8388609 bytes, one more than the test below has accepted.
           Case{"not a PNG", "/storage/screencapture/a", "GIF89a not a png", 400},
           Case{"signature cut short", "/storage/screencapture/a", TinyPng().substr(0, 7), 400},
           Case{"empty body", "/storage/screencapture/a", "", 400},
           Case{"over 8 MiB", "/storage/screencapture/a", PngOfSize((8u << 20) + 1), 413},
           Case{"NUL in the name", "/storage/screencapture/a%00b", TinyPng(), 400},
           Case{"invalid UTF-8", "/storage/screencapture/%FF", TinyPng(), 400},
           Case{"bad escape", "/storage/screencapture/%G1", TinyPng(), 400},
           Case{"name over 256 bytes", tooLong, TinyPng(), 400},
           Case{"empty name", "/storage/", TinyPng(), 400},
       }) {
    auto answer = Put(c.path, c.bytes);
    ASSERT_TRUE(answer) << c.what;
    EXPECT_EQ(answer->status, c.status) << c.what;
    // With exceptions off, a body that is not JSON parses to a discarded value, in which contains
    // finds nothing.
    EXPECT_TRUE(json::parse(answer->body, nullptr, false).contains("error")) << c.what;
  }
  EXPECT_EQ(client.Get("/storage/screencapture/a")->status, 404);
  // Looks at the disk as well as the answers, so a partial file left by a refused upload would
  // show.
  EXPECT_EQ(FilesUnder(server.data() / "pictures"), std::vector<std::string>{});
}

TEST_F(BucketTest, ExactlyTheSizeLimitIsTaken) {
  auto answer = Put("/storage/big", PngOfSize(8u << 20));
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200) << answer->body;
}

TEST_F(BucketTest, AbsentObjectIs404) {
  auto answer = client.Get("/storage/screencapture/nobody");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 404);
  EXPECT_TRUE(json::parse(answer->body, nullptr, false).contains("error"));
}

// "%252F" is decoded once, to the text "%2F", and not a second time to a slash. All objects are
// stored before the first is read back, so two names that shared a file would show as changed
// bytes.
TEST_F(BucketTest, NamesThatClimbOutStayInsideAndRoundTrip) {
  const std::string png = TinyPng();
  // Each is a distinct object: segments and slashes are the name, never a path.
  std::vector<std::pair<std::string, std::string>> objects = {
      {"../../escaped", "/storage/..%2F..%2Fescaped"},
      {"screencapture/../../../escaped", StoragePath("screencapture/../../../escaped")},
      {"screencapture/%2F..", "/storage/screencapture/%252F.."},
      {"screencapture/a/..", "/storage/screencapture/a%2F.."},
      {"/etc/passwd", "/storage/%2Fetc%2Fpasswd"},
      {"screencapture/고양이 🐈", StoragePath("screencapture/고양이 🐈")},
  };
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The tail differs by object in letter and length: "a" for the first, "bb" for the second,
    // "ffffff" for the sixth.
    std::string bytes = png + std::string(i + 1, static_cast<char>('a' + i));
    auto put = Put(objects[i].second, bytes);
    ASSERT_TRUE(put);
    ASSERT_EQ(put->status, 200) << objects[i].first << ": " << put->body;
    EXPECT_EQ(json::parse(put->body).value("name", ""), objects[i].first);
  }
  for (std::size_t i = 0; i < objects.size(); ++i) {
    auto got = client.Get(objects[i].second);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200) << objects[i].first;
    EXPECT_TRUE(got->body == png + std::string(i + 1, static_cast<char>('a' + i)))
        << objects[i].first;
  }
  // The folder around the data folder holds the data folder and nothing else.
  std::vector<std::string> around;
  for (const auto& entry : std::filesystem::directory_iterator(server.outside()))
    around.push_back(entry.path().filename().string());
  EXPECT_EQ(around, std::vector<std::string>{"data"});
  EXPECT_FALSE(std::filesystem::exists("/tmp/escaped"));
  std::size_t pictures = 0;
  for (const std::string& file : FilesUnder(server.data())) {
    if (!file.starts_with("pictures/")) continue;
    ++pictures;
    // The search starts at 9, the length of "pictures/", so a slash found there means a subfolder.
    EXPECT_EQ(file.find('/', 9), std::string::npos) << file << " is not a plain file name";
  }
  // Six objects must give six files: fewer would mean that two names fell together, more that
  // something was left over.
  EXPECT_EQ(pictures, objects.size());
}

}  // namespace
}  // namespace server_test
