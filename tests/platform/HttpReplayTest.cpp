// The HTTP client as a recorded run is replayed: no request goes out, each settles with the
// outcome given for its number at the next poll, an outcome given early waits for its request,
// and requests are numbered as they were when the run was recorded.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Http.h"

using platform::Http;
using platform::HttpState;

namespace {

TEST(HttpReplay, RequestsSettleOnlyWithTheOutcomesGivenForTheirNumbers) {
  Http http;
  std::vector<std::pair<std::uint64_t, std::string>> settled;
  http.SetSettleObserver([&](std::uint64_t number, const platform::HttpRequest& request) {
    settled.emplace_back(number, request.body + request.error);
  });
  http.ReplayOutcomes();
  // An address nothing could answer: a replay never reaches it.
  auto first = http.Start("GET", "http://192.0.2.1:9/.json");
  auto refused = http.Start("GET", "ftp://example/");  // fails at once, as it did when recorded
  auto third = http.Start("PATCH", "http://192.0.2.1:9/.json", "{}", "application/json");
  EXPECT_EQ(refused->state, HttpState::Failed);
  EXPECT_EQ(http.pendingCount(), 2u);

  http.GiveOutcome(2, HttpState::Failed, 0, "", "Couldn't connect to server");
  http.GiveOutcome(3, HttpState::Done, 200, "later", "");  // its request is not started yet
  for (int frame = 0; frame < 30; ++frame) http.Poll();
  EXPECT_TRUE(first->pending()) << "a request without a given outcome stays pending";
  ASSERT_FALSE(third->pending());
  EXPECT_EQ(third->state, HttpState::Failed);
  EXPECT_EQ(third->error, "Couldn't connect to server");

  http.GiveOutcome(0, HttpState::Done, 200, R"({"neko":3})", "");
  auto fourth = http.Start("GET", "http://192.0.2.1:9/.json");
  EXPECT_TRUE(first->pending()) << "an outcome settles at the next poll, not at once";
  http.Poll();
  EXPECT_TRUE(first->succeeded());
  EXPECT_EQ(first->status, 200);
  EXPECT_EQ(first->body, R"({"neko":3})");
  EXPECT_TRUE(fourth->succeeded()) << "the outcome given early settles once it is started";
  EXPECT_EQ(fourth->body, "later");
  EXPECT_EQ(http.pendingCount(), 0u);
  const std::vector<std::pair<std::uint64_t, std::string>> expected = {
      {2, "Couldn't connect to server"}, {0, R"({"neko":3})"}, {3, "later"}};
  EXPECT_EQ(settled, expected);
}

TEST(HttpReplay, ARequestStillAwaitedWhenTheClientGoesIsCancelled) {
  platform::HttpRequestRef request;
  {
    Http http;
    http.ReplayOutcomes();
    request = http.Start("GET", "http://192.0.2.1:9/.json");
  }
  EXPECT_EQ(request->state, HttpState::Failed);
  EXPECT_EQ(request->error, "cancelled");
}

}  // namespace
