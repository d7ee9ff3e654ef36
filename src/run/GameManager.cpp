// GameManager: start-up (the driver's operations, the run language), the turn loop (touch
// picking, press-and-hold arrows, walk requests) and the title screen's controls.
#include "run/GameManager.h"

#include <vector>

#include "app/SaveManager.h"
#include "app/Texts.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Physics2D.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/Tweens.h"
#include "engine/UISystem.h"
#include "hero/Player.h"
#include "presentation/Arrow.h"
#include "presentation/FadeInAfterMinutes.h"
#include "presentation/HideCanvas.h"
#include "presentation/ObjectPooler.h"
#include "run/GameManagerScene.h"

namespace quillavo {

using namespace run_scene;

// Awake sets this, Start sets it again, and OnDestroy clears it only while it still points to the
// object being destroyed, so a duplicate that goes away leaves the surviving manager's reference
// alone.
engine::Ref<GameManager> GameManager::instance;

namespace {

constexpr float kArrowDepth = -0.5f;

}  // namespace

// A negative stage gives run level 1, the same as stage 0. Stage 13 gives 14 and stage 14 gives
// 20, so levels 15 to 19 never come from here.
int GameManager::RunLevelForStage(int stageLevel) {
  if (stageLevel < 0) return 1;
  return stageLevel <= 13 ? stageLevel + 1 : stageLevel + 6;
}

// ---------------------------------------------------------------- lifecycle

void GameManager::Awake() {
  // A second manager destroys its whole object and returns before registering anything, so the
  // operation names stay bound to the first one.
  if (GameManager* other = instance.get(); other && other != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;

  engine::ScreenRequest& screen = engine::Engine::Get().screen();
  screen.width = 1280;
  screen.height = 800;
  screen.fullScreen = true;

  // Without a save manager the language keeps its initial value, Korean.
  if (SaveManager* save = SaveManager::instance.get()) {
    language = save->language;
  }

  engine::Operations& ops = engine::Engine::Get().operations();
  // The operations hold this reference instead of a raw pointer and check it on each call, so a
  // call that comes after the manager is gone does nothing.
  engine::Ref<GameManager> self(this);
  // Ties an operation name to a member that takes no arguments and returns nothing. Members of
  // another shape are registered by hand below.
  auto bind = [&](const char* name, void (GameManager::*fn)()) {
    ops.Register(name, lifetime(), [self, fn](const engine::OperationCall&) {
      if (GameManager* gm = self.get()) (gm->*fn)();
    });
  };
  bind("GameManager.Dig", &GameManager::Dig);
  bind("GameManager.GameStart", &GameManager::GameStart);
  bind("GameManager.Press", &GameManager::Press);
  bind("GameManager.Exit", &GameManager::Exit);
  bind("GameManager.GameExit", &GameManager::GameExit);
  bind("GameManager.DisableSettingWindow", &GameManager::DisableSettingWindow);
  bind("GameManager.ShowSettingWindow", &GameManager::ShowSettingWindow);
  bind("GameManager.HideTutorialShadow", &GameManager::HideTutorialShadow);
  bind("GameManager.None", &GameManager::None);
  bind("GameManager.NoMoveDueToDie", &GameManager::NoMoveDueToDie);
  bind("GameManager.GoNextLevel", &GameManager::GoNextLevel);
  bind("GameManager.ReStage", &GameManager::ReStage);
  bind("GameManager.GetFish", &GameManager::GetFish);
  bind("GameManager.NoWatchVideoForBonusRoom", &GameManager::NoWatchVideoForBonusRoom);
  bind("GameManager.ShowFindItem", &GameManager::ShowFindItem);
  bind("GameManager.StartTutorial", &GameManager::StartTutorial);
  bind("GameManager.SeeTutorial", &GameManager::SeeTutorial);
  bind("GameManager.GoToMakeVisible", &GameManager::GoToMakeVisible);
  bind("GameManager.GoToMineNextTo", &GameManager::GoToMineNextTo);
  bind("GameManager.GoToFlagAppear", &GameManager::GoToFlagAppear);
  bind("GameManager.GoToIconDesc", &GameManager::GoToIconDesc);
  bind("GameManager.EndOfTutorial", &GameManager::EndOfTutorial);
  bind("GameManager.MoveTutorial", &GameManager::MoveTutorial);
  bind("GameManager.ArrowTutorial", &GameManager::ArrowTutorial);
  bind("GameManager.VolumeControl", &GameManager::VolumeControl);
  bind("GameManager.VolumeControl2", &GameManager::VolumeControl2);
  bind("GameManager.AppearVolumeControl", &GameManager::AppearVolumeControl);
  bind("GameManager.DisappearVolumeControl", &GameManager::DisappearVolumeControl);
  bind("GameManager.PlayPaEffect", &GameManager::PlayPaEffect);
  bind("GameManager.GhostDescText", &GameManager::GhostDescText);
  bind("GameManager.BombManDescText", &GameManager::BombManDescText);
  // Needs the call's argument as text; a call with any other kind of argument is ignored.
  ops.Register("GameManager.ChangeTutoText", lifetime(), [self](const engine::OperationCall& call) {
    if (GameManager* gm = self.get(); gm && call.args.is_string())
      gm->ChangeTutoText(call.args.get<std::string>());
  });
  bind("GameManager.LogoStartFade", &GameManager::LogoStartFade);
  bind("GameManager.ChangeLanguage", &GameManager::ChangeLanguage);
  bind("GameManager.DrawMode", &GameManager::DrawMode);
  // EnemyTurn returns a sequence, so it has to be started under its name here; calling it through
  // bind would not fit.
  ops.Register("GameManager.EnemyTurn", lifetime(), [self](const engine::OperationCall&) {
    if (GameManager* gm = self.get()) gm->StartSequence(kEnemyTurn, gm->EnemyTurn());
  });
}

// Resets what belongs to one visit of the scene. The level and the alive flag are not touched
// here.
void GameManager::Start() {
  instance = this;
  currentstate = TurnState::Waiting;
  japaness = Texts::FontOf(Language::Japanese);
  mainCam = engine::Camera::main();
  clear = false;
  getFishThisMap = 0;
  ChangeLanguage();
  SaveManager* save = SaveManager::instance.get();
  if (save && !save->tutorial) StartTutorial();
}

// Only the level and the started flag go back; the hero's alive flag is set separately, through
// SetHeroAlive.
void GameManager::ResetAfterDeath() {
  level = 1;
  gamestart = false;
}

// Asks for activity in the hierarchy, so a picture that is switched on under a hidden parent does
// not count as shown.
bool GameManager::ResultShown() const {
  engine::GameObject* picture = resultImg.get();
  return picture && picture->activeInHierarchy();
}

int GameManager::Price(Article article) const {
  switch (article) {
    case Article::GoldFish:
      return goldfishValue;
    case Article::CatFlag:
      return catFlagValue;
    case Article::Bomb:
      // Leaves the switch for the return below it, which also gives every path of the function a
      // value.
      break;
  }
  return bombValue;
}

void GameManager::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

// ---------------------------------------------------------------- turn loop

void GameManager::Update() {
  engine::Input& input = engine::Engine::Get().input();
  // Repeated each frame because the flag can be switched on again while the tutorial is open. It
  // must come before the touch handling, since GetClickObj reads it.
  if (tutorialOpen_) canclick = false;

  if (input.backPressed()) {
    if (Player* hero = Player::instance.get()) hero->Death();
  }

  if (input.pointerDown() && !Shown(drawModeOn) && !Shown(Tutorial) && !IsOverUIElement() &&
      alive) {
    // Marks a press in progress. Release and AppearArrow both clear it, so one press either opens
    // a covered cell or lays an arrow, never both.
    click = true;
    selectedTile = GetClickObj(input.pointerPosition());
    if (engine::GameObject* picked = selectedTile.get()) {
      Tile* cell = picked->GetComponent<Tile>();
      // A covered cell does not react to the press itself. Let go after 0.3 s, and Release kills
      // the timer and clicks the cell; hold for 0.6 s, and the arrow was laid at 0.5 s and the
      // release does nothing. An older timer is cancelled first so that it cannot fire for this
      // cell.
      if (cell && !cell->isOpened) {
        CancelHold();
        engine::Ref<GameManager> self(this);
        arrowTween = engine::Tweens::DelayedCall(*this, kHoldSeconds,
                                                 [self] {
                                                   if (GameManager* gm = self.get())
                                                     gm->AppearArrow();
                                                 })
                         .SetUpdate(engine::TimeKind::Real)
                         .handle();
      }
      // An opened cell has no hold action, so it is clicked on the press without waiting for the
      // release.
      if (cell && picked->CompareTag("Tile") && cell->isOpened) {
        cell->SetTargetColor();
        if (MapManager* map = MapManager::instance.get()) {
          if (Player* hero = Player::instance.get()) {
            // The flags are set before OnClick, x against the hero's row and y against his column.
            // An equal coordinate keeps the earlier flag: with the hero at row 4, column 2 and a
            // cell at x 6, y 2, gowidth becomes true and goheigh stays as it was.
            if (cell->x > hero->row) map->gowidth = true;
            if (cell->x < hero->row) map->gowidth = false;
            if (cell->y > hero->col) map->goheigh = true;
            if (cell->y < hero->col) map->goheigh = false;
          }
        }
        cell->OnClick();
      }
      MapManager* map = MapManager::instance.get();
      // Checked after the click above, which may have changed the state, the step count or the
      // path. All three must allow a walk.
      if (currentstate == TurnState::PlayerMove && wayCount > 0 && map && !map->path.empty()) {
        if (Tile* here = HeroCell()) here->isPlayer = false;
        // A walk still running is stopped first, or two sequences would move the hero at once.
        StopSequence(kWalk);
        StartSequence(kWalk, MovePlayerToTarget());
        if (Player* hero = Player::instance.get()) hero->AudioPlay(Player::AudioNum::Click);
        if (engine::GameObject* holy = map->cross.get()) {
          engine::Transform& t = holy->transform();
          if (t.childCount() > 0 && t.GetChild(t.childCount() - 1).gameObject().activeSelf())
            holy->SetActive(false);
        }
      }
    }
  }

  // Tested outside the press conditions, so a finger lifted over a UI element still ends a press
  // that began on the board.
  if (input.pointerUp() && !Shown(drawModeOn)) Release();
}

// Finishes a press on a covered cell. Once AppearArrow has cleared the click flag, nothing is
// opened here.
void GameManager::Release() {
  if (alive && click) {
    click = false;
    CancelHold();
    engine::GameObject* picked = selectedTile.get();
    if (picked && picked->CompareTag("Tile")) {
      Tile* cell = picked->GetComponent<Tile>();
      if (cell && !cell->isOpened) {
        cell->SetTargetColor();
        cell->OnClick();
      }
    }
  }
  // Also clears the flag when the hero died during the press, so that no press is left pending.
  click = false;
}

// The handle is weak: when the tween no longer exists, lock gives nothing and only the reset
// remains to do.
void GameManager::CancelHold() {
  if (auto pending = arrowTween.lock()) pending->Kill();
  arrowTween.reset();
}

engine::GameObject* GameManager::GetClickObj(engine::Vector2 screenPoint) {
  if (!canclick) return nullptr;
  engine::Camera* cam = mainCam.get();
  if (!cam) return nullptr;
  engine::Vector3 world = cam->ScreenToWorldPoint(screenPoint);
  std::vector<engine::Collider2D*> hits =
      engine::Engine::Get().physics().OverlapPointAll({world.x, world.y});
  // Arrows are looked for in a pass of their own, so a touch on one removes it whatever the order
  // of the hits; in a single pass the cell beneath could be picked first.
  for (engine::Collider2D* hit : hits) {
    engine::GameObject& object = hit->gameObject();
    if (object.CompareTag("Arrow")) {
      engine::Destroy(&object);
      return nullptr;
    }
  }
  for (engine::Collider2D* hit : hits) {
    engine::GameObject& object = hit->gameObject();
    if (object.CompareTag("Tile") || object.CompareTag("BonusTile")) return &object;
  }
  return nullptr;
}

bool GameManager::IsOverUIElement() const {
  engine::Engine& e = engine::Engine::Get();
  return e.ui().IsPointerOverUI(e.input().pointerPosition());
}

void GameManager::AppearArrow() {
  // The timer has just fired, so its handle is dropped without a kill.
  arrowTween.reset();
  if (!click || Shown(drawModeOn)) return;
  // Makes the coming release do nothing; otherwise it would open the cell that was just given an
  // arrow.
  click = false;
  engine::GameObject* held = selectedTile.get();
  if (!held) return;
  engine::Vector3 at = held->transform().position();
  at.z = kArrowDepth;
  if (ObjectPooler* pooler = ObjectPooler::instance.get()) pooler->SpawnFromPool("appearArrow", at);
  if (arrow) {
    engine::GameObject& laid = engine::Instantiate(*arrow, at, {}, tempObj.get());
    laid.SetActive(true);
    Tile* cell = held->GetComponent<Tile>();
    // Only a cell without a mine gets the RandomAngle call; on a mine the arrow keeps the rotation
    // it was created with.
    if (cell && !cell->isMine) {
      if (auto* pointer = laid.GetComponent<Arrow>()) pointer->RandomAngle();
    }
  }
  SaveManager* save = SaveManager::instance.get();
  // Runs for the first arrow only: the flag is saved at once, so the praise does not come again.
  // While the Tutorial object is shown, Update accepts no new press.
  if (save && !save->tutoArrow) {
    save->tutoArrow = true;
    save->Save();
    SetShown(arrowText, false);
    SetShown(Tutorial, true);
    SetText(tutoText, Texts::Get("tutorial.good"));
  }
}

void GameManager::GameStart() {
  gamestart = true;
  for (const auto* fade : {&temp1, &temp2, &temp3, &temp4})
    if (FadeInAfterMinutes* f = fade->get()) f->StopFadeIn();
  Player* hero = Player::instance.get();
  if (hero) {
    // Stops the sound before playing the click, since the other order could cut the click off.
    hero->StopAudio();
    hero->AudioPlay(Player::AudioNum::Click);
    hero->InitPlayer();
  }
  SetShown(introPlay, false);
  SetShown(intro, false);
  SetShown(mm, true);
  SetShown(UIIcon, true);
  if (hero) hero->UpdateFish();
  // The board is built anew: a walk on the old one ends here.
  EndWalk();
  if (MapManager* map = MapManager::instance.get()) map->StartAGame();
  // The first board of the visit comes through the cover, which then reveals it (and the
  // level's hint panel) with ShowNextLevel.
  if (HideCanvas* cover = hidecanvas.get()) cover->StartFirstGame();
}

void GameManager::Exit() {
  engine::Engine::Get().Quit();
}

// Does the same as Exit; each is bound to an operation name of its own.
void GameManager::GameExit() {
  engine::Engine::Get().Quit();
}

void GameManager::PlayPaEffect() {
  PlayEffect(EffectClips::Pa);
}

// Starts the same four fades that GameStart stops; references that are not set are skipped.
void GameManager::LogoStartFade() {
  for (const auto* fade : {&temp1, &temp2, &temp3, &temp4})
    if (FadeInAfterMinutes* f = fade->get()) f->StartFade();
}

}  // namespace quillavo
