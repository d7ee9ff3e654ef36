// Small helpers of the hero's files: the choice of a text by the run language and the writing
// of a label.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Text.h"
#include "run/GameManager.h"

namespace quillavo::player_scene {

inline bool Korean() {
  return GameManager::instance && GameManager::instance->language == GameManager::Language::Korean;
}

inline const std::string& Pick(const std::string& korean, const std::string& english) {
  return Korean() ? korean : english;
}

// Texts of the hero's own with a Japanese form, in the run language.
inline const std::string& Pick3(const std::string& korean, const std::string& english,
                                const std::string& japanese) {
  if (Korean()) return korean;
  const bool japaneseRun =
      GameManager::instance && GameManager::instance->language == GameManager::Language::Japanese;
  return japaneseRun ? japanese : english;
}

inline void SetLabel(const engine::Ref<engine::Text>& label, const std::string& value) {
  if (label) label->text = value;
}

}  // namespace quillavo::player_scene
