// A scene text with a Korean, an English and an optional Japanese form: when its scene starts it
// shows the form of the start-up language (Korean on a Korean device, Japanese on a Japanese one
// when the text has that form, English on every other) in that form's font.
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
  std::string jpn;  // empty: a Japanese device shows the English form

  // Shows the start-up language's form now (as Start does), for forms changed later.
  void Apply();

  void Awake() override;
  void Start() override;
};

}  // namespace quillavo
