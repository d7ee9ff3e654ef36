// GameManager: the turn loop (touch picking, press-and-hold arrows, walk requests), digging,
// the walk sequence, the enemy release, the level flow and the bonus room.
#include "run/GameManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/AudioManager.h"
#include "app/SaveManager.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "enemies/EnemyMove.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Collider2D.h"
#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/Physics2D.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/Tweens.h"
#include "engine/UISystem.h"
#include "hero/Player.h"
#include "home/FindItem.h"
#include "presentation/Arrow.h"
#include "presentation/CamShake.h"
#include "presentation/FadeInAfterMinutes.h"
#include "presentation/HideCanvas.h"
#include "presentation/ObjectPooler.h"

namespace quillavo {

engine::Ref<GameManager> GameManager::instance;

namespace {

constexpr const char* kWalk = "MovePlayerToTarget";
constexpr const char* kEnemyTurn = "EnemyTurn";
constexpr const char* kMoveBonusRoom = "MoveBonusRoom";
constexpr const char* kShowResult = "ShowResult";
constexpr float kArrowDepth = -0.5f;
constexpr int kBonusRoomTries = 10000;

bool Shown(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* o = object.get();
  return o && o->activeInHierarchy();
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

bool KoreanStartUp() {
  SaveManager* save = SaveManager::instance.get();
  return save && save->language == SaveManager::Language::Korea;
}

Tile* HeroCell() {
  MapManager* map = MapManager::instance.get();
  Player* hero = Player::instance.get();
  return map && hero ? map->GetTile(hero->row, hero->col) : nullptr;
}

void PlayEffect(EffectClips clip) {
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlayEffect(clip);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& words) {
  if (engine::Text* t = label.get()) t->text = words;
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& words,
             const std::string& font) {
  if (engine::Text* t = label.get()) {
    if (!font.empty()) t->font = font;
    t->text = words;
  }
}

}  // namespace

int GameManager::RunLevelForStage(int stageLevel) {
  if (stageLevel < 0) return 1;
  return stageLevel <= 13 ? stageLevel + 1 : stageLevel + 6;
}

// ---------------------------------------------------------------- lifecycle

void GameManager::Awake() {
  if (GameManager* other = instance.get(); other && other != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;

  engine::ScreenRequest& screen = engine::Engine::Get().screen();
  screen.width = 1280;
  screen.height = 800;
  screen.fullScreen = true;

  if (SaveManager* save = SaveManager::instance.get()) {
    switch (save->language) {
      case SaveManager::Language::Korea:
        language = Language::Korean;
        break;
      case SaveManager::Language::Japan:
        language = Language::Japanese;
        break;
      default:
        language = Language::English;
        break;
    }
  }

  engine::Operations& ops = engine::Engine::Get().operations();
  engine::Ref<GameManager> self(this);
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
  ops.Register("GameManager.ChangeTutoText", lifetime(), [self](const engine::OperationCall& call) {
    if (GameManager* gm = self.get(); gm && call.args.is_string())
      gm->ChangeTutoText(call.args.get<std::string>());
  });
  bind("GameManager.LogoStartFade", &GameManager::LogoStartFade);
  bind("GameManager.ChangeLanguage", &GameManager::ChangeLanguage);
  bind("GameManager.DrawMode", &GameManager::DrawMode);
  ops.Register("GameManager.EnemyTurn", lifetime(), [self](const engine::OperationCall&) {
    if (GameManager* gm = self.get()) gm->StartSequence(kEnemyTurn, gm->EnemyTurn());
  });
  // The offer panel after a death goes home through the found-piece panel, which may never
  // have been shown (and so never woken) in this visit.
  if (FindItem* panel = findItem.get()) panel->RegisterOperations(lifetime());
}

void GameManager::Start() {
  instance = this;
  currentstate = TurnState::Waiting;
  japaness = engine::Font::Load(kJapaneseFont) ? kJapaneseFont : "";
  mainCam = engine::Camera::main();
  clear = false;
  getFishThisMap = 0;
  ChangeLanguage();
  SaveManager* save = SaveManager::instance.get();
  if (save && !save->tutorial) StartTutorial();
}

void GameManager::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

// ---------------------------------------------------------------- turn loop

void GameManager::Update() {
  engine::Input& input = engine::Engine::Get().input();
  if (tutorialOpen_) canclick = false;

  if (input.backPressed()) {
    if (Player* hero = Player::instance.get()) hero->Death();
  }

  if (input.pointerDown() && !Shown(drawModeOn) && !Shown(Tutorial) && !IsOverUIElement() &&
      alive) {
    click = true;
    selectedTile = GetClickObj(input.pointerPosition());
    if (engine::GameObject* picked = selectedTile.get()) {
      Tile* cell = picked->GetComponent<Tile>();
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
      if (cell && picked->CompareTag("Tile") && cell->isOpened) {
        cell->SetTargetColor();
        if (MapManager* map = MapManager::instance.get()) {
          if (Player* hero = Player::instance.get()) {
            if (cell->x > hero->row) map->gowidth = true;
            if (cell->x < hero->row) map->gowidth = false;
            if (cell->y > hero->col) map->goheigh = true;
            if (cell->y < hero->col) map->goheigh = false;
          }
        }
        cell->OnClick();
      }
      MapManager* map = MapManager::instance.get();
      if (currentstate == TurnState::PlayerMove && wayCount > 0 && map && !map->path.empty()) {
        if (Tile* here = HeroCell()) here->isPlayer = false;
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

  if (input.pointerUp() && !Shown(drawModeOn)) Release();
}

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
  click = false;
}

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
  arrowTween.reset();
  if (!click || Shown(drawModeOn)) return;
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
    if (cell && !cell->isMine) {
      if (auto* pointer = laid.GetComponent<Arrow>()) pointer->RandomAngle();
    }
  }
  SaveManager* save = SaveManager::instance.get();
  if (save && !save->tutoArrow) {
    save->tutoArrow = true;
    save->Save();
    SetShown(arrowText, false);
    SetShown(Tutorial, true);
    SetText(tutoText, "Good ^^");
  }
}

void GameManager::GameStart() {
  gamestart = true;
  for (const auto* fade : {&temp1, &temp2, &temp3, &temp4})
    if (FadeInAfterMinutes* f = fade->get()) f->StopFadeIn();
  Player* hero = Player::instance.get();
  if (hero) {
    hero->StopAudio();
    hero->AudioPlay(Player::AudioNum::Click);
    hero->InitPlayer();
  }
  SetShown(introPlay, false);
  SetShown(intro, false);
  SetShown(mm, true);
  SetShown(UIIcon, true);
  if (hero) hero->UpdateFish();
  if (MapManager* map = MapManager::instance.get()) map->StartAGame();
  // The first board of the visit comes through the cover, which then reveals it (and the
  // level's hint panel) with ShowNextLevel.
  if (HideCanvas* cover = hidecanvas.get()) cover->StartFirstGame();
}

void GameManager::Exit() {
  engine::Engine::Get().Quit();
}

void GameManager::GameExit() {
  engine::Engine::Get().Quit();
}

void GameManager::DisableSettingWindow() {
  if (Player* hero = Player::instance.get()) hero->AudioPlay(Player::AudioNum::GetItem);
  engine::Time::SetTimeScale(1);
  SetShown(setting, false);
}

void GameManager::ShowSettingWindow() {
  if (Player* hero = Player::instance.get()) hero->AudioPlay(Player::AudioNum::GetItem);
  SetShown(setting, true);
  engine::Time::SetTimeScale(0);
}

void GameManager::HideTutorialShadow() {
  SetShown(tutorialshadow, false);
}

// ---------------------------------------------------------------- digging

void GameManager::DigMessage(const char* korean, const std::string& english) {
  if (Player* hero = Player::instance.get()) hero->DescChange(KoreanStartUp() ? korean : english);
}

void GameManager::Dig() {
  // The dig control stays on screen until the offer panel covers it: a dead hero neither pays
  // for digs nor wins the stage at the door.
  if (!alive) return;
  PlayEffect(EffectClips::Dig);
  Player* hero = Player::instance.get();
  Tile* cell = HeroCell();
  if (!hero || !cell) return;

  if (cell->isClearDoor) {
    if (clear) return;
    clear = true;
    stageClear = true;  // the enemies stop once the stage is won
    // A stage won is saved at once: its points are the run's to keep.
    if (SaveManager* save = SaveManager::instance.get()) {
      save->rankingPoint += save->level;
      save->SaveAtEndOfFrame();
    }
    hero->SetAni("dig");
    engine::Ref<GameManager> self(this);
    Invoke(
        kShowResult, 0.5f,
        [self] {
          if (GameManager* gm = self.get()) gm->ShowResult();
        },
        engine::TimeKind::Real);
    return;
  }

  hero->Dig();
  if (cell->dig) {
    DigMessage("이미 찾아본 위치입니다.", "Already searched place.");
    return;
  }
  cell->dig = true;
  SaveManager* save = SaveManager::instance.get();
  auto popFish = [hero] {
    engine::GameObject* icon = hero->fishobj.get();
    engine::Transform* parent = icon ? icon->transform().parent() : nullptr;
    if (!parent) return;
    engine::Ref<engine::GameObject> target(&parent->gameObject());
    engine::Tweens::Scale(*parent, {0.4f, 0.4f, 0.4f}, 0.15f).OnComplete([target] {
      if (engine::GameObject* o = target.get()) o->transform().SetLocalScale({0.25f, 0.25f, 0.25f});
    });
  };

  const int r = engine::Engine::Get().random().Int(0, 99);
  if (r < 60) {
    DigMessage("아무것도 없습니다.", "Nothing.");
  } else if (r < 65) {
    DigMessage("폭탄이 있습니다!!", "Bomb!!");
    if (ObjectPooler* pooler = ObjectPooler::instance.get())
      pooler->SpawnFromPool("explosion", hero->transform().position());
    PlayEffect(EffectClips::Damage);
    if (MapManager* map = MapManager::instance.get())
      if (auto* shake = map->gameObject().GetComponent<CamShake>()) shake->ShakeCam();
    hero->SetAni(Player::Behavior::Damage);
    hero->BombDamage();
  } else if (r < 85) {
    DigMessage("물고기를 발견했습니다.", "Find a fish.");
    if (save) {
      save->fishAmount += 2;
      save->SaveAtEndOfFrame();  // a dig that pays is saved at once
    }
    hero->fish += 1;
    popFish();
    hero->UpdateFish();
  } else if (r < 88) {
    const int n = engine::Engine::Get().random().Int(3, 6);
    const std::string count = std::to_string(n - 1);
    const std::string korean = "물고기 " + count + "마리를 발견했습니다.";
    DigMessage(korean.c_str(), "Find " + count + " fishes.");
    if (save) {
      save->fishAmount += n;
      save->SaveAtEndOfFrame();
    }
    hero->fish += n - 1;
    popFish();
    hero->UpdateFish();
  } else if (r < 95) {
    DigMessage("펜을 발견했습니다.", "Find a pen.");
    hero->pen += 1;
    hero->RefreshPenText();
  } else {
    DigMessage("약초를 발견했습니다.", "Find a herb.");
    hero->Eat();
  }
}

void GameManager::ShowResult() {
  PlayEffect(EffectClips::Result);
  PlayEffect(EffectClips::Yaong);
  if (AudioManager* audio = AudioManager::instance.get()) audio->StopSound();
  if (Player* hero = Player::instance.get()) hero->SetAni(Player::Behavior::Smile);
  if (engine::GameObject* picture = resultImg.get()) {
    picture->transform().SetLocalScale({0, 0, 0});
    picture->SetActive(true);
    engine::Tweens::Scale(picture->transform(), {1, 1, 1}, 0.5f).SetEase(engine::Ease::OutBack);
  }
  if (engine::GameObject* parent = tempObj.get()) {
    std::vector<engine::GameObject*> children = parent->transform().children();
    for (engine::GameObject* child : children) engine::Destroy(child);
  }
}

void GameManager::ShowFindItem() {
  SetShown(resultImg, false);
  if (FindItem* panel = findItem.get()) panel->gameObject().SetActive(true);
}

// ---------------------------------------------------------------- movement and enemies

void GameManager::MovePlayer(int x, int y) {
  currentstate = TurnState::PlayerMove;
  if (bonusRoom) return;
  Player* hero = Player::instance.get();
  MapManager* map = MapManager::instance.get();
  if (!hero || !map) return;
  playerToTargetx = std::abs(x - hero->row);
  playerToTargety = std::abs(y - hero->col);
  targetx = x;
  targety = y;
  if (x == hero->row && y == hero->col) {
    wayCount = 0;
    return;
  }
  map->FindPath(map->GetTile(hero->row, hero->col), targetTile.get());
  wayCount = static_cast<int>(map->path.size());
}

engine::Sequence GameManager::MovePlayerToTarget() {
  if (!alive) co_return;
  engine::Ref<Player> heroRef = Player::instance;
  engine::Ref<MapManager> mapRef = MapManager::instance;
  while (wayCount >= 1) {
    Player* hero = heroRef.get();
    MapManager* map = mapRef.get();
    if (!hero || !map || map->path.empty()) break;
    engine::Ref<Tile> stepRef = map->path.front();
    Tile* step = stepRef.get();
    if (!step) {
      map->path.erase(map->path.begin());
      --wayCount;
      continue;
    }

    ing = true;
    moving = true;
    if (step->x > hero->row && step->y > hero->col) {
      up = right = true;
    } else if (step->x > hero->row && step->y < hero->col) {
      down = right = true;
    } else if (step->x < hero->row && step->y < hero->col) {
      down = left = true;
    } else if (step->x < hero->row && step->y > hero->col) {
      left = up = true;
    } else if (step->x < hero->row) {
      left = true;
    } else if (step->x > hero->row) {
      right = true;
    } else if (step->y > hero->col) {
      up = true;
    } else if (step->y < hero->col) {
      down = true;
    }

    using B = Player::Behavior;
    if (right && up)
      hero->SetAni(B::UpRight);
    else if (right && down)
      hero->SetAni(B::DownRight);
    else if (left && down)
      hero->SetAni(B::DownLeft);
    else if (left && up)
      hero->SetAni(B::UpLeft);
    else if (right)
      hero->SetAni(B::Right);
    else if (left)
      hero->SetAni(B::Left);
    else if (down)
      hero->SetAni(B::Down);
    else if (up)
      hero->SetAni(B::Up);

    while (ing) {
      hero = heroRef.get();
      step = stepRef.get();
      if (!hero || !step) co_return;
      ing = false;
      const float dt = engine::Time::deltaTime();
      const engine::Vector3 goal = step->transform().position();
      engine::Transform& body = hero->transform();
      auto axis = [&](bool& flag, bool passed, engine::Vector3 delta) {
        if (!flag) return;
        if (passed) {
          ing = false;
          flag = false;
        } else {
          body.SetPosition(body.position() + delta);
          ing = true;
        }
      };
      axis(right, body.position().x > goal.x, {spdUp * dt, 0, 0});
      axis(left, body.position().x < goal.x, {-spdUp * dt, 0, 0});
      axis(up, body.position().y > goal.y, {0, spdUp * dt, 0});
      axis(down, body.position().y < goal.y, {0, -spdUp * dt, 0});
      if (engine::Camera* cam = mainCam.get()) {
        const engine::Vector3 from = cam->transform().position();
        const engine::Vector3 to = body.position();
        const float k = std::clamp(5.0f * dt, 0.0f, 1.0f);
        cam->transform().SetPosition(
            {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, -10.0f});
      }
      co_await engine::NextFrame{};
    }

    hero = heroRef.get();
    map = mapRef.get();
    step = stepRef.get();
    if (!hero || !map || !step) co_return;
    hero->DiscoverAroundHero(step->x, step->y);
    step->isPlayer = true;
    auto it = std::find(map->path.begin(), map->path.end(), stepRef);
    if (it != map->path.end()) map->path.erase(it);
    --wayCount;
    if (wayCount == 0) {
      hero->SetAni(Player::Behavior::Idle);
      SaveManager* save = SaveManager::instance.get();
      if (save && !save->moveTuto) {
        save->moveTuto = true;
        SetText(tutoText, "Nice ^^");
        SetShown(moveText, false);
        SetShown(Tutorial, true);
      }
    }
    moving = false;
  }

  MapManager* map = mapRef.get();
  // A walk that ends (or is cut short on its own cell) leaves no stale route behind.
  if (map && wayCount <= 0) map->path.clear();
  Player* hero = heroRef.get();
  Tile* here = HeroCell();
  if (wayCount != 0 || !hero || !here) co_return;
  if (here->isCross) {
    hero->AudioPlay(Player::AudioNum::HolySound);
    hero->SetAni(Player::Behavior::Pray);
    if (map) {
      if (engine::GameObject* holy = map->cross.get())
        if (engine::Transform* ray = holy->transform().Find("Ray"))
          ray->gameObject().SetActive(true);
    }
    here->isCross = false;
    hero->DescChange("Holy Zone");
    if (hero->withGhost) {
      hero->withGhost = false;
      if (engine::GameObject* ghost = hero->ghostOnTheShoulder.get()) ghost->SetActive(false);
    }
  }
  if (here->isBonusRoom && !bonusRoom) OpenBonusRoom(*here);
}

void GameManager::NoMoveDueToDie() {
  StopSequence(kWalk);
}

engine::Sequence GameManager::EnemyTurn() {
  std::vector<engine::Ref<engine::GameObject>> enemies;
  for (engine::GameObject* o : engine::Engine::Get().FindGameObjectsWithTag("Enemy"))
    if (!o->destroyPending()) enemies.emplace_back(o);
  for (const engine::Ref<engine::GameObject>& ref : enemies) {
    engine::GameObject* o = ref.get();
    if (!o || o->destroyPending()) continue;
    if (EnemyMove* enemy = o->GetComponent<EnemyMove>(); enemy && enemy->moveOn) {
      enemy->readyToMove = true;
      enemy->moveOn = false;
    }
    co_await engine::NextFrame{};
  }
  currentstate = TurnState::PlayerMove;
}

void GameManager::ReleaseEnemies() {
  for (engine::GameObject* o : engine::Engine::Get().FindGameObjectsWithTag("Enemy"))
    if (EnemyMove* enemy = o->GetComponent<EnemyMove>()) enemy->readyToMove = true;
}

// ---------------------------------------------------------------- level flow and bonus room

void GameManager::ShowCover() {
  if (HideCanvas* cover = hidecanvas.get()) {
    cover->gameObject().SetActive(true);
    cover->StartHide();
  }
}

void GameManager::GoNextLevel() {
  level += 1;
  ShowCover();
}

void GameManager::ReStage() {
  SetShown(setting, false);
  engine::Time::SetTimeScale(1);
  ShowCover();
}

void GameManager::ShowNextLevel() {
  stageClear = false;
  if (Player* hero = Player::instance.get()) {
    hero->InitPlayer();
    hero->RefreshPriceText();  // the prices have just drifted with the new map
  }
  if (HideCanvas* cover = hidecanvas.get()) cover->StartShow();
  PlaceBonusRoom();
  // The level's enemies have been placed with the board: wake them, one per frame.
  StopSequence(kEnemyTurn);
  StartSequence(kEnemyTurn, WakeEnemiesNextFrame());
}

engine::Sequence GameManager::WakeEnemiesNextFrame() {
  co_await engine::NextFrame{};
  co_await EnemyTurn();
}

void GameManager::PlaceBonusRoom() {
  MapManager* map = MapManager::instance.get();
  if (!map || map->rooms.empty()) return;
  engine::Random& random = engine::Engine::Get().random();
  if (random.Float01() >= bonusRoomChance) return;
  auto fits = [](const Tile* t) {
    return t && t->room && t->gameObject().CompareTag("Tile") && !t->isMine && !t->isOpened &&
           !t->isPlayer && !t->isClearDoor && !t->isCross && !t->isBonusRoom;
  };
  const int n = static_cast<int>(map->rooms.size());
  Tile* chosen = nullptr;
  for (int tries = 0; tries < kBonusRoomTries && !chosen; ++tries) {
    Tile* t = map->rooms[static_cast<std::size_t>(random.IntExclusive(0, n))].get();
    if (fits(t)) chosen = t;
  }
  if (!chosen) {
    std::vector<Tile*> candidates;
    for (const engine::Ref<Tile>& ref : map->rooms)
      if (fits(ref.get())) candidates.push_back(ref.get());
    if (candidates.empty()) return;
    chosen = candidates[static_cast<std::size_t>(
        random.IntExclusive(0, static_cast<int>(candidates.size())))];
  }
  chosen->isBonusRoom = true;
}

void GameManager::OpenBonusRoom(Tile& cell) {
  bonusRoom = true;
  SetShown(cell.bonusStage, true);
  SetShown(BonusStagePanel, true);
  if (Player* hero = Player::instance.get()) hero->AudioPlay(Player::AudioNum::BonusStage);
  if (engine::GameObject* target = targetinbonusroom.get()) {
    engine::Vector3 at = cell.transform().position();
    if (Player* hero = Player::instance.get()) at.z = hero->transform().position().z;
    target->transform().SetPosition(at);
    StopSequence(kMoveBonusRoom);
    StartSequence(kMoveBonusRoom, MoveBonusRoom());
  }
}

void GameManager::GetFish() {
  bonusRoom = false;
  SetShown(BonusStagePanel, false);
  if (Tile* here = HeroCell()) {
    here->isBonusRoom = false;
    SetShown(here->bonusStage, false);
  }
  ReleaseEnemies();
  if (Player* hero = Player::instance.get()) hero->Reward(rewardSwitch ? 3 : 1);
}

void GameManager::NoWatchVideoForBonusRoom() {
  SetShown(BonusStagePanel, false);
  bonusRoom = false;
  ReleaseEnemies();
}

engine::Sequence GameManager::MoveBonusRoom() {
  engine::Ref<Player> heroRef = Player::instance;
  while (true) {
    Player* hero = heroRef.get();
    engine::GameObject* target = targetinbonusroom.get();
    if (!hero || !target) co_return;
    const engine::Vector3 from = hero->transform().position();
    const engine::Vector3 to = target->transform().position();
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance <= 0.01f) co_return;
    const float stepLength = std::min(distance, engine::Time::deltaTime());
    hero->transform().SetPosition(
        {from.x + dx / distance * stepLength, from.y + dy / distance * stepLength, from.z});
    co_await engine::NextFrame{};
  }
}

// ---------------------------------------------------------------- tutorial and texts

void GameManager::StartTutorial() {
  // The tutorial panel comes with the scene; without one the board stays open to touches.
  if (!Tutorial) return;
  canclick = false;
  SetShown(Tutorial, true);
  if (engine::Text* t = tutoText.get()) t->gameObject().SetActive(true);
  SetShown(CanMove, true);
  SetShown(MakeVisible, false);
  SetShown(MineNextTo, false);
  SetShown(IconDesc, false);
  engine::Time::SetTimeScale(1);
  tutorialOpen_ = true;
}

void GameManager::SeeTutorial() {
  PanelClick();
  SetShown(setting, false);
  StartTutorial();
}

void GameManager::GoToMakeVisible() {
  PanelClick();
  SetShown(CanMove, false);
  SetShown(MakeVisible, true);
}

void GameManager::GoToMineNextTo() {
  PanelClick();
  SetShown(MakeVisible, false);
  SetShown(MineNextTo, true);
}

void GameManager::GoToFlagAppear() {
  PanelClick();
  SetShown(flagappear, true);
  SetShown(MineNextTo, false);
}

void GameManager::GoToIconDesc() {
  PanelClick();
  SetShown(flagappear, false);
  SetShown(IconDesc, true);
}

void GameManager::EndOfTutorial() {
  SaveManager* save = SaveManager::instance.get();
  if (save) save->tutorial = true;
  PanelClick();
  SetShown(Tutorial, false);
  if (engine::Text* t = tutoText.get()) t->gameObject().SetActive(false);
  engine::Time::SetTimeScale(1);
  tutorialOpen_ = false;
  canclick = true;
  if (save) save->Save();
}

void GameManager::MoveTutorial() {
  SetShown(Tutorial, false);
  SetText(tutoText, "Let's move");
  SetShown(moveText, true);
}

void GameManager::ArrowTutorial() { SetShown(arrowText, true); }

void GameManager::ChangeTutoText(const std::string& str) { SetText(tutoText, str); }

void GameManager::PanelClick() {
  if (Player* hero = Player::instance.get()) hero->AudioPlay(Player::AudioNum::GetItem);
}

void GameManager::SetVolume(float value) {
  volume = value;
  if (Player* hero = Player::instance.get()) {
    if (engine::AudioSource* out = hero->audio.get()) out->volume = volume;
    if (engine::AudioSource* out = hero->eataudio.get()) out->volume = volume;
  }
}

void GameManager::VolumeControl() {
  engine::Slider* from = slider.get();
  if (!from) return;
  SetVolume(from->value());
  // Without notice, so the mirror does not call back into its twin.
  if (engine::Slider* to = slider2.get()) to->SetValueWithoutNotify(volume);
}

void GameManager::VolumeControl2() {
  engine::Slider* from = slider2.get();
  if (!from) return;
  SetVolume(from->value());
  if (engine::Slider* to = slider.get()) to->SetValueWithoutNotify(volume);
}

void GameManager::AppearVolumeControl() { SetShown(volumeControl, true); }

void GameManager::DisappearVolumeControl() { SetShown(volumeControl, false); }

void GameManager::PlayPaEffect() { PlayEffect(EffectClips::Pa); }

void GameManager::LogoStartFade() {
  for (const auto* fade : {&temp1, &temp2, &temp3, &temp4})
    if (FadeInAfterMinutes* f = fade->get()) f->StartFade();
}

void GameManager::GhostDescText() {
  const char* korean = "유령\n불을 싫어한다.\n폭발이나 십자가를\n보면 사라진다.";
  const char* english =
      "Ghost\nHe hate light.\nIn the holyzone or explosion,\nhe would be disappeared.";
  if (language == Language::Japanese) return;
  const char* words = language == Language::Korean ? korean : english;
  SetText(GhostDesc1, words);
  SetText(GhostDesc2, words);
}

void GameManager::BombManDescText() {
  if (language == Language::Japanese) return;
  if (language == Language::Korean) {
    const char* korean = "폭탄돌이\n정면으로만 걷는다.\n건드리면 터짐.\n터질때까지 시간이 걸림.";
    SetText(BombManDesc1, korean);
    SetText(BombManDesc2, korean);
    return;
  }
  SetText(BombManDesc1, "BombMan\nOnly go straight.\nDo not touch.");
  SetText(BombManDesc2, "BombMan\nOnly go straight.\nDo not touch..");
}

void GameManager::ChangeLanguage() {
  if (language == Language::Korean) return;
  if (language == Language::English) {
    SetText(BombManDesc1, "BombMan\nOnly go straight.\nDo not touch.");
    SetText(BombManDesc2, "BombMan\nOnly go straight.\nDo not touch..");
    const char* ghost =
        "Ghost\nHe hate light.\nIn the holyzone or explosion,\nhe would be disappeared.";
    SetText(GhostDesc1, ghost);
    SetText(GhostDesc2, ghost);
    const char* door = "A hidden door\nFind a hidden door,\ngo to next stage.";
    SetText(nextstagedoorText1, door);
    SetText(nextstagedoorText2, door);
    const char* die = "Be careful.\nIf you die, results and\n items will be reset.";
    SetText(dieDescText1, die);
    SetText(dieDescText2, die);
    const char* flags = "If you check flags to all mines,\nyou can get a bouns item.";
    SetText(allFlagDesc1, flags);
    SetText(allFlagDesc2, flags);
    SetText(canMoveText1, "Can Move");
    SetText(canMoveText2, "Can't Move");
    SetText(canMoveText3, "You can move to \nbright place.");
    SetText(markVisibleText1, "You can light\ndark place \nby touching them.");
    SetText(markVisibleText2, "Touch");
    SetText(mineNextToText1, "Number means that\nmines are around there.");
    SetText(mineNextToText2, "Around 2 mines");
    SetText(flagAppearText1, "You can make a flag\nto touch during 1 second.\nRetouch - disappear");
    SetText(flagAppearText2, "touch about 1 second.");
    SetText(iconDescText1, "Die if HP is 0.");
    SetText(iconDescText2, "Restore HP. (eat automatically)");
    SetText(iconDescText3, "Make enemy come to the place.（drag）");
    SetText(iconDescText4, "Bomb。（drag）");
    SetText(iconDescText5, "Restore HP, Max HP +１ (eat manually)");
  } else {
    const std::string& jp = japaness;
    SetText(GhostDesc1, "Ghost\n光がだい嫌い。\nholyzoneの中とか\n爆発を見ると消える。", jp);
    SetText(GhostDesc2, "Ghost\n光がだい嫌い。\nholyzoneの中とか\n爆発を見ると消える。", jp);
    SetText(nextstagedoorText1, "A hidden door\n隠されている\nドアを探して,\n先に進もう。", jp);
    SetText(nextstagedoorText2, "A hidden door\n隠されている\nドアを探して,\n先に進もう。", jp);
    SetText(dieDescText1, "注意\n死ぬと記録が\n消えます。", jp);
    SetText(dieDescText2, "注意\n死ぬと記録が\n消えます。", jp);
    SetText(BombManDesc1, "BombMan\nいつも直進する。\n触ると爆発する。", jp);
    SetText(BombManDesc2, "BombMan\nいつも直進する。\n触ると爆発する。", jp);
    SetText(allFlagDesc1, "全ての地雷に旗を\nチェックするとボーナス\nアイテムが出ます", jp);
    SetText(allFlagDesc2, "全ての地雷に旗を\nチェックするとボーナス\nアイテムが出ます", jp);
    SetText(canMoveText1, "移動可能", jp);
    SetText(canMoveText2, "移動不可", jp);
    SetText(canMoveText3, "移動する時は明るい\nところに移動できます。", jp);
    SetText(markVisibleText1, "猫の周りの闇は\nタッチして明かせる。", jp);
    SetText(markVisibleText2, "タッチ", jp);
    SetText(mineNextToText1, "数字は周りの爆弾の\n数を示す。", jp);
    SetText(mineNextToText2, "周りに爆弾二つ。", jp);
    SetText(flagAppearText1, "１秒間タッチすると\n旗が現れます。\nまたタッチしたら消えます", jp);
    SetText(flagAppearText2, "１秒間タッチ", jp);
    SetText(iconDescText1, "Hpが０になると死にます。", jp);
    SetText(iconDescText2, "魚。Hpを回復する。（自動）", jp);
    // The slots follow the icons of the page: the cat flag, the bomb, the gold fish.
    SetText(iconDescText3, "敵を誘う偽猫（ドラッグ）", jp);
    SetText(iconDescText4, "爆弾を置く。（ドラッグ）", jp);
    SetText(iconDescText5, "Hp回復。最大Hp　＋１", jp);
  }
  SetText(iconDescText6, "Google Play (Rank)", language == Language::Japanese ? japaness : "");
}

// ---------------------------------------------------------------- draw mode

void GameManager::DrawMode() {
  if (Shown(drawModeOn)) {
    SetShown(drawModeOn, false);
    return;
  }
  Player* hero = Player::instance.get();
  if (!hero) return;
  if (hero->pen <= 0) {
    PlayEffect(EffectClips::Waring);
    hero->DescChange(KoreanStartUp() ? "펜이 부족합니다." : "Need more pen");
    return;
  }
  PlayEffect(EffectClips::DrawMode);
  SetShown(drawModeOn, true);
  hero->pen -= 1;
  hero->RefreshPenText();
}

}  // namespace quillavo
