// Small helpers of the run controller's files: showing and hiding scene objects, writing
// labels, the hero's cell and the effect sounds, and the names of its sequences.
#pragma once

#include <string>

#include "app/AudioManager.h"
#include "app/SaveManager.h"
#include "board/MapManager.h"
#include "board/Tile.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "hero/Player.h"

namespace quillavo::run_scene {

// The names of the run controller's sequences and scheduled calls.
inline constexpr const char* kWalk = "MovePlayerToTarget";
inline constexpr const char* kEnemyTurn = "EnemyTurn";
inline constexpr const char* kMoveBonusRoom = "MoveBonusRoom";
inline constexpr const char* kShowResult = "ShowResult";

inline bool Shown(const engine::Ref<engine::GameObject>& object) {
  engine::GameObject* o = object.get();
  return o && o->activeInHierarchy();
}

inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

inline Tile* HeroCell() {
  MapManager* map = MapManager::instance.get();
  Player* hero = Player::instance.get();
  return map && hero ? map->GetTile(hero->row, hero->col) : nullptr;
}

inline void PlayEffect(EffectClips clip) {
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlayEffect(clip);
}

inline void SetText(const engine::Ref<engine::Text>& label, const std::string& words) {
  if (engine::Text* t = label.get()) t->text = words;
}

inline void SetText(const engine::Ref<engine::Text>& label, const std::string& words,
                    const std::string& font) {
  if (engine::Text* t = label.get()) {
    if (!font.empty()) t->font = font;
    t->text = words;
  }
}

}  // namespace quillavo::run_scene
