// Small helpers of the hero's files: the run language and the writing of a label.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Text.h"
#include "hero/HeroRun.h"

namespace quillavo::player_scene {

using Language = HeroRun::Language;

inline void SetLabel(const engine::Ref<engine::Text>& label, const std::string& value) {
  if (label) label->text = value;
}

}  // namespace quillavo::player_scene
