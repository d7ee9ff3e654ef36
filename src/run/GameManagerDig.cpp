// GameManager: digging at the hero's cell (what a dig finds, the door that wins the stage) and
// the stage result that follows.
#include "run/GameManager.h"

#include <string>
#include <vector>

#include "app/AudioManager.h"
#include "app/RewardedRun.h"
#include "app/SaveManager.h"
#include "app/Texts.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "engine/Engine.h"
#include "engine/Tweens.h"
#include "hero/Player.h"
#include "presentation/CamShake.h"
#include "presentation/ObjectPooler.h"
#include "run/GameManagerScene.h"

namespace quillavo {

using namespace run_scene;

// Digging's messages have a Korean and an English form, by the start-up language.
void GameManager::DigMessage(std::string_view key, std::initializer_list<std::string_view> values) {
  if (Player* hero = Player::instance.get())
    hero->DescChange(Texts::Format(key, KoreanOrEnglish(Texts::Current()), values));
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
      save->AddRankingPoints(save->level);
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
    DigMessage("dig.searched");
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

  const int r = engine::Engine::Get().rules().Int(0, 99);
  if (r < 60) {
    DigMessage("dig.nothing");
  } else if (r < 65) {
    DigMessage("dig.bomb");
    if (ObjectPooler* pooler = ObjectPooler::instance.get())
      pooler->SpawnFromPool("explosion", hero->transform().position());
    PlayEffect(EffectClips::Damage);
    if (MapManager* map = MapManager::instance.get())
      if (auto* shake = map->gameObject().GetComponent<CamShake>()) shake->ShakeCam();
    hero->SetAni(Player::Behavior::Damage);
    hero->BombDamage();
  } else if (r < 85) {
    DigMessage("dig.fish");
    if (save) {
      save->AddFish(2);
      save->SaveAtEndOfFrame();  // a dig that pays is saved at once
    }
    hero->fish += 1;
    popFish();
    hero->UpdateFish();
  } else if (r < 88) {
    const int n = engine::Engine::Get().rules().Int(3, 6);
    DigMessage("dig.fishes", {std::to_string(n - 1)});
    if (save) {
      save->AddFish(n);
      save->SaveAtEndOfFrame();
    }
    hero->fish += n - 1;
    popFish();
    hero->UpdateFish();
  } else if (r < 95) {
    DigMessage("dig.pen");
    hero->pen += 1;
    hero->RefreshPenText();
  } else {
    DigMessage("dig.herb");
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
  if (RewardedRun* panel = findItem.get()) panel->gameObject().SetActive(true);
}

}  // namespace quillavo
