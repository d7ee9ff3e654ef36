// The home room's overlay: the counters and buttons over the room, the hint line, the panels
// (settings, rewards, ranking, the choice of a run's target), the curtain, the trash's hint
// and the hidden spot.
#include <algorithm>
#include <array>
#include <string>

#include "app/GetRankingRealTime.h"
#include "app/SaveManager.h"
#include "app/Texts.h"
#include "board/BoardGeometry.h"
#include "content/FurnitureCatalogue.h"
#include "content/HomeRefs.h"
#include "content/SceneKit.h"
#include "engine/Assets.h"
#include "engine/BoxCollider2D.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "home/ChooseItem.h"
#include "home/Exchange.h"
#include "home/FishPlus.h"
#include "home/GetReward.h"
#include "home/RewardCanvas.h"
#include "home/RoomCanvas.h"
#include "home/RoomTutorial.h"
#include "home/RoomUIIcon.h"
#include "home/SettingCanvas.h"
#include "home/ShownHook.h"
#include "home/eastegg.h"
#include "presentation/Panel.h"
#include "run/GameManager.h"

namespace quillavo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Text;
using engine::Vector2;
using Align = engine::Text::Alignment;

// The hidden spot covers the window's picture (32 x 24 pixels at the room's 4x).
constexpr Vector2 kWindowSize{128, 96};

// The prices of the eight rewards, rising so that the last ones take many runs.
constexpr std::array<int, 8> kRewardPrices = {10, 15, 25, 40, 60, 85, 115, 150};

constexpr Color kBar{0.16f, 0.11f, 0.18f, 0.92f};

// Where a point of the room shows on the overlay, whose anchors measure from the bottom left.
Vector2 OnOverlay(const HomeRefs& refs, engine::Vector3 world) {
  // The camera's screen point counts y down from the top while the overlay counts it up from the
  // bottom, so y is flipped: a point 100 below the top lands at the reference height less 100. The
  // camera must already be in refs, with its Camera component, since neither is checked.
  const Vector2 screen = refs.mainCamera->GetComponent<engine::Camera>()->WorldToScreenPoint(world);
  return {screen.x, engine::kReferenceHeight - screen.y};
}

// The middle of a thing standing in the room: the middle of its collider.
Vector2 MiddleOnOverlay(const HomeRefs& refs, const GameObject& o) {
  // The collider's offset is added as it stands, without the object's scale or rotation. A thing
  // without a box collider is placed by its own position.
  engine::Vector3 at = o.transform().position();
  if (const auto* box = o.GetComponent<engine::BoxCollider2D>()) {
    at.x += box->offset.x;
    at.y += box->offset.y;
  }
  return OnOverlay(refs, at);
}

// Makes a square picture that lets presses through, so an icon lying on a button does not take the
// press meant for the button.
GameObject& Icon(Scene& scene, const std::string& name, GameObject& parent,
                 const std::string& sprite, Vector2 anchor, Vector2 offset, float side) {
  GameObject& o = kit::MakeImage(scene, name, parent, sprite, anchor, offset, {side, side});
  o.GetComponent<engine::Image>()->raycastTarget = false;
  return o;
}

Text& Label(Scene& scene, const std::string& name, GameObject& parent, Vector2 anchor,
            Vector2 offset, Vector2 size, int fontSize, Align align, const std::string& key,
            Color color = kit::kCream) {
  // The text is made empty and gets its words from the key on the next line. Figures and other
  // texts without a key go through kit::MakeText directly.
  Text& t = kit::MakeText(scene, name, parent, "", anchor, offset, size, fontSize, align, color);
  kit::Words(t, key);
  return t;
}

// A full-screen panel: a dim backdrop that keeps touches off the room, and a card on it with a
// title and a close control.
struct ScreenPanel {
  // The object that is shown and hidden; the card and its contents are below it and follow it.
  GameObject* panel = nullptr;
  // The parent for a panel's own contents, so their anchors measure from the card and not from the
  // screen.
  GameObject* card = nullptr;
};

// Makes the shared frame and leaves the panel closed; the caller then fills the card. titleY is
// the title's distance from the card's top edge, negative because y runs upward. closeOperation
// names the press handler that the close button calls.
ScreenPanel MakePanel(Scene& scene, GameObject& canvas, const std::string& name, Vector2 cardSize,
                      const std::string& titleKey, const std::string& closeOperation,
                      float titleY = -44) {
  ScreenPanel p;
  p.panel = &kit::MakeImage(scene, name, canvas, "", {0.5f, 0.5f}, {0, 0}, {1280, 800}, kit::kDim);
  p.panel->GetComponent<engine::RectTransform>()->Stretch();
  p.panel->AddComponent<Panel>();
  p.card =
      &kit::MakeImage(scene, name + "Card", *p.panel, "ui_panel", {0.5f, 0.5f}, {0, 0}, cardSize);
  // The title is 160 narrower than the card, which leaves 80 at each side. The close button's
  // middle is 44 from the right edge and half its width is 32, so it reaches 76 inward and stays
  // clear of the title.
  Label(scene, name + "Title", *p.card, {0.5f, 1}, {0, titleY}, {cardSize.x - 160, 56}, 36,
        Align::MiddleCenter, titleKey, kit::kGold);
  kit::MakeButton(scene, name + "Close", *p.card, closeOperation, "ui_close", {1, 1}, {-44, -44},
                  {64, 64});
  // Closing the panel here does not stop the caller from filling it: children added later keep
  // their own active state and appear when the panel is opened.
  p.panel->SetActive(false);
  return p;
}

// ---------------------------------------------------------------- counters and buttons

void BuildTopBar(Scene& scene, GameObject& canvas, HomeRefs& refs) {
  // The bar is anchored to the top left corner and its contents to the bar's left edge, so the
  // counters keep their spacing when the bar is moved.
  GameObject& counters =
      kit::MakeImage(scene, "RoomUIIcon", canvas, "", {0, 1}, {290, -50}, {540, 84}, kBar);
  auto& icon = counters.AddComponent<RoomUIIcon>();
  // Kept for LinkHome, which hands the counters to the rewards and the settings.
  refs.roomUIIcon = &icon;
  Icon(scene, "heart", counters, "ui_heart", {0, 0.5f}, {44, 0}, 56);
  // The figures have start texts, and RoomUIIcon holds the text objects so that they can be
  // changed later. HomeState reads these same objects.
  icon.currentHp = &kit::MakeText(scene, "currentHp", counters, "3", {0, 0.5f}, {112, 2}, {56, 60},
                                  36, Align::MiddleRight, kit::kCream);
  // The slash is a text of its own, so the two figures beside it hold digits alone and the state
  // report can give them as numbers.
  kit::MakeText(scene, "hpSlash", counters, "/", {0, 0.5f}, {150, 2}, {20, 60}, 36,
                Align::MiddleCenter, kit::kCream);
  icon.totalHP = &kit::MakeText(scene, "totalHP", counters, "3", {0, 0.5f}, {188, 2}, {56, 60}, 36,
                                Align::MiddleLeft, kit::kCream);
  Icon(scene, "fish", counters, "ui_fish", {0, 0.5f}, {262, 0}, 56);
  icon.fishText = &kit::MakeText(scene, "fishText", counters, "0", {0, 0.5f}, {342, 2}, {96, 60},
                                 36, Align::MiddleLeft, kit::kCream);
  Icon(scene, "pen", counters, "ui_pen", {0, 0.5f}, {424, 0}, 56);
  icon.penText = &kit::MakeText(scene, "penText", counters, "1", {0, 0.5f}, {494, 2}, {64, 60}, 36,
                                Align::MiddleLeft, kit::kCream);

  GameObject& buttons =
      kit::MakeImage(scene, "homeButtons", canvas, "", {1, 1}, {-160, -50}, {290, 84}, kBar);
  // The three buttons are 94 apart and 68 wide, which leaves gaps of 26. The string after the
  // parent names the handler to press; a renamed handler must be renamed here too.
  kit::MakeButton(scene, "rankingButton", buttons, "GetRankingRealTime.ShowRankingData",
                  "home_icon_ranking", {0.5f, 0.5f}, {-94, 0}, {68, 68});
  kit::MakeButton(scene, "rewardButton", buttons, "Home.OpenRewards", "home_icon_reward",
                  {0.5f, 0.5f}, {0, 0}, {68, 68});
  kit::MakeButton(scene, "settingButton", buttons, "Home.OpenSettings", "ui_settings", {0.5f, 0.5f},
                  {94, 0}, {68, 68});
}

// Reads the camera and the trash from refs, so the room has to be built before this runs.
void BuildHintLine(Scene& scene, GameObject& canvas, HomeRefs& refs) {
  // The hint line: a strip that carries its own text, opening and shutting as one.
  GameObject& strip = kit::MakeImage(scene, "descPanel", canvas, "ui_strip", {0.5f, 0}, {0, 70},
                                     {900, 100}, Color::White());
  // The strip lies over the room but passes presses through to what is under it.
  strip.GetComponent<engine::Image>()->raycastTarget = false;
  strip.AddComponent<Panel>("descText");
  Text& text = strip.AddComponent<Text>();
  text.fontSize = 30;
  text.alignment = Align::MiddleCenter;
  text.color = kit::kCream;
  strip.SetActive(false);
  // RoomCanvas goes on the canvas and not on the strip, so it stays active while the strip is
  // closed. HomeState also takes its instance as the sign that a home room is running.
  auto& room = canvas.AddComponent<RoomCanvas>();
  room.descText = &text;
  refs.roomCanvas = &room;

  // The fish a traded piece brings, rising over the trash.
  const Vector2 trash = MiddleOnOverlay(refs, *refs.trash);
  // The trash's middle is worked out once, at build time, and the marker does not follow the trash
  // afterwards. The anchor must be the bottom left corner, because that is where OnOverlay
  // measures from.
  GameObject& marker = kit::MakeElement(scene, "trashMarker", canvas, {0, 0}, trash, {1, 1});
  // Placed relative to the marker, so its offsets do not depend on where the trash stands in the
  // room.
  GameObject& plus = kit::MakeElement(scene, "fishPlus", marker, {0.5f, 0.5f}, {0, -60}, {120, 56});
  plus.AddComponent<Panel>();
  Icon(scene, "fishPlusIcon", plus, "ui_fish", {0, 0.5f}, {28, 0}, 48);
  kit::MakeText(scene, "fishPlusText", plus, "+1", {0, 0.5f}, {88, 2}, {64, 48}, 32,
                Align::MiddleLeft, kit::kGold);
  plus.AddComponent<FishPlus>();
  // Closed until a trade shows it; RoomCanvas gets the reference on the next line and can reach it
  // while it is inactive.
  plus.SetActive(false);
  room.fishPlus = &plus;

  // The trash's hint, just above it and to the left.
  GameObject& hint =
      kit::MakeButton(scene, "exchangeHint", canvas, "Exchange.ShowDesc", "home_icon_hint", {0, 0},
                      {trash.x - 84, trash.y + 64}, {56, 56});
  // The component sits on the hint button itself, and refs passes it on to HomeControls.
  refs.exchange = &hint.AddComponent<Exchange>();

  // A cat's little call over the end of the hint line, shown with the dragging tip.
  GameObject& nyannyan =
      kit::MakeElement(scene, "nyannyanText", canvas, {0.5f, 0}, {330, 150}, {220, 56});
  Icon(scene, "nyannyanPaw", nyannyan, "home_icon_choose", {0, 0.5f}, {28, 0}, 48);
  Label(scene, "nyannyanWords", nyannyan, {0, 0.5f}, {136, 2}, {160, 48}, 30, Align::MiddleLeft,
        "home.nyannyan", kit::kGold);
  nyannyan.SetActive(false);

  // The tutorial has an object of its own under the canvas, so it stays active while the call it
  // refers to is hidden.
  GameObject& tutorial = scene.Create("RoomTutorial", &canvas);
  tutorial.AddComponent<RoomTutorial>().nyannyanText = &nyannyan;
}

// ---------------------------------------------------------------- settings

void SettingRow(Scene& scene, GameObject& card, const std::string& name, const std::string& op,
                const std::string& icon, float y, const std::string& key,
                engine::Image** iconImage = nullptr) {
  // y runs from the card's top edge to the row's middle. The callers step by 88 and a row is 76
  // tall, which leaves gaps of 12: from -130 the next row lies at -218.
  GameObject& button =
      kit::MakeButton(scene, name, card, op, "ui_button", {0.5f, 1}, {0, y}, {440, 76});
  GameObject& picture = Icon(scene, name + "Icon", button, icon, {0, 0.5f}, {64, 0}, 56);
  // Hands the row's picture back to a caller that has to change it later. The sound row asks for
  // it; the other rows leave the pointer null.
  if (iconImage) *iconImage = picture.GetComponent<engine::Image>();
  Label(scene, name + "Text", button, {0, 0.5f}, {284, 2}, {300, 64}, 30, Align::MiddleLeft, key,
        kit::kCardText);
}

void BuildSettings(Scene& scene, GameObject& canvas, HomeRefs& refs) {
  ScreenPanel p =
      MakePanel(scene, canvas, "settingCanvas", {560, 500}, "home.settings", "Home.CloseSettings");
  refs.settingPanel = p.panel;
  engine::Image* soundPicture = nullptr;
  SettingRow(scene, *p.card, "soundButton", "SettingCanvas.Sound", "home_sound_on", -130,
             "home.sound", &soundPicture);
  SettingRow(scene, *p.card, "shareButton", "SettingCanvas.ShareRoom", "home_icon_share", -218,
             "home.share");
  SettingRow(scene, *p.card, "rateButton", "RoomCanvas.Review", "home_icon_rate", -306,
             "home.rate");
  SettingRow(scene, *p.card, "exitButton", "SettingCanvas.Exit", "home_icon_exit", -394,
             "home.exit");

  // The component lives on a separate object and not on the panel, because the panel is inactive
  // while closed and the settings must still be reachable then.
  GameObject& holder = scene.Create("SettingCanvas");
  auto& settings = holder.AddComponent<SettingCanvas>();
  engine::Assets& assets = engine::Engine::Get().assets();
  // Both pictures are fetched now, so switching the sound has only to swap the sprite on the row's
  // image.
  settings.soundOn = assets.GetSprite("home_sound_on");
  settings.soundOff = assets.GetSprite("home_sound_off");
  settings.sound = soundPicture;
  settings.settingCanvas = p.panel;
  settings.canvas = refs.canvas;  // the main overlay, not the panels' canvas
  refs.settingCanvas = &settings;
  // The callback keeps a Ref and not the raw pointer: if the settings object goes before the
  // panel, get() yields null and the callback does nothing. Refreshing the switch on showing keeps
  // its picture in step with a sound setting changed while the panel was closed.
  engine::Ref<SettingCanvas> held(&settings);
  p.panel->AddComponent<ShownHook>().onShown = [held] {
    if (SettingCanvas* s = held.get()) s->ApplySoundSwitch();
  };
}

// ---------------------------------------------------------------- rewards

struct RewardLook {
  // Names the sprite shown on the reward's button.
  const char* picture;
  // Names the words under the picture; it is a text key, not the text itself.
  const char* key;
};

// Indexed by reward number together with kRewardPrices, so entry 2 is the calico cat at a price of
// 25. The two arrays and the loop in BuildRewards must change together: a missing entry here would
// be left with null pointers, from which no string can be made. The cats come in the order in
// which the room builder makes them.
constexpr std::array<RewardLook, 8> kRewardLooks = {{
    {"hero_black_idle_0", "reward.blackCat"},
    {"ui_pen", "reward.pen"},
    {"hero_calico_idle_0", "reward.calicoCat"},
    {"ui_heart", "reward.heart"},
    {"hero_gray_idle_0", "reward.grayCat"},
    {"ui_pen", "reward.pen"},
    {"hero_tabby_idle_0", "reward.tabbyCat"},
    {"ui_heart", "reward.heart"},
}};

void BuildRewards(Scene& scene, GameObject& canvas, HomeRefs& refs) {
  ScreenPanel p =
      MakePanel(scene, canvas, "rewardCanvas", {1120, 640}, "home.rewards", "Home.CloseRewards");
  refs.rewardPanel = p.panel;
  GameObject& grid =
      kit::MakeElement(scene, "rewards", *p.card, {0.5f, 0.5f}, {0, -10}, {1040, 480});
  auto& panel = grid.AddComponent<RewardCanvas>();
  refs.rewardCanvas = &panel;
  // The number n ties a button to its price, its look and its place in both reward lists.
  for (int n = 0; n < 8; ++n) {
    // Four to a row: n = 5 has column 1 in the lower row, so x is -390 + 260 = -130 and y is -118.
    // Buttons 240 wide at a pitch of 260 leave gaps of 20.
    const Vector2 at{-390.0f + 260.0f * static_cast<float>(n % 4), n < 4 ? 118.0f : -118.0f};
    GameObject& button =
        kit::MakeButton(scene, "reward" + std::to_string(n), grid, "GetReward.GetRewardButton",
                        "ui_button", {0.5f, 0.5f}, at, {240, 220});
    // The eight buttons share one operation name, so the index is what tells their presses apart.
    button.GetComponent<engine::Button>()->index = n;
    const RewardLook& look = kRewardLooks[static_cast<std::size_t>(n)];
    Icon(scene, "picture", button, look.picture, {0.5f, 1}, {0, -60}, 88);
    Label(scene, "what", button, {0.5f, 0.5f}, {0, -26}, {220, 40}, 28, Align::MiddleCenter,
          look.key, kit::kCardText);
    Icon(scene, "priceFish", button, "ui_fish", {0.5f, 0}, {-40, 36}, 40);
    kit::MakeText(scene, "price", button,
                  std::to_string(kRewardPrices[static_cast<std::size_t>(n)]), {0.5f, 0}, {24, 38},
                  {90, 40}, 30, Align::MiddleLeft, kit::kGold);
    // The lock covers the whole button as a dark, half-clear sheet. HomeState reports a reward as
    // locked while this object is active.
    GameObject& lock = kit::MakeImage(scene, "Lock", button, "", {0.5f, 0.5f}, {0, 0}, {240, 220},
                                      Color(0.05f, 0.03f, 0.07f, 0.6f));
    // Without this the lock would take the press, and a locked reward could not answer it.
    lock.GetComponent<engine::Image>()->raycastTarget = false;
    Icon(scene, "lockIcon", lock, "home_lock", {1, 1}, {-36, -36}, 56);
    auto& reward = button.AddComponent<GetReward>();
    // The cost comes from the same array as the price on the button, so what the player reads is
    // what the reward asks for.
    reward.needFish = kRewardPrices[static_cast<std::size_t>(n)];
    reward.lockObj = &lock;
    // Both lists are filled in the order of n. The panel holds references of its own, while the
    // list in refs serves LinkHome and HomeControls.
    panel.rewards.emplace_back(&reward);
    refs.rewards.push_back(&reward);
  }
  GameObject& rate = kit::MakeButton(scene, "rewardReview", *p.card, "RewardCanvas.Review",
                                     "home_icon_rate", {0, 1}, {52, -44}, {56, 56});
  (void)rate;
}

// ---------------------------------------------------------------- ranking

// The board's rows down the left of the card, the player's own row under them; the nickname
// field, its confirmation and the room picture's upload down the right.
constexpr int kRankingRows = 10;
constexpr Vector2 kRankingCard{1120, 720};
// On this tall a card the title sits in the dark band under the frame.
constexpr float kRankingTitle = -72;
// Measured from the card's left edge: the board runs from 100 to 620.
constexpr float kBoardLeft = 100, kBoardWidth = 520;
// Heights are measured down from the card's top, to the row's middle. The pitch is 6 more than the
// row's height, which is the gap between rows; the tenth row lies at -120 - 9 * 48 = -552.
constexpr float kRowPitch = 48, kRowHeight = 42, kFirstRow = -120;
// Works out at -120 - 480 - 24 = -624, a pitch and a half under the tenth row, so the player's own
// row stands apart. A change in the number of rows moves it, and the card's height of 720 has to
// leave room for it.
constexpr float kOwnRow = kFirstRow - kRankingRows * kRowPitch - 24;
// The right column runs from 670 to 1010, which leaves 50 between it and the board.
constexpr float kSideMiddle = 840, kSideWidth = 340;
// A nickname fits the rows at this length and is always one the board accepts.
constexpr int kNickNameCharacters = 12;

constexpr Color kRowDark{0.13f, 0.10f, 0.19f, 1};
constexpr Color kRowLight{0.18f, 0.14f, 0.25f, 1};
constexpr Color kOwnRowColor{0.36f, 0.25f, 0.14f, 1};
constexpr Color kPlaceOnMedal{0.16f, 0.12f, 0.18f, 1};
constexpr Color kPlaceholder{0.62f, 0.58f, 0.70f, 1};

// Indexed by row, so there must be one for each of the first three places.
constexpr std::array<const char*, 3> kMedals = {"home_medal_gold", "home_medal_silver",
                                                "home_medal_bronze"};

// One line of the board: its bar, the place (on a medal for the first three), the name and the
// points. The texts are returned for the board to fill in.
struct RankingLine {
  // The three pointers do not own their texts, which belong to the scene and last as long as the
  // line's objects do.
  Text* place = nullptr;
  Text* name = nullptr;
  Text* points = nullptr;
};

// An empty medal name makes a plain row. The place is written now, while the name and the points
// start as dashes until the board fills them in.
RankingLine MakeRankingLine(Scene& scene, GameObject& card, const std::string& name, float y,
                            Color bar, const std::string& place, const std::string& medal) {
  // Positions are given for the middle of an element, so half the board's width is added to its
  // left edge: 100 + 260 = 360.
  GameObject& line =
      kit::MakeImage(scene, name, card, "", {0, 1}, {kBoardLeft + kBoardWidth / 2, y},
                     {kBoardWidth, kRowHeight}, bar);
  line.GetComponent<engine::Image>()->raycastTarget = false;
  RankingLine texts;
  const bool onMedal = !medal.empty();
  // The medal at three times its pixels, the place on its disc (which sits low on the ribbon).
  if (onMedal) Icon(scene, name + "Medal", line, medal, {0, 0.5f}, {32, 0}, 48);
  // On a medal the figure is smaller, darker and 6 lower than on a plain row, to fit the disc.
  texts.place = &kit::MakeText(scene, name + "Place", line, place, {0, 0.5f},
                               {32, onMedal ? -4.0f : 2.0f}, {56, 40}, onMedal ? 22 : 26,
                               Align::MiddleCenter, onMedal ? kPlaceOnMedal : kit::kCream);
  // The columns share the 520 wide bar without overlapping: the medal ends at 56, the name runs
  // from 66 to 378 and the points from 380 to 516. Widening one means narrowing another.
  texts.name = &kit::MakeText(scene, name + "Name", line, "-", {0, 0.5f}, {222, 2}, {312, 40}, 26,
                              Align::MiddleLeft, kit::kCream);
  texts.points = &kit::MakeText(scene, name + "Points", line, "-", {1, 0.5f}, {-72, 2}, {136, 40},
                                26, Align::MiddleRight, kit::kGold);
  return texts;
}

// The nickname field: typed text within the field's limits, a hint while it is empty.
engine::InputField& MakeNickNameField(Scene& scene, GameObject& card) {
  GameObject& box = kit::MakeImage(scene, "inputField", card, "ui_panel_dark", {0, 1},
                                   {kSideMiddle, -178}, {kSideWidth, 64});
  auto& field = box.AddComponent<engine::InputField>();
  field.characterLimit = kNickNameCharacters;
  // The text is 40 narrower than the box, which leaves 20 at each side. The placeholder has the
  // same place and size, so the hint and the typed name begin at the same point.
  field.textComponent = &kit::MakeText(scene, "Text", box, "", {0.5f, 0.5f}, {0, 2},
                                       {kSideWidth - 40, 48}, 28, Align::MiddleLeft, kit::kCream);
  field.placeholder = &Label(scene, "Placeholder", box, {0.5f, 0.5f}, {0, 2}, {kSideWidth - 40, 48},
                             24, Align::MiddleLeft, "ranking.typeNickname", kPlaceholder);
  // Line breaks never reach the text; controls are taken out as they arrive.
  engine::Ref<engine::InputField> held(&field);
  // The text is written back only when something was taken out, so ordinary typing is left alone.
  // The Ref covers a field that is gone by the time the callback runs.
  field.onValueChanged = [held](const std::string& typed) {
    std::string kept = GetRankingRealTime::WithoutControlCharacters(typed);
    if (engine::InputField* f = held.get(); f && kept != typed) f->text = std::move(kept);
  };
  return field;
}

void BuildRanking(Scene& scene, GameObject& canvas, HomeRefs& refs) {
  ScreenPanel p = MakePanel(scene, canvas, "rankingCanvas", kRankingCard, "ranking.title",
                            "Home.CloseRanking", kRankingTitle);
  refs.rankingPanel = p.panel;
  // As with the settings, the component is kept off the panel so that it stays active while the
  // panel is closed.
  GameObject& holder = scene.Create("GetRankingRealTime");
  auto& ranking = holder.AddComponent<GetRankingRealTime>();
  ranking.rankingCanvas = p.panel;
  refs.ranking = &ranking;

  for (int i = 0; i < kRankingRows; ++i) {
    // Rows past the third get an empty name, which also keeps the index inside kMedals.
    const std::string medal = i < 3 ? kMedals[static_cast<std::size_t>(i)] : "";
    RankingLine line = MakeRankingLine(scene, *p.card, "rankingRow" + std::to_string(i),
                                       kFirstRow - kRowPitch * static_cast<float>(i),
                                       i % 2 ? kRowLight : kRowDark, std::to_string(i + 1), medal);
    // The two lists run side by side: entry i in both belongs to place i + 1. The place's own text
    // is not kept, since it does not change for these rows.
    ranking.playerName.emplace_back(line.name);
    ranking.rankingPoint.emplace_back(line.points);
  }
  // The player's place is not known while building, so it starts as a dash and has no medal. Here
  // the place text is kept as well, because it has to be filled in.
  RankingLine own = MakeRankingLine(scene, *p.card, "myRankingRow", kOwnRow, kOwnRowColor, "-", "");
  ranking.myranking = own.place;
  ranking.myNameText = own.name;
  ranking.myRankingPoint = own.points;

  // While the board is on its way, a strip over the rows says so.
  GameObject& loading =
      kit::MakeImage(scene, "rankingLoading", *p.card, "ui_strip", {0, 1},
                     {kBoardLeft + kBoardWidth / 2, kFirstRow - 4.5f * kRowPitch}, {360, 72});
  // The strip lies at -120 - 4.5 * 48 = -336, halfway between the fifth and sixth rows, which is
  // the middle of the ten.
  loading.GetComponent<engine::Image>()->raycastTarget = false;
  Label(scene, "rankingLoadingText", loading, {0.5f, 0.5f}, {0, 2}, {320, 56}, 28,
        Align::MiddleCenter, "ranking.loading", kit::kCream);
  // Starts hidden; the ranking gets the reference on the next line and can show it while a request
  // runs.
  loading.SetActive(false);
  ranking.loadingText = &loading;

  Label(scene, "nickNameTitle", *p.card, {0, 1}, {kSideMiddle, -118}, {kSideWidth, 44}, 28,
        Align::MiddleLeft, "ranking.nickname", kit::kGold);
  // The ranking holds the field itself, so the confirm button needs to carry no text, just the
  // name of its operation.
  ranking.inputField = &MakeNickNameField(scene, *p.card);
  kit::LabelledButton(scene, "nickNameConfirm", *p.card, "GetRankingRealTime.SetNickName", {0, 1},
                      {kSideMiddle, -262}, {200, 68}, "ranking.confirm");
  Label(scene, "nickNameHint", *p.card, {0, 1}, {kSideMiddle, -326}, {kSideWidth, 40}, 22,
        Align::MiddleCenter, "ranking.upTo12", kPlaceholder);

  Label(scene, "uploadRoomTitle", *p.card, {0, 1}, {kSideMiddle, -432}, {kSideWidth, 44}, 28,
        Align::MiddleLeft, "ranking.roomPicture", kit::kGold);
  GameObject& upload =
      kit::MakeButton(scene, "uploadRoomButton", *p.card, "GetRankingRealTime.UploadCloudRoom",
                      "ui_button", {0, 1}, {kSideMiddle, -500}, {kSideWidth, 80});
  Icon(scene, "uploadRoomIcon", upload, "home_icon_camera", {0, 0.5f}, {52, 0}, 56);
  Label(scene, "uploadRoomText", upload, {0, 0.5f}, {204, 2}, {220, 64}, 26, Align::MiddleCenter,
        "ranking.uploadRoom", kit::kCardText);
}

// ---------------------------------------------------------------- choosing a run's target

void BuildChoose(Scene& scene, GameObject& canvas, HomeRefs& refs, engine::Image& curtain) {
  // The curtain comes in as a parameter because it lies on another canvas and has to exist before
  // the choices that refer to it.
  ScreenPanel p =
      MakePanel(scene, canvas, "ChooseItem", {1220, 660}, "home.choose", "Home.CloseChoose");
  refs.choosePanel = p.panel;
  GameObject& grid =
      kit::MakeElement(scene, "choices", *p.card, {0.5f, 0.5f}, {0, -22}, {1160, 540});
  engine::Assets& assets = engine::Engine::Get().assets();
  // One choice per stage level, from 0 to the highest, in two rows of eight.
  for (int i = 0; i <= kHighestStage; ++i) {
    // Eight to a row at a pitch of 144.8: i = 9 has column 1 in the lower row, so x is -507 +
    // 144.8 = -362.2 and y is -134. Two rows hold 16 choices; a level above 15 would land on top
    // of a button of the lower row.
    const Vector2 at{-507.0f + 144.8f * static_cast<float>(i % 8), i < 8 ? 134.0f : -134.0f};
    GameObject& button =
        kit::MakeButton(scene, "choose" + std::to_string(i), grid, "ChooseItem.GoToStage",
                        "ui_button", {0.5f, 0.5f}, at, {136, 256});
    // The index of the press and the level set below are the same number, which is also that of
    // the furniture picture and name.
    button.GetComponent<engine::Button>()->index = i;
    const std::string sprite = "furniture_" + std::to_string(i);
    GameObject& picture = Icon(scene, "picture", button, sprite, {0.5f, 1}, {0, -76}, 96);
    // The longer side decides the scale. A piece 32 long would reach 3.5 and is held at 3, giving
    // 96; one 56 long gets 2, giving 112, which leaves 12 at each side of the 136 wide button.
    // Without a sprite the picture keeps its square of 96.
    if (auto piece = assets.GetSprite(sprite)) {
      // Pixel for pixel at three times, kept within the button.
      const float scale =
          std::min(3.0f, 112.0f / static_cast<float>(std::max(piece->rect.w, piece->rect.h)));
      picture.GetComponent<engine::RectTransform>()->sizeDelta = {piece->rect.w * scale,
                                                                  piece->rect.h * scale};
    }
    // The list of keys is indexed without a check, so it needs an entry for every level up to
    // kHighestStage.
    Label(scene, "name", button, {0.5f, 0}, {0, 96}, {128, 56}, 22, Align::MiddleCenter,
          SaveManager::FurnitureTextKeys()[static_cast<std::size_t>(i)], kit::kCardText);
    auto& choice = button.AddComponent<ChooseItem>();
    choice.level = i;
    // The choices share the one curtain, so whichever is pressed uses the same image.
    choice.fadeImg = &curtain;
    // The level must be set before this line, which turns it into the run level shown. Unlike the
    // name above, these words are put together once, while building.
    kit::MakeText(
        scene, "level", button,
        Texts::Format("home.level", {std::to_string(GameManager::RunLevelForStage(choice.level))}),
        {0.5f, 0}, {0, 40}, {128, 40}, 28, Align::MiddleCenter, kit::kGold);
    refs.choices.push_back(&choice);
  }
}

// The curtain has a canvas at order 90, against 10 for the panels, so it covers an open panel as
// well as the room.
engine::Image& BuildCurtain(Scene& scene) {
  GameObject& canvas = kit::MakeCanvas(scene, "CurtainCanvas", 90);
  // Starts 800 above the middle, a full height of its own, so the whole picture waits beyond the
  // top edge of an 800 high view.
  GameObject& curtain =
      kit::MakeImage(scene, "fadeImg", canvas, "home_curtain", {0.5f, 0.5f}, {0, 800}, {1280, 800});
  curtain.AddComponent<Panel>();
  curtain.SetActive(false);
  return *curtain.GetComponent<engine::Image>();
}

void BuildEastEgg(Scene& scene, GameObject& canvas, HomeRefs& refs) {
  // The spot is placed from the window's position at build time, so the room must stand already.
  // It has no sprite and is found by pressing the window.
  GameObject& spot = kit::MakeButton(scene, "eastegg", canvas, "eastegg.plus", "", {0, 0},
                                     MiddleOnOverlay(refs, *refs.window), kWindowSize);
  // Alpha 0 hides the image but leaves the object active, so it can still be pressed.
  spot.GetComponent<engine::Image>()->color = Color(1, 1, 1, 0);
  // The press look of an invisible spot stays invisible.
  spot.GetComponent<engine::Button>()->pressedColor = Color(1, 1, 1, 0);
  refs.eastEggSpot = &spot;
  refs.eastEgg = &spot.AddComponent<eastegg>();
}

}  // namespace

// BuildHomeRoom has to run first with the same refs, because the camera, the window and the trash
// are read from there without a check. References between the panels are not set here; LinkHome
// does that once all of them exist.
void BuildHomeUI(Scene& scene, HomeRefs& refs) {
  GameObject& canvas = kit::MakeCanvas(scene, "RoomCanvas");
  // Set before the builders below run, as BuildSettings reads it back for the settings component.
  refs.canvas = &canvas;
  BuildEastEgg(scene, canvas, refs);
  BuildTopBar(scene, canvas, refs);
  BuildHintLine(scene, canvas, refs);
  // The panels lie over the counters, on a canvas of their own so the curtain covers them.
  GameObject& panels = kit::MakeCanvas(scene, "PanelCanvas", 10);
  // Made before the panels because BuildChoose hands it to its choices.
  engine::Image& curtain = BuildCurtain(scene);
  BuildRewards(scene, panels, refs);
  BuildRanking(scene, panels, refs);
  BuildChoose(scene, panels, refs, curtain);
  BuildSettings(scene, panels, refs);
}

}  // namespace quillavo
