// The save service: start-up, the save record and its reading and writing.
#include "app/SaveManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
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

const json* Member(const json& object, const char* name) {
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

// `value` + `amount`, held within [low, high].
int AddWithin(int value, int amount, int low, int high) {
  const long long sum = static_cast<long long>(value) + amount;
  return static_cast<int>(std::clamp<long long>(sum, low, high));
}

constexpr const char* kSavedFields[] = {
    "fishAmount",   "maxHP",    "pen",           "catNumber",         "mute",
    "getRewards",   "ghostMap", "haveFurniture", "furniturePosition", "tutorial",
    "roomTutorial", "moveTuto", "tutoArrow",     "nickName",          "rankingPoint"};

// One reading of a record, noting every field not taken exactly as found.
class RecordReading {
 public:
  explicit RecordReading(const json& record) : record_(record) {
    for (auto it = record.begin(); it != record.end(); ++it)
      if (std::find_if(std::begin(kSavedFields), std::end(kSavedFields), [&](const char* name) {
            return it.key() == name;
          }) == std::end(kSavedFields))
        Changed(it.key());
  }

  std::vector<std::string> changed;

  void Changed(const std::string& name) {
    if (std::find(changed.begin(), changed.end(), name) == changed.end()) changed.push_back(name);
  }

  // The field, or null (noted) when the record lacks it.
  const json* Field(const char* name) {
    const json* v = Member(record_, name);
    if (!v) Changed(name);
    return v;
  }

  // An integer, taken at the nearer end of [low, high] when beyond it.
  void Int(const char* name, int& out, int low, int high) {
    const json* v = Field(name);
    if (!v) return;
    if (!v->is_number_integer()) return Changed(name);
    const bool beyondInt64 =
        v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(LLONG_MAX);
    const long long value = beyondInt64 ? LLONG_MAX : v->get<std::int64_t>();
    if (value < low || value > high) Changed(name);
    out = static_cast<int>(std::clamp<long long>(value, low, high));
  }

  void Bool(const char* name, bool& out) {
    const json* v = Field(name);
    if (!v) return;
    if (!v->is_boolean()) return Changed(name);
    out = v->get<bool>();
  }

  // Entries past the stored ones are false, stored ones past the length are dropped; an entry
  // that is not true or false leaves the whole field as it was.
  template <std::size_t N>
  void Flags(const char* name, std::array<bool, N>& out) {
    const json* v = Field(name);
    if (!v) return;
    if (!v->is_array()) return Changed(name);
    for (const json& e : *v)
      if (!e.is_boolean()) return Changed(name);
    if (v->size() != N) Changed(name);
    std::array<bool, N> flags{};
    for (std::size_t i = 0; i < N && i < v->size(); ++i) flags[i] = (*v)[i].get<bool>();
    out = flags;
  }

  // A coordinate within the room's reach; nothing when it is not a number.
  std::optional<float> Coordinate(const json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (std::isnan(d)) return std::nullopt;
    const double limit = SaveManager::kMaxFurnitureCoordinate;
    if (d < -limit || d > limit) Changed("furniturePosition");
    return static_cast<float>(std::clamp(d, -limit, limit));
  }

  // [x, y, z], or {"x":…, "y":…, "z":…}.
  std::optional<engine::Vector3> Position(const json& v) {
    std::optional<float> x, y, z;
    if (v.is_array() && v.size() == 3) {
      x = Coordinate(v[0]);
      y = Coordinate(v[1]);
      z = Coordinate(v[2]);
    } else if (v.is_object() && v.contains("x") && v.contains("y") && v.contains("z")) {
      if (v.size() != 3) Changed("furniturePosition");
      x = Coordinate(v["x"]);
      y = Coordinate(v["y"]);
      z = Coordinate(v["z"]);
    }
    if (!x || !y || !z) return std::nullopt;
    return engine::Vector3{*x, *y, *z};
  }

 private:
  const json& record_;
};

// A key beginning with `prefix` that holds nothing yet: the time, and a counter when that is
// taken.
std::string FreeKey(platform::SaveStore& store, const std::string& prefix) {
  const std::string base = prefix + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string key = base;
  for (int n = 2; store.Has(key); ++n) key = base + "." + std::to_string(n);
  return key;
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
    ops.RegisterChecked("SaveManager.LoadScene", lifetime(),
                        [this](const engine::OperationCall& call) -> std::string {
                          if (!call.args.is_string()) return "args must name a scene";
                          const std::string name = call.args.get<std::string>();
                          if (!engine::Engine::Get().HasScene(name))
                            return "unknown scene: " + name;
                          LoadScene(name);
                          return {};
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

std::vector<std::string> SaveManager::ReadRecord(const json& record) {
  if (!record.is_object()) return {"record"};
  RecordReading read(record);
  read.Int("fishAmount", fishAmount, 0, kMaxCounter);
  read.Int("maxHP", maxHP, kMinMaxHP, kMaxCounter);
  read.Int("pen", pen, 0, kMaxCounter);
  int cat = catNumber;
  read.Int("catNumber", cat, INT_MIN, INT_MAX);
  if (cat >= 0 && cat <= 4)
    catNumber = cat;
  else
    read.Changed("catNumber");  // not one of the five cats: the cat stays
  read.Bool("mute", mute);
  read.Flags("getRewards", getRewards);
  read.Flags("ghostMap", ghostMap);

  // The two furniture lists are read together so that they stay parallel: the shorter one
  // sets the length, and a piece with a bad index or position is dropped from both.
  std::vector<std::optional<int>> indexes(haveFurniture.begin(), haveFurniture.end());
  std::vector<std::optional<engine::Vector3>> positions(furniturePosition.begin(),
                                                        furniturePosition.end());
  if (const json* v = read.Field("haveFurniture")) {
    if (v->is_array()) {
      indexes.clear();
      for (const json& e : *v) {
        auto i = AsInt(e);
        indexes.push_back(i && *i >= 0 && *i < kCatalogueSize ? i : std::nullopt);
      }
    } else {
      read.Changed("haveFurniture");
    }
  }
  if (const json* v = read.Field("furniturePosition")) {
    if (v->is_array()) {
      positions.clear();
      for (const json& e : *v) positions.push_back(read.Position(e));
    } else {
      read.Changed("furniturePosition");
    }
  }
  if (indexes.size() != positions.size()) {
    read.Changed(indexes.size() > positions.size() ? "haveFurniture" : "furniturePosition");
  }
  haveFurniture.clear();
  furniturePosition.clear();
  for (std::size_t i = 0; i < indexes.size() && i < positions.size(); ++i) {
    if (!indexes[i]) read.Changed("haveFurniture");
    if (!positions[i]) read.Changed("furniturePosition");
    if (!indexes[i] || !positions[i]) continue;
    haveFurniture.push_back(*indexes[i]);
    furniturePosition.push_back(*positions[i]);
  }

  read.Bool("tutorial", tutorial);
  read.Bool("roomTutorial", roomTutorial);
  read.Bool("moveTuto", moveTuto);
  read.Bool("tutoArrow", tutoArrow);
  if (const json* v = read.Field("nickName")) {
    if (v->is_string())
      nickName = v->get<std::string>();
    else
      read.Changed("nickName");
  }
  read.Int("rankingPoint", rankingPoint, 0, kMaxCounter);
  return read.changed;
}

std::optional<json> SaveManager::ParseRecord(const std::string& bytes) {
  return ParseBoundedObject(bytes, kMaxRecordBytes, kMaxRecordDepth);
}

void SaveManager::Save() {
  platform::SaveStore* store = Store();
  if (!store || savingOff_) return;
  // Text that is not valid UTF-8 (a nickname from outside) is written with replacements.
  store->StoreAsync(kRecordKey, Record().dump(-1, ' ', false, json::error_handler_t::replace));
}

void SaveManager::AddFish(int amount) {
  fishAmount = AddWithin(fishAmount, amount, 0, kMaxCounter);
}

void SaveManager::AddPens(int amount) {
  pen = AddWithin(pen, amount, 0, kMaxCounter);
}

void SaveManager::AddMaxHP(int amount) {
  maxHP = AddWithin(maxHP, amount, kMinMaxHP, kMaxCounter);
}

void SaveManager::AddRankingPoints(int points) {
  rankingPoint = AddWithin(rankingPoint, points, 0, kMaxCounter);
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
  if (!store) {
    SetFirstStartValues();
    finded = false;
    return;
  }
  const platform::SaveStore::Loaded loaded = store->LoadChecked(kRecordKey);
  std::optional<json> record = loaded.value ? ParseRecord(*loaded.value) : std::nullopt;
  if (loaded.failed) {
    // The store did not answer: what it holds is unknown, so nothing is written over it, and
    // the game goes on with what it has.
    StopSaving();
  } else if (record) {
    const std::vector<std::string> changed = ReadRecord(*record);
    // The next save writes the record as read: the one found is kept first.
    if (!changed.empty() && !KeepOriginal(*loaded.value)) StopSaving();
  } else {
    // A record that cannot be read is kept aside, never overwritten by the next save.
    if (loaded.value && !KeepUnreadable()) StopSaving();
    SetFirstStartValues();
  }
  if (!store->isWritable()) StopSaving();
  finded = false;
  LoadFoundPiece();
}

bool SaveManager::KeepOriginal(const std::string& bytes) {
  platform::SaveStore* store = Store();
  if (!store) return false;
  for (const std::string& key : store->Keys(kOriginalPrefix))
    if (store->Load(key) == bytes) return true;
  return store->Store(FreeKey(*store, kOriginalPrefix), bytes);
}

bool SaveManager::KeepUnreadable() {
  platform::SaveStore* store = Store();
  return store && store->Move(kRecordKey, FreeKey(*store, kUnreadablePrefix));
}

void SaveManager::StopSaving() {
  savingOff_ = true;
  TellSavingFails();
}

void SaveManager::TellSavingFails() {
  // A second copy of the first scene goes at once; only the instance speaks.
  if (toldSavingFails_ || instance.get() != this) return;
  platform::Services* services = platform::Services::Current();
  if (!services) return;
  toldSavingFails_ = true;
  services->alerts().Show(Texts::Get("alert.saveFailedTitle"),
                          Texts::Get("alert.saveFailedMessage"), Texts::Get("alert.ok"));
}

void SaveManager::Update() {
  if (toldSavingFails_ || instance.get() != this) return;
  platform::SaveStore* store = Store();
  if (store && store->failedWrites() > 0) TellSavingFails();
}

// The kept piece carries the number of pieces the room had when it was taken: a record that
// already has more has placed it (the game ended between saving the room and forgetting the
// piece), so it is not placed twice.
void SaveManager::KeepFoundPiece() {
  platform::SaveStore* store = Store();
  if (!store || savingOff_) return;
  json kept = {{"piece", findItemNumber}, {"placedBefore", haveFurniture.size()}};
  store->StoreAsync(kFoundKey, kept.dump());
}

void SaveManager::ForgetFoundPiece() {
  platform::SaveStore* store = Store();
  if (store && !savingOff_) store->RemoveAsync(kFoundKey);
}

void SaveManager::LoadFoundPiece() {
  platform::SaveStore* store = Store();
  std::optional<std::string> bytes = store ? store->Load(kFoundKey) : std::nullopt;
  if (!bytes) return;
  std::optional<json> kept = ParseRecord(*bytes);
  std::optional<int> piece, before;
  if (kept) {
    if (const json* v = Member(*kept, "piece")) piece = AsInt(*v);
    if (const json* v = Member(*kept, "placedBefore")) before = AsInt(*v);
  }
  if (piece && before && *piece >= 0 && *piece < kCatalogueSize &&
      *before == static_cast<int>(haveFurniture.size())) {
    finded = true;
    findItemNumber = *piece;
    return;
  }
  if (!savingOff_) store->Remove(kFoundKey);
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
