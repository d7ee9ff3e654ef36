// A scene text that shows the text table's text of its key: when its scene starts it shows
// the start-up language's form in that language's font. A two-form text shows only a Korean
// and an English form: Korean on a Korean device, English on every other.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Text.h"

namespace quillavo {

class MultiLanguage : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  std::string key;  // in the text table (assets/texts/)
  bool twoForm = false;

  // Shows the start-up language's form now (as Start does), for a key changed later.
  void Apply();

  void Awake() override;
  void Start() override;
};

}  // namespace quillavo
