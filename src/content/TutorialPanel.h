// TutorialPanel: the tutorial panel's own controls. The last page's control ends the tutorial
// and, while the first walk is still to come, shows the walking hint. When the first walk or
// the first hold brings the panel back with a praise, the panel shows that praise on a small
// card of its own instead of a page, and the card's control puts it away (and shows the
// press-and-hold hint while the first hold is still to come). While the panel is shown, the
// play hints under it are put away and the canvases behind it (the title's) are not drawn, so
// that nothing peeks out under the pages; both come back when it closes.
#pragma once

#include <vector>

#include "engine/Canvas.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace quillavo {

class TutorialPanel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> panel;  // "Tutorial"
  std::vector<engine::Ref<engine::GameObject>> pages;
  engine::Ref<engine::Text> message;                   // the panel's message, "tutoText"
  engine::Ref<engine::GameObject> praise;              // the card a praise shows on
  std::vector<engine::Ref<engine::GameObject>> hints;  // "moveText", "arrowText"
  std::vector<engine::Ref<engine::Canvas>> behind;     // the title's overlay

  // "TutorialPanel.Finish", the last page's control.
  void Finish();
  // "TutorialPanel.Close", the praise card's control.
  void Close();

  void Awake() override;
  void Update() override;

 private:
  // Puts the shown hints away while the panel is open and brings them back after.
  void KeepClear(bool open);
  std::vector<engine::Ref<engine::GameObject>> putAway_;
};

}  // namespace quillavo
