// IntroReStarter: starts the title's little walk once more after every object of the dungeon
// has started, because the board's first build (at scene start) moves the camera over the
// hero; the walk's start puts the camera back over the title.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace quillavo {

class Intro;

class IntroReStarter : public engine::Component {
 public:
  engine::Ref<Intro> intro;

  void Start() override;
};

}  // namespace quillavo
