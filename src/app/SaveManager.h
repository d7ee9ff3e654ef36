// The save service: the save record and its store, the language chosen at start-up, the stage
// choice carried from home into the dungeon, and shared references (camera, fonts, the
// furniture catalogue). Lives on an object that survives scene changes; reached through
// SaveManager::instance.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Language.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Template.h"

namespace engine {
class Camera;
}

namespace quillavo {

class AdManager;

class SaveManager : public engine::Component {
 public:
  using Language = quillavo::Language;

  static constexpr int kRewardSlots = 8;
  static constexpr int kGhostFlags = 5;
  static constexpr int kCatalogueSize = 16;
  // The key of the save record in the store.
  static constexpr const char* kRecordKey = "data";
  // The key under which a piece taken at the door waits until the home room has placed it.
  static constexpr const char* kFoundKey = "foundPiece";
  // Records larger than this are not read (they are kept aside as unreadable).
  static constexpr std::size_t kMaxRecordBytes = std::size_t{1} << 20;
  // The prefixes of the keys a record is kept under when it cannot be read at all, and when
  // it was read with fields changed or dropped (the key goes on with the time, and a counter).
  static constexpr const char* kUnreadablePrefix = "data.unreadable.";
  static constexpr const char* kOriginalPrefix = "data.original.";

  // The ranges the saved numbers are held in, on reading and after every addition: the
  // counters keep to nine digits (what their labels show, and far from where an int ends, so
  // no sum of the game's can overflow), the hero starts a run with at least one hit point, and
  // furniture stays within a thousand world units of the room (which is a few units across).
  static constexpr int kMaxCounter = 999'999'999;
  static constexpr int kMinMaxHP = 1;
  static constexpr float kMaxFurnitureCoordinate = 1000;

  Language language = Language::English;
  // The device language as reported at start-up ("ko", "fr", ...).
  std::string systemLanguage;

  // ---- the save record, in record order ----
  int fishAmount = 0;
  int maxHP = 3;
  int pen = 1;
  int catNumber = 0;  // 0 white, 1 black, 2 calico, 3 gray, 4 tabby
  bool mute = false;
  std::array<bool, kRewardSlots> getRewards{};
  std::array<bool, kGhostFlags> ghostMap{};
  std::vector<int> haveFurniture;                  // catalogue index of each placed piece
  std::vector<engine::Vector3> furniturePosition;  // parallel to haveFurniture
  bool tutorial = false;
  bool roomTutorial = false;
  bool moveTuto = false;
  bool tutoArrow = false;
  std::string nickName;
  int rankingPoint = 0;

  // ---- the stage chosen at home for the next run ----
  int level = 0;
  int findItemNumber = 0;

  // The furniture catalogue, by catalogue index.
  std::vector<engine::TemplateRef> findItems;

  static engine::Ref<SaveManager> instance;

  // The keys of the catalogue's names in the text table, and their Korean texts, by
  // catalogue index.
  static const std::array<const char*, kCatalogueSize>& FurnitureTextKeys();
  static std::array<std::string, kCatalogueSize> KoreanNames();
  std::array<std::string, kCatalogueSize> itemKoreaName = KoreanNames();

  engine::Ref<engine::Camera> mainCam;
  std::string korFont;  // font resource names
  std::string engFont;
  // A piece found in the last run waits to be placed at home.
  bool finded = false;
  // The rewarded-advert service on the same object, found at start-up.
  engine::Ref<AdManager> adManager;

  // Start-up: silences the audio service, picks the language, requests the screen and frame
  // rate, becomes the instance (or removes a second copy at the end of the frame) and loads.
  void Awake() override;
  // Tells the player once when a save has failed on the disk.
  void Update() override;
  // What is in memory reaches the disk before the application goes to the background or
  // ends, and is queued whenever a scene is left for another.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnSceneChange(const std::string& from, const std::string& to) override;

  // Writes the record under "data". The write is queued and leaves the frame at once; reads
  // of the store see it straight away. Nothing is written while saving is off.
  void Save();
  // Saves once at the end of this frame (or of the next one, when asked between frames), so
  // that a frame with several of a run's save points (a dig that finds a bomb and kills)
  // writes once.
  void SaveAtEndOfFrame();
  // Reads "data" into this object; with no record (or an unreadable one, which is kept under
  // another key) sets the first-start values. A record read with fields changed or dropped is
  // kept first, as it was found, under another key. `finded` is false afterwards.
  // Saving goes off for the rest of the run, and the player is told once, when the store cannot
  // be written, when the record could not be read for certain (a database that did not
  // answer), or when a record could not be kept before the next save would replace it.
  void Load();
  void RefreshCamera();
  // Keeps the piece just taken at the door (findItemNumber) in the store, apart from the
  // record, so that it reaches the room even if the game ends before the room starts.
  void KeepFoundPiece();
  // The room has placed the piece and saved the record: the kept piece is no longer needed.
  void ForgetFoundPiece();
  void LoadScene(const std::string& name);
  // Plays the effect Pa and opens the game's page in the app store.
  void GoToReview();

  // The fifteen saved fields by name, in record order.
  nlohmann::ordered_json Record() const;
  // Reads the fields a record holds into their ranges: a number beyond its range is taken at
  // its nearer end, a field missing or of the wrong type keeps its value (a cat number beyond
  // the five cats too), flag arrays keep their lengths and the furniture lists stay parallel
  // with valid indexes. Answers the fields not taken exactly as found: missing, of the wrong
  // type or shape, out of range, or not a saved field at all; empty when the record was read
  // whole.
  std::vector<std::string> ReadRecord(const nlohmann::ordered_json& record);
  // The record object in `bytes`, or nothing when it is too large, too deep, not JSON or not
  // an object.
  static std::optional<nlohmann::ordered_json> ParseRecord(const std::string& bytes);

  static Language LanguageFor(const std::string& deviceLanguage);

  // Additions to the saved counters (negative ones take away), held within their ranges.
  void AddFish(int amount);
  void AddPens(int amount);
  void AddMaxHP(int amount);
  void AddRankingPoints(int points);

  // False once saving has gone off for this run (see Load).
  bool saving() const { return !savingOff_; }

 private:
  bool savingOff_ = false;
  bool toldSavingFails_ = false;

  // Saving goes off for this run; the player hears of it once.
  void StopSaving();
  // Tells the player, once a run, that progress cannot be saved.
  void TellSavingFails();
  // Keeps `bytes`, the record as found, under a new key of its own unless an equal copy is
  // kept already; false when it could not be kept.
  bool KeepOriginal(const std::string& bytes);
  // Moves an unreadable record from "data" to a new key of its own; false when it stays.
  bool KeepUnreadable();
  void SetFirstStartValues();
  engine::Sequence SaveAfterFrame();
  // Saves and waits until the store has written everything.
  void SaveToDisk();
  // After a load: a kept piece that the record does not hold yet is waiting (`finded`).
  void LoadFoundPiece();
};

}  // namespace quillavo
