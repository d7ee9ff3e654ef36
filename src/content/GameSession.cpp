// Making and starting one copy of the game.
#include "content/GameSession.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <signal.h>
#include <unistd.h>

#include "app/SaveManager.h"
#include "content/GameScenes.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/JsonNumber.h"
#include "engine/RectTransform.h"
#include "engine/UISystem.h"
#include "hero/Player.h"
#include "platform/SaveStore.h"
#include "platform/Services.h"
#include "run/GameManager.h"
#include "tools/BombDrag.h"
#include "tools/Flag.h"

namespace quillavo {

namespace {

// A session's temporary folder is named after the process that owns it,
// "quillavo-<pid>-XXXXXX", so that the folder of a driver that was killed (and never ran its
// clean-up) can be told apart from one still in use and removed by the next session.
constexpr std::string_view kTemporaryPrefix = "quillavo-";
constexpr std::size_t kTemporaryUniqueChars = 6;  // mkdtemp's XXXXXX

std::filesystem::path TemporaryRoot() {
  std::error_code ec;
  std::filesystem::path root = std::filesystem::temp_directory_path(ec);
  return ec ? std::filesystem::path("/tmp") : root;
}

// The owner's pid of a folder named as above; 0 for any other name.
pid_t TemporaryFolderOwner(const std::string& name) {
  if (name.rfind(kTemporaryPrefix, 0) != 0) return 0;
  const std::size_t digitsEnd = name.find('-', kTemporaryPrefix.size());
  if (digitsEnd == std::string::npos || digitsEnd == kTemporaryPrefix.size() ||
      name.size() != digitsEnd + 1 + kTemporaryUniqueChars ||
      digitsEnd - kTemporaryPrefix.size() > 9)
    return 0;
  pid_t pid = 0;
  for (std::size_t i = kTemporaryPrefix.size(); i < digitsEnd; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

bool ProcessAlive(pid_t pid) {
  // EPERM: a process of another user holds the pid, so it is alive.
  return kill(pid, 0) == 0 || errno != ESRCH;
}

// Removes the temporary folders of sessions whose process no longer runs. Only folders of this
// user are touched (another user's are not ours to remove, and the sticky temporary folder
// would refuse it anyway).
void SweepAbandonedTemporaryFolders(const std::filesystem::path& root) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const pid_t owner = TemporaryFolderOwner(it->path().filename().string());
    if (owner <= 0 || owner == getpid() || ProcessAlive(owner)) continue;
    std::error_code removeError;
    if (!it->is_directory(removeError) || it->is_symlink(removeError)) continue;
    std::filesystem::remove_all(it->path(), removeError);
  }
}

std::string MakeTemporaryFolder() {
  const std::filesystem::path root = TemporaryRoot();
  SweepAbandonedTemporaryFolders(root);
  std::string pattern = (root / (std::string(kTemporaryPrefix) + std::to_string(getpid()) + "-" +
                                 std::string(kTemporaryUniqueChars, 'X')))
                            .string();
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

GameSession::GameSession(SessionOptions options) {
  savePath_ = options.savePath;
  if (savePath_.empty()) savePath_ = options.settings.savePath();
  if (savePath_.empty() && options.temporarySave) {
    temporaryFolder_ = MakeTemporaryFolder();
    if (!temporaryFolder_.empty()) savePath_ = temporaryFolder_ + "/save.db";
  }
  if (savePath_.empty()) savePath_ = platform::SaveStore::DefaultPath();

  platform::ServicesOptions serviceOptions;
  serviceOptions.settings = options.settings;
  serviceOptions.native = !options.headless;
  serviceOptions.savePath = savePath_;
  serviceOptions.deviceLanguage = options.deviceLanguage;
  // Pictures shared headless go with the session's other files, else to the system's temporary
  // folder; the window build takes the user's pictures folder instead.
  serviceOptions.shareFolder =
      temporaryFolder_.empty() ? TemporaryRoot().string() : temporaryFolder_;
  services_ = std::make_unique<platform::Services>(std::move(serviceOptions));
  services_->MakeCurrent();

  engine::EngineConfig config;
  config.headless = options.headless;
  config.seed = options.settings.seed().value_or(options.seed);
  config.assetDir = options.settings.assets();
  engine_ = std::make_unique<engine::Engine>(config);
  RegisterGameScenes(*engine_);
}

GameSession::~GameSession() {
  // A session that ends without the window's word (the driver's quit, the end of its input)
  // ends the application all the same, so what the game holds is saved; a second signal does
  // nothing.
  if (engine_) engine_->SignalApplicationQuit();
  engine_.reset();
  services_.reset();
  if (!temporaryFolder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(temporaryFolder_, ec);
  }
}

bool GameSession::Start() {
  return engine_->LoadSceneNow(kFirstScene);
}

bool GameSession::Enter(const std::string& scene, std::optional<int> level,
                        std::optional<int> findItem) {
  if (!engine_->HasScene(scene)) return false;
  if (scene == engine_->activeScene().name() && !level && !findItem) return true;
  if (SaveManager* save = SaveManager::instance.get()) {
    if (scene == kDungeonScene || level || findItem) {
      // Stage 0 is the first stage (catalogue piece i starts stage i), so 0 is kept as it is.
      save->level = level.value_or(save->level);
      save->findItemNumber = findItem.value_or(save->findItemNumber);
      save->Save();
    }
  }
  return engine_->LoadSceneNow(scene);
}

namespace {

// How many frames a driven drag takes from the icon to its drop point.
constexpr int kDragFrames = 12;

// The shown tool icon a driver names: "flag", "catflag" or "bomb".
engine::GameObject* ShownToolIcon(engine::Engine& engine, const std::string& icon) {
  engine::GameObject* found = nullptr;
  engine.ForEachObject([&](engine::GameObject& o) {
    if (found || o.destroyPending() || !o.activeInHierarchy()) return;
    const Flag* flag = o.GetComponent<Flag>();
    const bool match = icon == "bomb" ? o.GetComponent<BombDrag>() != nullptr
                                      : flag && flag->realFlag == (icon == "flag");
    if (match) found = &o;
  });
  return found;
}

}  // namespace

bool GameSession::Drag(const std::string& icon, engine::Vector2 point, std::string& error) {
  engine::GameObject* found = ShownToolIcon(*engine_, icon);
  auto* rect = found ? found->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) {
    error = "no " + icon + " icon shown in this scene";
    return false;
  }
  const engine::RectF bounds = rect->screenRect();
  const engine::Vector2 from{bounds.x + bounds.w / 2, bounds.y + bounds.h / 2};
  if (engine_->ui().Raycast(from) != found) {
    error = "the " + icon + " icon is covered";
    return false;
  }
  engine::Input& input = engine_->input();
  input.PushPointer(engine::PointerAction::Down, from);
  engine_->Step();
  for (int i = 1; i <= kDragFrames; ++i) {
    const float t = static_cast<float>(i) / kDragFrames;
    input.PushPointer(engine::PointerAction::Move, from + (point - from) * t);
    engine_->Step();
  }
  input.PushPointer(engine::PointerAction::Up, point);
  engine_->Step();
  return true;
}

namespace {

constexpr const char* kSavePrefix = "SaveManager.";

// Whether a saved field reads back as the value a driver gave: numbers as the record keeps
// them (a position's 0.3 is a float), a position also as {"x", "y", "z"}.
bool ReadsAs(const nlohmann::ordered_json& saved, const nlohmann::ordered_json& given) {
  if (saved.is_number() && given.is_number()) {
    if (saved.is_number_float() || given.is_number_float())
      return static_cast<float>(saved.get<double>()) == static_cast<float>(given.get<double>());
    return saved == given;
  }
  if (saved.is_array() && saved.size() == 3 && given.is_object()) {
    const char* axes[] = {"x", "y", "z"};
    for (std::size_t i = 0; i < 3; ++i)
      if (!given.contains(axes[i]) || !ReadsAs(saved[i], given[axes[i]])) return false;
    return true;
  }
  if (saved.is_array() && given.is_array()) {
    if (saved.size() != given.size()) return false;
    for (std::size_t i = 0; i < saved.size(); ++i)
      if (!ReadsAs(saved[i], given[i])) return false;
    return true;
  }
  return saved == given;
}

// The run's counters and prices that a test fixture may set, by their game names.
std::int32_t* RunCounter(const std::string& field) {
  if (Player* p = Player::instance.get()) {
    if (field == "Player.hp") return &p->hp;
    if (field == "Player.maxhp") return &p->maxhp;
    if (field == "Player.fish") return &p->fish;
    if (field == "Player.fakeflag") return &p->fakeflag;
    if (field == "Player.bomb") return &p->bomb;
    if (field == "Player.goldfish") return &p->goldfish;
    if (field == "Player.pen") return &p->pen;
  }
  if (GameManager* gm = GameManager::instance.get()) {
    if (field == "GameManager.goldfishValue") return &gm->goldfishValue;
    if (field == "GameManager.catFlagValue") return &gm->catFlagValue;
    if (field == "GameManager.bombValue") return &gm->bombValue;
    if (field == "GameManager.getFishThisMap") return &gm->getFishThisMap;
  }
  return nullptr;
}

}  // namespace

bool GameSession::SetField(const std::string& field, const nlohmann::ordered_json& value,
                           std::string& error) {
  if (std::int32_t* counter = RunCounter(field)) {
    // Within what the game holds, as the record reader keeps them: the run adds to these, and
    // near the top of an int an addition would overflow. The hero never has fewer than one
    // heart at most.
    const std::int32_t lowest = field == "Player.maxhp" ? 1 : 0;
    const auto number =
        engine::WholeNumberIn<std::int32_t>(value, lowest, SaveManager::kMaxCounter);
    if (!number) {
      error = "the value does not suit " + field;
      return false;
    }
    *counter = *number;
    return true;
  }
  if (field.rfind(kSavePrefix, 0) != 0) {
    error = "this field cannot be set: " + field;
    return false;
  }
  nlohmann::ordered_json one = nlohmann::ordered_json::object();
  one[field] = value;
  return SetFields(one, error);
}

bool GameSession::SetFields(const nlohmann::ordered_json& fields, std::string& error) {
  if (!fields.is_object() || fields.empty()) {
    error = "fields must be an object of saved fields and their values";
    return false;
  }
  SaveManager* save = SaveManager::instance.get();
  if (!save) {
    error = "the save service is not running";
    return false;
  }
  const std::string prefix = kSavePrefix;
  const nlohmann::ordered_json before = save->Record();
  nlohmann::ordered_json change = nlohmann::ordered_json::object();
  for (const auto& [key, value] : fields.items()) {
    const std::string name = key.rfind(prefix, 0) == 0 ? key.substr(prefix.size()) : key;
    if (!before.contains(name)) {
      error = "this field cannot be set: " + key;
      return false;
    }
    if (change.contains(name)) {
      error = "a field is named twice: " + name;
      return false;
    }
    change[name] = value;
  }
  // One reading of the whole change, so that fields read together (the two furniture lists)
  // are checked together. The reader skips a value it does not take and trims the furniture
  // lists to a parallel pair; a field that does not read back as given was refused.
  save->ReadRecord(change);
  const nlohmann::ordered_json after = save->Record();
  for (const auto& [name, value] : change.items()) {
    if (!ReadsAs(after[name], value)) {
      save->ReadRecord(before);
      error = "the value does not suit " + prefix + name;
      return false;
    }
  }
  return true;
}

}  // namespace quillavo
