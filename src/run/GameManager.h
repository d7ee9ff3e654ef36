// GameManager: the run controller of the dungeon scene. Holds the run's state, reads the
// player's touches every frame (walks, cell openings, guide arrows), digs, walks the hero,
// releases the enemies, and leads out of a stage (next level, giving up, the bonus room).
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/Template.h"
#include "hero/HeroRun.h"
#include "hero/Player.h"

namespace engine {
class Camera;
class Slider;
class Text;
class Tween;
}  // namespace engine

namespace quillavo {

class Tile;
class HideCanvas;
class FadeInAfterMinutes;
class RewardedRun;

class GameManager : public HeroRun {
 public:
  enum class TurnState : int {
    Waiting = 0,
    Processing = 1,
    PlayerMove = 2,
    EnemyTurn = 3,
    EnemyInSight = 4
  };
  // The hero's animation states, which the walk passes to the hero.
  using Behavior = Player::Behavior;

  // How long a press on a covered cell must be held to lay a guide arrow (real seconds).
  static constexpr float kHoldSeconds = 0.5f;
  // The font resource of the Japanese texts.
  static constexpr const char* kJapaneseFont = "PixelMplus12-Bold";

  static engine::Ref<GameManager> instance;

  // ---- run state ----
  Language language = Language::Korean;
  TurnState currentstate = TurnState::Waiting;
  engine::Ref<engine::GameObject> selectedTile;  // picked by the latest touch
  engine::Ref<Tile> targetTile;                  // the target of the latest walk request
  int targetx = 0, targety = 0;
  int wayCount = 0;
  int level = 1;
  bool alive = true;
  bool click = false;
  bool canclick = false;
  bool gamestart = false;
  bool ing = true, moving = false, right = false, left = false, up = false, down = false;
  float spdUp = 1.0f;
  bool clear = false;
  bool stageClear = false;
  bool bonusRoom = false;
  int getFishThisMap = 0;
  int allMine = 0;
  int openTile = 0;
  int allTile = 0;
  int collectflag = 0;
  float volume = 1.0f;
  int goldfishValue = 3, catFlagValue = 2, bombValue = 3;
  int basedgoldfishvalue = 3, basedcatflagvalue = 2, basedbombvalue = 3;
  // The pending press-and-hold timer.
  std::weak_ptr<engine::Tween> arrowTween;
  engine::Ref<engine::Camera> mainCam;
  // The Japanese font's resource name once it has loaded; empty when it did not.
  std::string japaness;
  // The bonus room's accepting answer rewards 3 when on, else 1.
  bool rewardSwitch = true;
  // The chance that a new board holds a bonus-room cell.
  float bonusRoomChance = 0.5f;

  // ---- scene references ----
  engine::Ref<engine::GameObject> intro, introPlay, mm, UIIcon;
  engine::Ref<FadeInAfterMinutes> temp1, temp2, temp3, temp4;
  engine::Ref<HideCanvas> hidecanvas;
  engine::Ref<engine::GameObject> setting;
  engine::Ref<engine::GameObject> drawModeOn;
  engine::Ref<engine::GameObject> Tutorial;
  engine::Ref<engine::Text> tutoText;
  engine::Ref<engine::GameObject> moveText, arrowText;
  engine::Ref<engine::GameObject> CanMove, MakeVisible, MineNextTo, flagappear, IconDesc;
  engine::Ref<engine::GameObject> tutorialshadow;
  engine::Ref<engine::GameObject> GhostDesc, BombManDesc;
  engine::Ref<engine::Text> GhostDesc1, GhostDesc2, BombManDesc1, BombManDesc2;
  engine::Ref<engine::Text> nextstagedoorText1, nextstagedoorText2;
  engine::Ref<engine::Text> dieDescText1, dieDescText2, allFlagDesc1, allFlagDesc2;
  engine::Ref<engine::Text> canMoveText1, canMoveText2, canMoveText3;
  engine::Ref<engine::Text> markVisibleText1, markVisibleText2;
  engine::Ref<engine::Text> mineNextToText1, mineNextToText2;
  engine::Ref<engine::Text> flagAppearText1, flagAppearText2;
  engine::Ref<engine::Text> iconDescText1, iconDescText2, iconDescText3, iconDescText4,
      iconDescText5, iconDescText6;
  engine::Ref<engine::GameObject> BonusStagePanel;
  engine::Ref<engine::GameObject> targetinbonusroom;
  engine::Ref<engine::GameObject> resultImg;
  engine::TemplateRef arrow;
  engine::Ref<engine::GameObject> tempObj;
  engine::Color glowMaterial{1.0f, 0.95f, 0.6f, 1.0f};  // the glow of drawn lines
  engine::Ref<engine::GameObject> empty;
  engine::Ref<engine::Slider> slider, slider2;
  engine::Ref<engine::GameObject> volumeControl;
  // The found-piece panel, shown after the stage's result picture.
  engine::Ref<RewardedRun> findItem;

  // The run level a dungeon visit starts with for the stage level chosen at home: one above
  // the stage up to 13, then six above, so that ghosts come from stage 10 and walking bombs on
  // stages 14 and 15.
  static int RunLevelForStage(int stageLevel);

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- turn loop ----
  // The board object under a screen point (first "Tile" or "BonusTile"), or nullptr. A touch
  // on a guide arrow removes the arrow and picks nothing.
  engine::GameObject* GetClickObj(engine::Vector2 screenPoint);
  bool IsOverUIElement() const;
  void Press() { click = true; }
  void GameStart();
  void Exit();
  void GameExit();
  void DisableSettingWindow();
  // The settings control: shows `setting` and pauses the game.
  void ShowSettingWindow();
  void HideTutorialShadow();
  void None() {}
  // The press-and-hold timer's action: lays a guide arrow on the held cell.
  void AppearArrow();

  // ---- digging ----
  void Dig();
  // The stage result, 0.5 s after the door was dug.
  void ShowResult();
  // The result picture's control: the found-piece panel takes its place.
  void ShowFindItem();

  // ---- movement and enemies ----
  void MovePlayer(int x, int y);
  engine::Sequence MovePlayerToTarget();
  void NoMoveDueToDie() override;
  // Ends any walk at once, the hero standing where he is: a board rebuilt under a walk would
  // have him walk on over cells of the old board.
  void EndWalk();
  engine::Sequence EnemyTurn();

  // ---- level flow and bonus room ----
  void GoNextLevel();
  void ReStage();
  void ShowNextLevel();
  void GetFish();
  void NoWatchVideoForBonusRoom();
  engine::Sequence MoveBonusRoom();
  // Marks a random safe floor cell of the new board as the bonus room (with bonusRoomChance).
  void PlaceBonusRoom();
  // Opens the bonus-room panel for the hero's cell: the hero glides onto the cell's middle and
  // enemies wait until an answer.
  void OpenBonusRoom(Tile& cell);

  // ---- tutorial and texts ----
  void StartTutorial();
  // The settings panel's control that opens the tutorial again.
  void SeeTutorial();
  // The page controls, in page order; the last page's control ends the tutorial and saves.
  void GoToMakeVisible();
  void GoToMineNextTo();
  void GoToFlagAppear();
  void GoToIconDesc();
  void EndOfTutorial();
  // The practical steps: the walking hint and the press-and-hold hint.
  void MoveTutorial();
  void ArrowTutorial();
  void ChangeTutoText(const std::string& str);
  // The two volume sliders mirror each other and set the hero's two outputs.
  void VolumeControl();
  void VolumeControl2();
  void AppearVolumeControl();
  void DisappearVolumeControl();
  void PlayPaEffect();
  void LogoStartFade();
  void ChangeLanguage();
  void GhostDescText();
  void BombManDescText();
  // The draw-mode switch: spends a pen to open draw mode, or closes it (the pen is kept).
  void DrawMode();

  // ---- the run as the hero sees it ----
  Language RunLanguage() const override { return language; }
  const std::string& JapaneseFont() const override { return japaness; }
  int RunLevel() const override { return level; }
  bool HeroAlive() const override { return alive; }
  void SetHeroAlive(bool heroAlive) override { alive = heroAlive; }
  void ResetAfterDeath() override;
  bool BonusRoomOpen() const override { return bonusRoom; }
  void ClearBonusRoom() override { bonusRoom = false; }
  void CountFishThisMap() override { getFishThisMap += 1; }
  bool ResultShown() const override;
  int Price(Article article) const override;

 private:
  // The tutorial's button sound.
  void PanelClick();
  void SetVolume(float value);
  // From StartTutorial until EndOfTutorial the board takes no touches, whenever the board
  // reports itself ready for them.
  bool tutorialOpen_ = false;
  void Release();
  void CancelHold();
  void ReleaseEnemies();
  // The enemy release once the new board's enemies have started (they wake the next frame).
  engine::Sequence WakeEnemiesNextFrame();
  void ShowCover();
  void DigMessage(std::string_view key, std::initializer_list<std::string_view> values = {});
};

}  // namespace quillavo
