// AlertPanel: the front alert on screen, and its button.
#include "app/AlertPanel.h"

#include "engine/Engine.h"
#include "engine/Text.h"
#include "platform/Services.h"

namespace quillavo {

namespace {
// Mirrors the front of the device's alert queue on the panel. Update calls Refresh every frame,
// and shown_ remembers the alert last written so the labels change only when the alert does. OK
// dismisses the front alert and refreshes at once, so the next one appears without waiting for a
// frame.
void Write(const engine::Ref<engine::Text>& label, const std::string& words) {
  if (engine::Text* t = label.get()) t->text = words;
}
}  // namespace

void AlertPanel::Awake() {
  engine::Ref<AlertPanel> self(this);
  engine::Engine::Get().operations().Register("Alerts.OK", lifetime(),
                                              [self](const engine::OperationCall&) {
                                                if (AlertPanel* p = self.get()) p->OK();
                                              });
}

void AlertPanel::Update() {
  Refresh();
}

void AlertPanel::OK() {
  if (platform::Services* services = platform::Services::Current()) services->alerts().Dismiss();
  Refresh();
}

void AlertPanel::Refresh() {
  platform::Services* services = platform::Services::Current();
  const platform::Alert* front = services ? services->alerts().front() : nullptr;
  std::optional<platform::Alert> now;
  // Copied, because the queue owns the alert and Dismiss takes it away while shown_ still needs it
  // for comparison.
  if (front) now = *front;
  if (now != shown_) {
    shown_ = now;
    if (now) {
      Write(title, now->title);
      Write(message, now->message);
      Write(buttonText, now->button);
    }
  }
  // Checked even when the alert is unchanged, so a panel switched on or off elsewhere is put
  // right.
  if (engine::GameObject* p = panel.get(); p && p->activeSelf() != now.has_value())
    p->SetActive(now.has_value());
}

}  // namespace quillavo
