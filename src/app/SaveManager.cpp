// The save service: start-up, the save record and its reading and writing.
#include "app/SaveManager.h"

#include <cmath>
#include <ctime>

#include "app/AdManager.h"
#include "app/AudioManager.h"
#include "app/BoundedJson.h"
#include "app/Texts.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "platform/Services.h"

namespace quillavo {

engine::Ref<SaveManager> SaveManager::instance;

namespace {

using json = nlohmann::ordered_json;

// A record nests three deep; anything far deeper is not ours.
constexpr int kMaxRecordDepth = 16;

platform::SaveStore* Store() {
  platform::Services* services = platform::Services::Current();
  return services ? &services->saveStore() : nullptr;
}

std::optional<float> AsFloat(const json& v) {
  if (!v.is_number()) return std::nullopt;
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return std::nullopt;
  return static_cast<float>(d);
}

// [x, y, z], or {"x":…, "y":…, "z":…}.
std::optional<engine::Vector3> AsPosition(const json& v) {
  std::optional<float> x, y, z;
  if (v.is_array() && v.size() == 3) {
    x = AsFloat(v[0]);
    y = AsFloat(v[1]);
    z = AsFloat(v[2]);
  } else if (v.is_object() && v.contains("x") && v.contains("y") && v.contains("z")) {
    x = AsFloat(v["x"]);
    y = AsFloat(v["y"]);
    z = AsFloat(v["z"]);
  }
  if (!x || !y || !z) return std::nullopt;
  return engine::Vector3{*x, *y, *z};
}

const json* Field(const json& record, const char* name) {
  auto it = record.find(name);
  return it == record.end() ? nullptr : &*it;
}

void ReadInt(const json& record, const char* name, int& out) {
  if (const json* v = Field(record, name))
    if (auto i = AsInt(*v)) out = *i;
}

void ReadBool(const json& record, const char* name, bool& out) {
  if (const json* v = Field(record, name))
    if (v->is_boolean()) out = v->get<bool>();
}

// Entries past the stored ones are false, stored ones past the length are dropped; an entry
// that is not true or false leaves the whole field as it was.
template <std::size_t N>
void ReadFlags(const json& record, const char* name, std::array<bool, N>& out) {
  const json* v = Field(record, name);
  if (!v || !v->is_array()) return;
  for (const json& e : *v)
    if (!e.is_boolean()) return;
  std::array<bool, N> flags{};
  for (std::size_t i = 0; i < N && i < v->size(); ++i) flags[i] = (*v)[i].get<bool>();
  out = flags;
}

}  // namespace

const std::array<const char*, SaveManager::kCatalogueSize>& SaveManager::FurnitureTextKeys() {
  // The two flower pots carry the same name.
  static const std::array<const char*, kCatalogueSize> keys = {
      "furniture.cushion",   "furniture.woodenChair",    "furniture.woodenDesk",
      "furniture.box",       "furniture.barStool",       "furniture.smallTable",
      "furniture.shelf",     "furniture.cabinet",        "furniture.counter",
      "furniture.flowerPot", "furniture.flowerPot",      "furniture.toilet",
      "furniture.longTable", "furniture.vendingMachine", "furniture.heater",
      "furniture.tv"};
  return keys;
}

std::array<std::string, SaveManager::kCatalogueSize> SaveManager::KoreanNames() {
  std::array<std::string, kCatalogueSize> names;
  for (std::size_t i = 0; i < names.size(); ++i)
    names[i] = Texts::Get(FurnitureTextKeys()[i], Language::Korean);
  return names;
}

SaveManager::Language SaveManager::LanguageFor(const std::string& deviceLanguage) {
  const std::string code = platform::Device::LanguageOfLocale(deviceLanguage);
  for (Language language : {Language::Korean, Language::Japanese})
    if (code == LanguageCode(language)) return language;
  return Language::English;
}

void SaveManager::Awake() {
  // 1. Silent until a screen switches the sound on according to `mute`.
  if (AudioManager* audio = AudioManager::instance.get()) audio->SoundMute(true);
  // 2. The language, once for the whole run of the application.
  platform::Services* services = platform::Services::Current();
  systemLanguage = services ? services->device().Language() : std::string("en");
  language = LanguageFor(systemLanguage);
  // 3, 4. The screen and the frame rate.
  engine::ScreenRequest& screen = engine::Engine::Get().screen();
  screen.width = 1280;
  screen.height = 800;
  screen.fullScreen = false;
  screen.targetFrameRate = 60;
  // 5. One instance; a second copy goes at the end of the frame.
  if (!instance) {
    instance = this;
    engine::Operations& ops = engine::Engine::Get().operations();
    ops.Register("SaveManager.Save", lifetime(), [this](const engine::OperationCall&) { Save(); });
    ops.Register("SaveManager.Load", lifetime(), [this](const engine::OperationCall&) { Load(); });
    ops.Register("SaveManager.GoToReview", lifetime(),
                 [this](const engine::OperationCall&) { GoToReview(); });
    ops.Register("SaveManager.LoadScene", lifetime(), [this](const engine::OperationCall& call) {
      if (call.args.is_string()) LoadScene(call.args.get<std::string>());
    });
  } else if (instance.get() != this) {
    engine::Destroy(&gameObject());
  }
  // 6.
  adManager = gameObject().GetComponent<AdManager>();
  // 7.
  Load();
}

json SaveManager::Record() const {
  json r = json::object();
  r["fishAmount"] = fishAmount;
  r["maxHP"] = maxHP;
  r["pen"] = pen;
  r["catNumber"] = catNumber;
  r["mute"] = mute;
  r["getRewards"] = json::array();
  for (bool b : getRewards) r["getRewards"].push_back(b);
  r["ghostMap"] = json::array();
  for (bool b : ghostMap) r["ghostMap"].push_back(b);
  r["haveFurniture"] = json::array();
  for (int i : haveFurniture) r["haveFurniture"].push_back(i);
  r["furniturePosition"] = json::array();
  for (const engine::Vector3& p : furniturePosition)
    r["furniturePosition"].push_back(json::array({p.x, p.y, p.z}));
  r["tutorial"] = tutorial;
  r["roomTutorial"] = roomTutorial;
  r["moveTuto"] = moveTuto;
  r["tutoArrow"] = tutoArrow;
  r["nickName"] = nickName;
  r["rankingPoint"] = rankingPoint;
  return r;
}

void SaveManager::ReadRecord(const json& record) {
  if (!record.is_object()) return;
  ReadInt(record, "fishAmount", fishAmount);
  ReadInt(record, "maxHP", maxHP);
  ReadInt(record, "pen", pen);
  if (const json* v = Field(record, "catNumber"))
    if (auto i = AsInt(*v); i && *i >= 0 && *i <= 4) catNumber = *i;
  ReadBool(record, "mute", mute);
  ReadFlags(record, "getRewards", getRewards);
  ReadFlags(record, "ghostMap", ghostMap);

  // The two furniture lists are read together so that they stay parallel: the shorter one
  // sets the length, and a piece with a bad index or position is dropped from both.
  std::vector<std::optional<int>> indexes(haveFurniture.begin(), haveFurniture.end());
  std::vector<std::optional<engine::Vector3>> positions(furniturePosition.begin(),
                                                        furniturePosition.end());
  if (const json* v = Field(record, "haveFurniture"); v && v->is_array()) {
    indexes.clear();
    for (const json& e : *v) {
      auto i = AsInt(e);
      indexes.push_back(i && *i >= 0 && *i < kCatalogueSize ? i : std::nullopt);
    }
  }
  if (const json* v = Field(record, "furniturePosition"); v && v->is_array()) {
    positions.clear();
    for (const json& e : *v) positions.push_back(AsPosition(e));
  }
  haveFurniture.clear();
  furniturePosition.clear();
  for (std::size_t i = 0; i < indexes.size() && i < positions.size(); ++i) {
    if (!indexes[i] || !positions[i]) continue;
    haveFurniture.push_back(*indexes[i]);
    furniturePosition.push_back(*positions[i]);
  }

  ReadBool(record, "tutorial", tutorial);
  ReadBool(record, "roomTutorial", roomTutorial);
  ReadBool(record, "moveTuto", moveTuto);
  ReadBool(record, "tutoArrow", tutoArrow);
  if (const json* v = Field(record, "nickName"))
    if (v->is_string()) nickName = v->get<std::string>();
  ReadInt(record, "rankingPoint", rankingPoint);
}

std::optional<json> SaveManager::ParseRecord(const std::string& bytes) {
  return ParseBoundedObject(bytes, kMaxRecordBytes, kMaxRecordDepth);
}

void SaveManager::Save() {
  platform::SaveStore* store = Store();
  if (!store) return;
  // Text that is not valid UTF-8 (a nickname from outside) is written with replacements.
  store->StoreAsync(kRecordKey, Record().dump(-1, ' ', false, json::error_handler_t::replace));
}

namespace {
constexpr const char* kSaveAfterFrame = "SaveAfterFrame";
}  // namespace

void SaveManager::SaveAtEndOfFrame() {
  if (IsSequenceRunning(kSaveAfterFrame)) return;
  StartSequence(kSaveAfterFrame, SaveAfterFrame());
}

engine::Sequence SaveManager::SaveAfterFrame() {
  co_await engine::EndOfFrame{};
  Save();
}

void SaveManager::SaveToDisk() {
  Save();
  if (platform::SaveStore* store = Store()) store->Flush();
}

// A phone may end a paused application without another word, so a pause waits for the disk;
// the frame loop is not running then.
void SaveManager::OnApplicationPause(bool paused) {
  if (paused && instance.get() == this) SaveToDisk();
}

void SaveManager::OnApplicationQuit() {
  if (instance.get() == this) SaveToDisk();
}

// A scene reloaded over itself is not left (only the first scene's second copy does that).
void SaveManager::OnSceneChange(const std::string& from, const std::string& to) {
  if (from != to && instance.get() == this) Save();
}

void SaveManager::Load() {
  platform::SaveStore* store = Store();
  std::optional<std::string> bytes = store ? store->Load(kRecordKey) : std::nullopt;
  std::optional<json> record = bytes ? ParseRecord(*bytes) : std::nullopt;
  if (record) {
    ReadRecord(*record);
  } else {
    if (bytes) {
      // A record that cannot be read is kept aside, never overwritten by the next save.
      std::string base = std::string(kRecordKey) + ".unreadable." +
                         std::to_string(static_cast<long long>(std::time(nullptr)));
      std::string key = base;
      for (int n = 2; store->Has(key) && n < 1000; ++n) key = base + "." + std::to_string(n);
      store->Move(kRecordKey, key);
    }
    SetFirstStartValues();
  }
  finded = false;
  LoadFoundPiece();
}

// The kept piece carries the number of pieces the room had when it was taken: a record that
// already has more has placed it (the game ended between saving the room and forgetting the
// piece), so it is not placed twice.
void SaveManager::KeepFoundPiece() {
  platform::SaveStore* store = Store();
  if (!store) return;
  json kept = {{"piece", findItemNumber}, {"placedBefore", haveFurniture.size()}};
  store->StoreAsync(kFoundKey, kept.dump());
}

void SaveManager::ForgetFoundPiece() {
  if (platform::SaveStore* store = Store()) store->RemoveAsync(kFoundKey);
}

void SaveManager::LoadFoundPiece() {
  platform::SaveStore* store = Store();
  std::optional<std::string> bytes = store ? store->Load(kFoundKey) : std::nullopt;
  if (!bytes) return;
  std::optional<json> kept = ParseRecord(*bytes);
  std::optional<int> piece, before;
  if (kept) {
    if (const json* v = Field(*kept, "piece")) piece = AsInt(*v);
    if (const json* v = Field(*kept, "placedBefore")) before = AsInt(*v);
  }
  if (piece && before && *piece >= 0 && *piece < kCatalogueSize &&
      *before == static_cast<int>(haveFurniture.size())) {
    finded = true;
    findItemNumber = *piece;
    return;
  }
  store->Remove(kFoundKey);
}

void SaveManager::SetFirstStartValues() {
  moveTuto = false;
  tutoArrow = false;
  tutorial = false;
  mute = false;
  maxHP = 3;
  pen = 1;
  rankingPoint = 0;
}

void SaveManager::RefreshCamera() {
  mainCam = engine::Camera::main();
}

void SaveManager::LoadScene(const std::string& name) {
  engine::Engine::Get().LoadScene(name);
}

void SaveManager::GoToReview() {
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlayEffect(EffectClips::Pa);
  platform::Services* services = platform::Services::Current();
  if (!services) return;
  services->storePage().Open(services->settings().storeLink());
}

}  // namespace quillavo
