// Small helpers of the hero's files: the choice of a text by the run language and the writing
// of a label.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Text.h"
#include "hero/HeroRun.h"

namespace quillavo::player_scene {

using Language = HeroRun::Language;

inline const std::string& Pick(Language language, const std::string& korean,
                               const std::string& english) {
  return language == Language::Korean ? korean : english;
}

// Texts of the hero's own with a Japanese form, in the run language.
inline const std::string& Pick3(Language language, const std::string& korean,
                                const std::string& english, const std::string& japanese) {
  if (language == Language::Korean) return korean;
  return language == Language::Japanese ? japanese : english;
}

inline void SetLabel(const engine::Ref<engine::Text>& label, const std::string& value) {
  if (label) label->text = value;
}

}  // namespace quillavo::player_scene
