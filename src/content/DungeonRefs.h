// The objects and templates of the dungeon scene that its builders hand to one another. Each
// builder fills what it makes in its Build step; the Link steps, run after every Build, set the
// references between the pieces (all before any behaviour wakes).
#pragma once

#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/Template.h"

namespace quillavo {

class FadeInAfterMinutes;
class Intro;

struct DungeonRefs {
  engine::GameObject* mainCamera = nullptr;
  engine::GameObject* canvas = nullptr;  // the dungeon's main UI canvas
  // Made by the board builder.
  engine::GameObject* board = nullptr;         // "mm": the board root with MapManager
  engine::GameObject* pooler = nullptr;        // ObjectPooler
  engine::GameObject* itemDatabase = nullptr;  // ItemDatabase
  engine::GameObject* tempObj = nullptr;       // parent of guide arrows and drawn lines
  // Made by the hero builder.
  engine::GameObject* hero = nullptr;  // Player
  // Made by the run builder.
  engine::GameObject* gameManager = nullptr;    // GameManager
  engine::GameObject* statusDisplay = nullptr;  // "UIIcon"
  // Made by the title and enemy builders.
  engine::GameObject* intro = nullptr;        // the title's objects, its interface among them
  engine::GameObject* introPlay = nullptr;    // the start control
  engine::GameObject* cover = nullptr;        // "hidecanvas"
  engine::GameObject* introCanvas = nullptr;  // "IntroCanvas", the title's overlay
  Intro* introCat = nullptr;                  // the title's cat and its walk
  engine::GameObject* chat = nullptr;         // the cat's speech bubble
  engine::GameObject* cave = nullptr;
  engine::GameObject* fish1 = nullptr;  // the fish on the cat's way
  engine::GameObject* fish2 = nullptr;
  // The title's fade-ins (the band, the two fish, the start control's glow).
  FadeInAfterMinutes* temp1 = nullptr;
  FadeInAfterMinutes* temp2 = nullptr;
  FadeInAfterMinutes* temp3 = nullptr;
  FadeInAfterMinutes* temp4 = nullptr;
  // Templates made by the enemy builder (the board takes the first two) and by the interface
  // builder (the guide arrow the run controller lays).
  engine::TemplateRef ghost, MoveBomb, pumpkin;
  engine::TemplateRef arrow;
  // Anything else a builder offers, by the name the description gives it.
  std::map<std::string, engine::GameObject*> objects;

  // Offers `object` to the other builders by its name.
  void Keep(engine::GameObject& object) { objects[object.name] = &object; }
  engine::GameObject* Object(const std::string& name) const {
    auto it = objects.find(name);
    return it == objects.end() ? nullptr : it->second;
  }
};

}  // namespace quillavo
