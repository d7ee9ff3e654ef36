// AlertPanel: the game's own alert dialog. Shows the alert at the front of the device's queue
// (title, message and its one button) in front of everything, over a backdrop that keeps
// touches off the game; the button dismisses it and the next waiting alert takes its place.
// It never waits: the frame loop goes on while it is shown.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "platform/Alerts.h"

namespace engine {
class Text;
}

namespace quillavo {

class AlertPanel : public engine::Component {
 public:
  // The backdrop with its card, shown while an alert waits for its button.
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> title, message, buttonText;

  // Registers the button's operation "Alerts.OK".
  void Awake() override;
  void Update() override;

  // The button: the alert on screen goes and the next one shows.
  void OK();
  // Shows the alert now at the front, or hides the panel when none waits.
  void Refresh();

 private:
  std::optional<platform::Alert> shown_;
};

}  // namespace quillavo
