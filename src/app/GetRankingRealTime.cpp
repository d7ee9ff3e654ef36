// GetRankingRealTime: uploading the points, downloading and ranking the board, the nickname and
// the picture of the room.
#include "app/GetRankingRealTime.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/BoundedJson.h"
#include "app/RoomPanels.h"
#include "app/SaveManager.h"
#include "app/Texts.h"
#include "engine/Engine.h"
#include "engine/Renderer.h"
#include "engine/Singleton.h"
#include "platform/Services.h"

namespace quillavo {

// Exchanges points with a remote board over HTTP and puts the answer on screen, using the nickname
// and points held by SaveManager. An upload carries a single member; a download brings the whole
// board, which passes through ReadBoard, Ranked and ShowBoard in that order. Network waits are
// sequences that look at the request once a frame. lastUpload_ ties the two directions together:
// after a nickname change, RefreshAfterUpload waits for it before downloading again. A separate
// sequence photographs the room and hands the picture to the object storage.
engine::Ref<GetRankingRealTime> GetRankingRealTime::instance;

namespace {

constexpr const char* kBoardPath = "/.json";
constexpr const char* kJsonType = "application/json; charset=utf-8";

// The board's address: "/.json" between the endpoint and its query ("?auth=...").
std::string BoardAddress(const platform::Settings& settings) {
  return platform::JoinAddress(platform::SplitQuery(settings.rankingEndpoint()), kBoardPath);
}

// A reference that yields no text is skipped, so a row or one of the player's own fields may be
// absent.
void SetText(const engine::Ref<engine::Text>& field, const std::string& text) {
  if (engine::Text* t = field.get()) t->text = text;
}

}  // namespace

void GetRankingRealTime::Awake() {
  // When the claim fails nothing is registered, so the operation names stay with the component
  // that holds the instance.
  if (!engine::ClaimInstance(instance, *this)) return;
  engine::Operations& ops = engine::Engine::Get().operations();
  const std::shared_ptr<bool>& owner = lifetime();
  auto bind = [&](const char* name, void (GetRankingRealTime::*method)()) {
    ops.Register(name, owner, [this, method](const engine::OperationCall&) { (this->*method)(); });
  };
  bind("GetRankingRealTime.UploadRankingData", &GetRankingRealTime::UploadRankingData);
  bind("GetRankingRealTime.ShowRankingData", &GetRankingRealTime::ShowRankingData);
  bind("GetRankingRealTime.UploadCloudRoom", &GetRankingRealTime::UploadCloudRoom);
  bind("GetRankingRealTime.ShowCloudRoom", &GetRankingRealTime::ShowCloudRoom);
  // A driver gives the text to type as args [text]; the confirm control gives none.
  ops.Register("GetRankingRealTime.SetNickName", owner, [this](const engine::OperationCall& call) {
    // Any other form of arguments leaves the field alone, and SetNickName takes the text already
    // in it.
    if (call.args.is_array() && !call.args.empty() && call.args[0].is_string())
      TypeIntoField(call.args[0].get<std::string>());
    SetNickName();
  });
}

void GetRankingRealTime::Start() {
  UploadRankingData();
}

void GetRankingRealTime::OnDestroy() {
  engine::ReleaseInstance(instance, *this);
}

// ---------------------------------------------------------------- upload

void GetRankingRealTime::UploadRankingData() {
  SaveManager* save = SaveManager::instance.get();
  if (!save || save->nickName.empty()) return;
  StartSequence("RankingDataUpload", RankingDataUpload());
}

std::string GetRankingRealTime::UploadBody(const std::string& nickName, int points) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  // The nickname is the key: "cat" with 120 gives {"cat":120}, and two players with the same
  // nickname write to the same member.
  body[nickName] = points;
  // A nickname that is not UTF-8 cannot come from the field; replaced rather than thrown on.
  return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

engine::Sequence GetRankingRealTime::RankingDataUpload() {
  SaveManager* save = SaveManager::instance.get();
  platform::Services* services = platform::Services::Current();
  if (!save || save->nickName.empty() || !services) co_return;
  // Neither awaited nor read: a lost upload is sent again at the next start or nickname.
  lastUpload_ = services->http().Start("PATCH", BoardAddress(services->settings()),
                                       UploadBody(save->nickName, save->rankingPoint), kJsonType);
  co_await engine::NextFrame{};
}

engine::Sequence GetRankingRealTime::RefreshAfterUpload() {
  // SetNickName has only just started the upload; this frame lets it put its request into
  // lastUpload_. Without it the loop could see an older, answered request and download a board
  // that lacks the new name.
  co_await engine::NextFrame{};
  while (lastUpload_ && lastUpload_->pending()) co_await engine::NextFrame{};
  // Looked up after the wait, as the panel may have been closed meanwhile. A failed upload gets
  // here too, since only pending() is tested.
  engine::GameObject* panel = rankingCanvas.get();
  if (panel && panel->activeInHierarchy()) StartSequence("RankingDataLoad", RankingDataLoad());
}

// ---------------------------------------------------------------- download

void GetRankingRealTime::ShowRankingData() {
  if (engine::GameObject* panel = rankingCanvas.get()) panel->SetActive(true);
  StartSequence("RankingDataLoad", RankingDataLoad());
}

std::optional<std::vector<GetRankingRealTime::Entry>> GetRankingRealTime::ReadBoard(
    const std::string& body, std::size_t maxBytes) {
  std::optional<nlohmann::ordered_json> tree = ParseBoundedObject(body, maxBytes, kMaxBoardDepth);
  if (!tree) return std::nullopt;
  std::vector<Entry> board;
  board.reserve(tree->size());
  for (const auto& [name, value] : tree->items()) {
    std::optional<int> points = AsInt(value);
    // One bad value refuses the whole board: {"a":5,"b":2.5} gives nothing, because leaving b out
    // could give the members below it a wrong place.
    if (!points) return std::nullopt;
    board.emplace_back(name, *points);
  }
  return board;
}

std::vector<GetRankingRealTime::Entry> GetRankingRealTime::Ranked(std::vector<Entry> board) {
  // Stability settles ties: a 5, b 9, c 5 becomes b, a, c, and ShowBoard numbers them 1, 2, 3, so
  // equal points still get different places.
  std::stable_sort(board.begin(), board.end(),
                   [](const Entry& a, const Entry& b) { return a.second > b.second; });
  return board;
}

engine::Sequence GetRankingRealTime::RankingDataLoad() {
  SaveManager* save = SaveManager::instance.get();
  if (save && save->nickName.empty())
    if (engine::InputField* field = inputField.get()) {
      field->text.clear();
      field->Refresh();
    }
  platform::Services* services = platform::Services::Current();
  if (!services) co_return;

  // Switched on only when a request follows, and off right after the wait, ahead of the later
  // exits, so a failed answer cannot leave it showing.
  ShowLoading(true);
  platform::HttpRequestRef request =
      services->http().Start("GET", BoardAddress(services->settings()));
  while (request->pending()) co_await engine::NextFrame{};
  ShowLoading(false);

  // The services in use may have changed while the request was on its way.
  services = platform::Services::Current();
  if (!services) co_return;
  if (!request->succeeded()) {
    services->alerts().Show(Texts::Get("alert.error"), request->error, Texts::Get("alert.ok"));
    co_return;
  }
  std::optional<std::vector<Entry>> board =
      ReadBoard(request->body, services->http().options().maxAnswerBytes);
  // An answer that is not a board ends here without an alert, and the rows keep their text.
  if (!board) co_return;
  ShowBoard(Ranked(std::move(*board)));
}

void GetRankingRealTime::ShowBoard(const std::vector<Entry>& ranked) {
  SaveManager* save = SaveManager::instance.get();
  const std::size_t rows = playerName.size();
  // Runs over the whole board, not just the visible rows, to find the player: with 10 rows and the
  // player at index 41, no row changes for them but myranking shows 42.
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    const auto& [name, points] = ranked[i];
    if (i < rows) {
      SetText(playerName[i], name);
      if (i < rankingPoint.size()) SetText(rankingPoint[i], std::to_string(points));
    }
    if (save && name == save->nickName) {
      SetText(myranking, std::to_string(i + 1));
      SetText(myNameText, save->nickName);
      // Taken from the save, not from the board, so it can differ from the player's row while an
      // upload is on its way.
      SetText(myRankingPoint, std::to_string(save->rankingPoint));
    }
  }
}

void GetRankingRealTime::ShowLoading(bool shown) {
  if (engine::GameObject* line = loadingText.get()) line->SetActive(shown);
}

// ---------------------------------------------------------------- nickname

void GetRankingRealTime::SetNickName() {
  SaveManager* save = SaveManager::instance.get();
  engine::InputField* field = inputField.get();
  if (!save || !field) return;
  // An empty text is saved as well; UploadRankingData then sends nothing and no refresh starts.
  save->nickName = field->text;
  save->Save();
  UploadRankingData();
  // The board on screen then shows the new name in its place once the server has it.
  engine::GameObject* panel = rankingCanvas.get();
  if (!save->nickName.empty() && panel && panel->activeInHierarchy())
    StartSequence("RefreshAfterUpload", RefreshAfterUpload());
}

std::string GetRankingRealTime::WithoutControlCharacters(const std::string& typed) {
  std::string kept;
  kept.reserve(typed.size());
  for (std::size_t i = 0; i < typed.size(); ++i) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the test below 0x20,
    // which would strip every non-ASCII character.
    const auto byte = static_cast<unsigned char>(typed[i]);
    if (byte < 0x20 || byte == 0x7F) continue;
    // U+0080 to U+009F are C2 80 to C2 9F.
    if (byte == 0xC2 && i + 1 < typed.size()) {
      const auto next = static_cast<unsigned char>(typed[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        // Both bytes must go, or a stray continuation byte would break the UTF-8. C2 85 is dropped
        // whole; C2 A9 stays, as A9 lies above 9F.
        ++i;
        continue;
      }
    }
    kept.push_back(typed[i]);
  }
  return kept;
}

void GetRankingRealTime::TypeIntoField(const std::string& typed) {
  engine::InputField* field = inputField.get();
  if (!field) return;
  // AppendText adds to what is there, so the old text is cleared for the new one to replace it.
  field->text.clear();
  field->AppendText(typed);
}

// ---------------------------------------------------------------- picture of the room

void GetRankingRealTime::UploadCloudRoom() {
  StartSequence("UploadCloudRoom", UploadCloudRoomSequence());
}

void GetRankingRealTime::ShowCloudRoom() {}

engine::Sequence GetRankingRealTime::UploadCloudRoomSequence() {
  if (RoomPanels* panels = settingCanvas.get()) panels->HideForPicture();
  // The picture must come from a frame drawn after the panels were hidden; taken at once, it could
  // still show them.
  co_await engine::EndOfFrame{};

  std::vector<unsigned char> png = engine::Engine::Get().renderer().ScreenshotPng();
  SaveManager* save = SaveManager::instance.get();
  platform::Services* services = platform::Services::Current();
  // No picture, no upload: an empty object would stand for the room.
  if (!png.empty() && save && services)
    services->objectStorage().Put(kPicturePrefix + save->nickName, std::move(png));
  // Stands outside the upload's condition so that the panels come back even without a picture, and
  // looks the component up again because it may have gone during the wait.
  if (RoomPanels* panels = settingCanvas.get()) panels->ShowAllPanels();
}

}  // namespace quillavo
