// A scene text with a Korean and an English form: when its scene starts it shows the form of
// the start-up language (Korean on a Korean device, English on every other) in that form's font.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Text.h"

namespace quillavo {

class MultiLanguage : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  std::string kor;
  std::string eng;

  void Awake() override;
  void Start() override;
};

}  // namespace quillavo
