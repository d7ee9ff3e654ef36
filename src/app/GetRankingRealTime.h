// GetRankingRealTime: the ranking board of the home room. The player's points go to the ranking
// database under their nickname when the room starts and when the nickname is set; the ranking
// panel downloads the whole board, ranks it and shows the top rows and the player's own place;
// and the room can be photographed into the cloud bucket under the nickname.
//
// The database is spoken to at "/.json" of the rankingEndpoint setting, the bucket through the
// object store. Everything waits for the network frame by frame and never blocks a frame.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "platform/Http.h"

namespace quillavo {

class RoomPanels;

class GetRankingRealTime : public engine::Component {
 public:
  // One member of the board: a nickname and its points, in the order the board gave them.
  using Entry = std::pair<std::string, int>;

  static engine::Ref<GetRankingRealTime> instance;

  // The settings component, whose four panels make way while the room is photographed.
  engine::Ref<RoomPanels> settingCanvas;
  // The ranking panel.
  engine::Ref<engine::GameObject> rankingCanvas;
  // Row i of both is the board's place i + 1; as many rows are shown as there are names.
  std::vector<engine::Ref<engine::Text>> playerName;
  std::vector<engine::Ref<engine::Text>> rankingPoint;
  // The player's own place, nickname and points.
  engine::Ref<engine::Text> myranking;
  engine::Ref<engine::Text> myNameText;
  engine::Ref<engine::Text> myRankingPoint;
  // Where the player types a nickname.
  engine::Ref<engine::InputField> inputField;
  // Shown while the board is on its way.
  engine::Ref<engine::GameObject> loadingText;

  // Where the pictures of rooms go in the bucket, followed by the nickname.
  static constexpr const char* kPicturePrefix = "screencapture/";
  // The board is one flat object; anything that nests is not a board.
  static constexpr int kMaxBoardDepth = 1;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Sends the points under the saved nickname, unless it is empty.
  void UploadRankingData();
  // Shows the ranking panel and downloads the board into it.
  void ShowRankingData();
  // The nickname becomes the field's text exactly as typed; saved, then the points are sent.
  void SetNickName();
  // Photographs the room without its panels and uploads the picture under the nickname.
  void UploadCloudRoom();
  // Does nothing.
  void ShowCloudRoom();

  // The body of an upload: {"<nickname>":<points>}, compact, the nickname escaped as JSON does.
  static std::string UploadBody(const std::string& nickName, int points);
  // The board's members in the order they stand in `body`, or nothing when the body is empty,
  // null, larger than `maxBytes`, too deep, not JSON, not an object, or has a member whose value
  // is not an integer within int's range.
  static std::optional<std::vector<Entry>> ReadBoard(const std::string& body, std::size_t maxBytes);
  // The members ranked: most points first, equal points in the board's order.
  static std::vector<Entry> Ranked(std::vector<Entry> board);
  // `typed` with C0 and C1 controls and DEL taken out: the nickname field keeps none.
  static std::string WithoutControlCharacters(const std::string& typed);

 private:
  engine::Sequence RankingDataUpload();
  engine::Sequence RankingDataLoad();
  engine::Sequence UploadCloudRoomSequence();
  // Downloads the board again once the last upload has been answered, if the panel is shown.
  engine::Sequence RefreshAfterUpload();
  // The ranked board into the rows and the player's own row.
  void ShowBoard(const std::vector<Entry>& ranked);
  void ShowLoading(bool shown);
  // The driver's way of typing: the field's text becomes `typed` as typing it would make it,
  // under the field's own limits.
  void TypeIntoField(const std::string& typed);

  platform::HttpRequestRef lastUpload_;
};

}  // namespace quillavo
