// The ranking board in the home room: the points sent under the nickname, the board downloaded,
// ranked and shown with the player's own place, the nickname field, the picture of the room;
// against the real ranking-server, and against hostile peers that fail in every way a network
// can, where the panel must stay as it was and the frames keep coming.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HomeFixture.h"
#include "LocalRankingServer.h"
#include "app/GetRankingRealTime.h"
#include "engine/InputField.h"
#include "engine/Text.h"
#include "platform/LoopbackPeer.h"
#include "platform/Services.h"

namespace home_test {
namespace {

using json = nlohmann::ordered_json;
using quillavo::GetRankingRealTime;

// More than any request here takes, even on a loaded machine under the sanitizers.
constexpr int kMaxPendingFrames = 60 * 1000;

class RankingFixture : public HomeFixture {
 protected:
  // The endpoint and bucket the game is given; set by StartPeer.
  std::string endpoint, bucket;
  platform::HttpOptions http;

  // Starts whatever the game talks to and sets the addresses.
  virtual void StartPeer() = 0;

  void SetUp() override {
    StartPeer();
    if (HasFatalFailure()) return;
    BootWithPeer();
    BeforeScene();
    EnterHome();
  }
  // The game's connections close before the peer stops, which would wait for them.
  void TearDown() override {
    engine.reset();
    services.reset();
  }
  // Starts the application on the same save database, speaking to the peer.
  void BootWithPeer() {
    Boot(device, [this](platform::ServicesOptions& options) {
      ASSERT_TRUE(options.settings.Set("rankingEndpoint", endpoint));
      ASSERT_TRUE(options.settings.Set("storageBucket", bucket));
      options.http = http;
    });
  }

  GetRankingRealTime& Board() { return *GetRankingRealTime::instance; }
  platform::Http& Network() { return services->http(); }

  // The newest request made with `method`; null when there is none.
  platform::HttpRequestRef Last(const std::string& method) {
    const auto& recent = Network().recent();
    for (auto it = recent.rbegin(); it != recent.rend(); ++it)
      if ((*it)->method == method) return *it;
    return nullptr;
  }
  int Count(const std::string& method) {
    int n = 0;
    for (const auto& request : Network().recent()) n += request->method == method;
    return n;
  }

  // Steps the game while `request` is on its way, checking that every step is one frame of the
  // game; returns the frames it took. The network is polled here too, as the frame does.
  int StepWhilePending(const platform::HttpRequestRef& request) {
    int frames = 0;
    while (request && request->pending() && frames < kMaxPendingFrames) {
      const long long before = engine->frameCount();
      Network().Poll();
      engine->Step();
      EXPECT_EQ(engine->frameCount(), before + 1);
      ++frames;
      if (request->pending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(request && !request->pending());
    return frames;
  }
  // Opens the panel and waits for its download to end and be shown; returns the frames the
  // request was pending.
  int LoadBoard() {
    const int before = Count("GET");
    Call("GetRankingRealTime.ShowRankingData");
    EXPECT_EQ(Count("GET"), before + 1);
    const int frames = StepWhilePending(Last("GET"));
    Steps(2);
    return frames;
  }
  // Types a nickname into the field and confirms it, as the driver does; waits for the upload.
  void SetNickName(const std::string& typed) {
    engine::OperationCall call;
    call.args = nlohmann::json::array({typed});
    ASSERT_TRUE(engine->operations().Call("GetRankingRealTime.SetNickName", call));
    if (!save().nickName.empty()) StepWhilePending(Last("PATCH"));
    Steps(1);
  }

  // Every text of the panel: the rows' names and points, the own row, the field.
  std::vector<std::string> PanelTexts() {
    std::vector<std::string> texts;
    GetRankingRealTime& b = Board();
    for (std::size_t i = 0; i < b.playerName.size(); ++i) {
      texts.push_back(b.playerName[i]->text);
      texts.push_back(b.rankingPoint[i]->text);
    }
    for (auto* own : {&b.myranking, &b.myNameText, &b.myRankingPoint})
      texts.push_back((*own)->text);
    texts.push_back(b.inputField->text);
    return texts;
  }
  // Gives every text of the panel a value of its own, to tell what a load changed.
  void MarkPanel() {
    GetRankingRealTime& b = Board();
    for (std::size_t i = 0; i < b.playerName.size(); ++i) {
      b.playerName[i]->text = "name " + std::to_string(i);
      b.rankingPoint[i]->text = "points " + std::to_string(i);
    }
    b.myranking->text = "my place";
    b.myNameText->text = "my name";
    b.myRankingPoint->text = "my points";
  }
  std::string Row(std::size_t i) {
    return Board().playerName[i]->text + " " + Board().rankingPoint[i]->text;
  }
  std::string OwnRow() {
    return Board().myranking->text + " " + Board().myNameText->text + " " +
           Board().myRankingPoint->text;
  }
  bool LoadingShown() { return Board().loadingText->activeSelf(); }
};

// ---------------------------------------------------------------- against the real server

class RankingBoardTest : public RankingFixture {
 protected:
  std::unique_ptr<testing_support::LocalRankingServer> server;
  std::string nickName;
  int localPoints = 0;

  void StartPeer() override {
    server = std::make_unique<testing_support::LocalRankingServer>();
    ASSERT_TRUE(server->running()) << server->Stderr();
    endpoint = server->Address();
    bucket = server->Bucket();
  }
  void BeforeScene() override {
    save().nickName = nickName;
    save().rankingPoint = localPoints;
    save().Save();
  }
};

TEST_F(RankingBoardTest, AnEmptyBoardLeavesEveryRowAndTheOwnRowAsTheyWere) {
  ASSERT_EQ(server->Board(), json(nullptr));
  MarkPanel();
  const std::vector<std::string> before = PanelTexts();
  LoadBoard();
  EXPECT_EQ(PanelTexts(), before);
  EXPECT_TRUE(services->alerts().shown().empty());
  EXPECT_FALSE(LoadingShown());
}

TEST_F(RankingBoardTest, ThreeMembersFillThreeOfFiveRowsAndTheRestKeepTheirText) {
  ASSERT_TRUE(server->Patch({{"Mimi", 30}}));
  ASSERT_TRUE(server->Patch({{"Bori", 70}, {"Nabi", 50}}));
  Board().playerName.resize(5);
  Board().rankingPoint.resize(5);
  MarkPanel();
  LoadBoard();
  EXPECT_EQ(Row(0), "Bori 70");
  EXPECT_EQ(Row(1), "Nabi 50");
  EXPECT_EQ(Row(2), "Mimi 30");
  EXPECT_EQ(Row(3), "name 3 points 3");
  EXPECT_EQ(Row(4), "name 4 points 4");
  EXPECT_EQ(OwnRow(), "my place my name my points") << "the player has no nickname";
}

TEST_F(RankingBoardTest, EqualPointsStandInTheOrderTheBoardGivesThem) {
  // Enough members in few groups of equal points that an unstable sort would mix them.
  for (int i = 0; i < 40; ++i) {
    const int scrambled = (i * 17) % 40;
    ASSERT_TRUE(server->Patch({{"cat" + std::to_string(scrambled), scrambled % 3}}));
  }
  ASSERT_TRUE(server->Patch({{"Top", 9}}));
  const json board = *server->Board();
  std::vector<std::string> expected{"Top 9"};
  for (int points = 2; points >= 0; --points)
    for (const auto& [name, value] : board.items())
      if (value == points) expected.push_back(name + " " + std::to_string(points));
  LoadBoard();
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(Row(i), expected[i]) << i;
}

class OwnPlaceTest : public RankingBoardTest {
 protected:
  // A second board, for a download that does not hold the player.
  std::unique_ptr<testing_support::LocalRankingServer> other;

  OwnPlaceTest() {
    nickName = "Tora";
    localPoints = 7;  // ahead of the 3 the server has: the own row shows the local points
  }
};

TEST_F(OwnPlaceTest, APlaceBelowTheLastRowIsStillFound) {
  StepWhilePending(Last("PATCH"));
  ASSERT_EQ((*server->Board())["Tora"], 7) << "the room's start sent the points";
  json members;
  for (int i = 0; i < 11; ++i) members["player" + std::to_string(i)] = 100 - i;
  members["Tora"] = 3;
  members["last"] = 1;
  ASSERT_TRUE(server->Patch(members));
  MarkPanel();
  LoadBoard();
  EXPECT_EQ(Row(0), "player0 100");
  EXPECT_EQ(Row(9), "player9 91");
  EXPECT_EQ(OwnRow(), "12 Tora 7");
}

TEST_F(OwnPlaceTest, APlayerTheBoardDoesNotHoldKeepsTheirOwnRow) {
  // The upload at the start has not reached this board: another server answers the download.
  other = std::make_unique<testing_support::LocalRankingServer>();
  ASSERT_TRUE(other->running());
  ASSERT_TRUE(other->Patch({{"Bori", 70}, {"Nabi", 50}}));
  ASSERT_TRUE(services->settings().Set("rankingEndpoint", other->Address()));
  MarkPanel();
  LoadBoard();
  EXPECT_EQ(Row(0), "Bori 70");
  EXPECT_EQ(OwnRow(), "my place my name my points");
}

TEST_F(OwnPlaceTest, AnEmptyNicknameStopsEveryUploadAndLeavesTheOldEntry) {
  StepWhilePending(Last("PATCH"));
  const int patches = Count("PATCH");
  ASSERT_EQ(patches, 1) << "the room's start sent the points";
  SetNickName("");
  EXPECT_EQ(save().nickName, "");
  save().rankingPoint = 50;
  EnterHome();
  Steps(5);
  EXPECT_EQ(Count("PATCH"), patches);
  EXPECT_EQ(*server->Board(), (json{{"Tora", 7}}));
  // A load with no nickname empties the field.
  Board().inputField->text = "half typed";
  LoadBoard();
  EXPECT_EQ(Board().inputField->text, "");
}

TEST_F(RankingBoardTest, ConfirmingANicknameOnTheOpenPanelShowsThePlayerInTheirPlace) {
  ASSERT_TRUE(server->Patch({{"Bori", 70}, {"Nabi", 50}}));
  LoadBoard();
  save().rankingPoint = 60;
  const int loads = Count("GET");
  SetNickName("Tora");
  ASSERT_EQ(Count("GET"), loads + 1) << "the board comes down again once the points are up";
  StepWhilePending(Last("GET"));
  Steps(2);
  EXPECT_EQ(Row(1), "Tora 60");
  EXPECT_EQ(OwnRow(), "2 Tora 60");

  // With the panel shut, a new nickname is only sent.
  Board().rankingCanvas->SetActive(false);
  SetNickName("Tora2");
  Steps(3);
  EXPECT_EQ(Count("GET"), loads + 1);
}

TEST_F(RankingBoardTest, ANicknameOfSignsAndLettersRoundTripsThroughBoardAndBucket) {
  // Twelve characters: the most the field takes.
  const std::string name = "a\"b\\c/d.고양ねこ";
  save().rankingPoint = 41;
  SetNickName(name);
  EXPECT_EQ(save().nickName, name);
  const platform::HttpRequestRef patch = Last("PATCH");
  ASSERT_TRUE(patch && patch->succeeded()) << (patch ? patch->error : "no upload");
  EXPECT_EQ(patch->bytesSent, json({{name, 41}}).dump().size());
  EXPECT_EQ(*server->Board(), (json{{name, 41}}));
  // The record keeps it too, and the next start sends it again.
  BootWithPeer();
  EnterHome();
  EXPECT_EQ(save().nickName, name);
  ASSERT_EQ(Count("PATCH"), 1);
  StepWhilePending(Last("PATCH"));

  LoadBoard();
  EXPECT_EQ(Row(0), name + " 41");
  EXPECT_EQ(OwnRow(), "1 " + name + " 41");

  // The picture goes under "screencapture/" and the nickname, the room alone on it.
  Call("GetRankingRealTime.ShowRankingData");
  Call("Home.OpenRewards");
  Board().UploadCloudRoom();
  EXPECT_FALSE(refs.rankingPanel->activeSelf());
  EXPECT_FALSE(refs.canvas->activeSelf());
  Steps(1);
  for (engine::GameObject* panel :
       {refs.rankingPanel, refs.rewardPanel, refs.settingPanel, refs.canvas})
    EXPECT_TRUE(panel->activeSelf()) << panel->name << " is shown again, whether it was or not";
  const auto& uploads = services->objectStorage().recent();
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads.back().object, "screencapture/" + name);
  StepWhilePending(uploads.back().request);
  EXPECT_EQ(uploads.back().state(), "done") << uploads.back().request->error;
  // The name's slash makes two levels under "screencapture/".
  std::optional<std::string> picture =
      server->Object("screencapture/" + platform::PercentEncode("a\"b\\c") + "/" +
                     platform::PercentEncode("d.고양ねこ"));
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->size(), uploads.back().bytes);
  EXPECT_EQ(picture->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(RankingBoardTest, TheFieldKeepsNamesTheBoardAccepts) {
  struct Case {
    std::string typed, kept;
  } cases[] = {
      {"abcdefghijklmnop", "abcdefghijkl"},  // twelve characters at most
      {"고양이고양이고양이고양이고양이", "고양이고양이고양이고양이"},
      {"ta\tb\x01\x7f"
       "c\xc2\x85"
       "d",
       "tabcd"},  // no control characters, C0, DEL or C1
      {"two\nlines\r", "twolines"},
      {"é ü", "é ü"},
  };
  for (const Case& c : cases) {
    SetNickName(c.typed);
    EXPECT_EQ(save().nickName, c.kept) << c.typed;
    EXPECT_EQ(Board().inputField->text, c.kept);
  }
  EXPECT_EQ(Last("PATCH")->state, platform::HttpState::Done);
  EXPECT_EQ(*server->Board(), (json{{"abcdefghijkl", 0},
                                    {"고양이고양이고양이고양이", 0},
                                    {"tabcd", 0},
                                    {"twolines", 0},
                                    {"é ü", 0}}));
}

// ---------------------------------------------------------------- hostile peers

// A peer that answers the board's address with whatever a case gives.
class HostilePeerTest : public RankingFixture {
 protected:
  std::unique_ptr<testing_support::LoopbackPeer> peer;

  void StartPeer() override {
    peer = MakePeer();
    peer->AnswerAll([this](const httplib::Request&, httplib::Response& res) { Answer(res); });
    ASSERT_TRUE(peer->Start());
    endpoint = peer->Address(scheme);
    bucket = endpoint + "/storage";
  }
  void BeforeScene() override {
    save().nickName = "Tora";
    save().Save();
  }
  virtual std::unique_ptr<testing_support::LoopbackPeer> MakePeer() {
    return std::make_unique<testing_support::LoopbackPeer>();
  }
  virtual void Answer(httplib::Response& res) = 0;
  std::string scheme = "http";

  // Loads against the peer and checks the panel stayed as it was; returns the frames the
  // request was pending.
  int LoadExpectingNoChange() {
    MarkPanel();
    const std::vector<std::string> before = PanelTexts();
    const int frames = LoadBoard();
    EXPECT_EQ(PanelTexts(), before);
    EXPECT_FALSE(LoadingShown());
    return frames;
  }
  void ExpectAlert(const std::string& message) {
    const auto& shown = services->alerts().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back().title, "Error");
    EXPECT_EQ(shown.back().message, message);
    EXPECT_EQ(shown.back().button, "OK");
  }
};

struct BodyCase {
  const char* name;
  int status;
  std::string body;
  // The alert's message, empty when none is due.
  std::string alert;
};

void PrintTo(const BodyCase& c, std::ostream* out) {
  *out << c.name;
}

class BadAnswerTest : public HostilePeerTest, public testing::WithParamInterface<BodyCase> {
 protected:
  void Answer(httplib::Response& res) override {
    res.status = GetParam().status;
    res.set_content(GetParam().body, "application/json");
  }
};

TEST_P(BadAnswerTest, LeavesThePanelAsItWas) {
  LoadExpectingNoChange();
  if (GetParam().alert.empty())
    EXPECT_TRUE(services->alerts().shown().empty());
  else
    ExpectAlert(GetParam().alert);
}

INSTANTIATE_TEST_SUITE_P(
    Ranking, BadAnswerTest,
    testing::Values(BodyCase{"ServerError", 500, R"({"Bori":70})", "HTTP 500"},
                    BodyCase{"NotFound", 404, "", "HTTP 404"},
                    BodyCase{"Malformed", 200, R"({"Bori":70,)", ""},
                    BodyCase{"EmptyBody", 200, "", ""},
                    BodyCase{"NotAnObject", 200, R"([["Bori",70]])", ""},
                    BodyCase{"TooLarge", 200, "{\"big\":\"" + std::string(10 << 20, 'x') + "\"}",
                             "answer larger than 1048576 bytes"},
                    BodyCase{"DeepNesting", 200, std::string(100000, '['), ""},
                    BodyCase{"NestedMember", 200, R"({"Bori":{"points":70}})", ""},
                    BodyCase{"FractionalPoints", 200, R"({"Bori":70,"Nabi":1.5})", ""},
                    BodyCase{"PointsAsText", 200, R"({"Bori":70,"Nabi":"50"})", ""},
                    BodyCase{"PointsAsFlag", 200, R"({"Bori":true})", ""},
                    BodyCase{"PointsNull", 200, R"({"Bori":null})", ""},
                    BodyCase{"PointsAboveInt", 200, R"({"Bori":2147483648})", ""},
                    BodyCase{"PointsBelowInt", 200, R"({"Bori":-2147483649})", ""}),
    [](const testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

// The limits of int are points like any others.
class IntLimitsTest : public HostilePeerTest {
 protected:
  void Answer(httplib::Response& res) override {
    res.set_content(R"({"low":-2147483648,"high":2147483647})", "application/json");
  }
};

TEST_F(IntLimitsTest, AreShown) {
  LoadBoard();
  EXPECT_EQ(Row(0), "high 2147483647");
  EXPECT_EQ(Row(1), "low -2147483648");
  EXPECT_TRUE(services->alerts().shown().empty());
}

// Holds answers back until the test lets them go.
class Gate {
 public:
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    open_.wait_for(lock, std::chrono::seconds(60), [this] { return isOpen_; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    isOpen_ = true;
    open_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable open_;
  bool isOpen_ = false;
};

class SilentPeerTest : public HostilePeerTest {
 protected:
  Gate gate;
  SilentPeerTest() { http.totalTimeoutMs = 1500; }
  ~SilentPeerTest() override {
    gate.Open();
    peer.reset();
  }
  void Answer(httplib::Response& res) override {
    gate.Wait();
    res.set_content(R"({"late":1})", "application/json");
  }
};

TEST_F(SilentPeerTest, TimesOutWithAnAlertWhileTheFramesKeepComing) {
  Call("GetRankingRealTime.ShowRankingData");
  Steps(1);
  EXPECT_TRUE(LoadingShown()) << "the panel says the board is on its way";
  MarkPanel();
  const std::vector<std::string> before = PanelTexts();
  const int frames = StepWhilePending(Last("GET"));
  Steps(2);
  EXPECT_GT(frames, 30);
  EXPECT_EQ(PanelTexts(), before);
  EXPECT_FALSE(LoadingShown());
  ExpectAlert("Timeout was reached");
}

class NoServerTest : public HostilePeerTest {
 protected:
  void StartPeer() override {
    HostilePeerTest::StartPeer();
    peer->Stop();  // the port is free again: connections are refused
  }
  void Answer(httplib::Response&) override {}
};

TEST_F(NoServerTest, AlertsWithTheNetworksWordsAndLeavesThePanel) {
  LoadExpectingNoChange();
  ExpectAlert("Couldn't connect to server");
  // The upload at the start failed silently.
  EXPECT_EQ(Last("PATCH")->state, platform::HttpState::Failed);
  EXPECT_EQ(services->alerts().shown().size(), 1u);
}

// An https peer whose certificate nobody vouches for.
class UntrustedPeerTest : public HostilePeerTest {
 protected:
  testing_support::TempFolder certificates;
  std::unique_ptr<testing_support::LoopbackPeer> MakePeer() override {
    const std::string key = certificates.File("k.pem"), cert = certificates.File("c.pem");
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -days 1 -keyout '" +
        key + "' -out '" + cert + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    scheme = "https";
    return std::make_unique<testing_support::LoopbackPeer>(cert, key);
  }
  void Answer(httplib::Response& res) override {
    res.set_content(R"({"Bori":70})", "application/json");
  }
};

TEST_F(UntrustedPeerTest, IsRefusedWithAnAlert) {
  LoadExpectingNoChange();
  const auto& shown = services->alerts().shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.back().title, "Error");
  EXPECT_FALSE(shown.back().message.empty());
  EXPECT_TRUE(peer->seen().empty()) << "no request got through the refused handshake";
}

}  // namespace
}  // namespace home_test
