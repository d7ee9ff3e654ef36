// Input field editing (UTF-8 safe), focus and display.
#include "engine/InputField.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Text.h"
#include "engine/UISystem.h"

namespace engine {

namespace {

// Edits UTF-8 text by whole characters, taking each byte of the form 10xxxxxx as a continuation of
// the character before it. Typed text goes through AppendText, which filters and trims it, and
// then Changed, which updates the display and reports the new value. The UI system holds the
// focus, so the field asks it instead of keeping a flag.
bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t CharacterCount(const std::string& s) {
  std::size_t n = 0;
  for (char c : s)
    if (!IsContinuation(c)) ++n;
  return n;
}

// The byte length of the first `count` characters of s.
std::size_t PrefixBytes(const std::string& s, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t seen = 0; i < s.size(); ++i) {
    if (!IsContinuation(s[i])) {
      // Stops at the lead byte of the first unwanted character, so none is split: a two-byte
      // character followed by "a", with a count of 1, gives 2.
      if (seen == count) break;
      ++seen;
    }
  }
  return i;
}

constexpr double kCaretBlink = 0.53;

}  // namespace

void InputField::OnEnable() {
  Engine::Get().ui().RegisterTarget(*this);
}

void InputField::OnDisable() {
  UISystem& ui = Engine::Get().ui();
  ui.UnregisterTarget(*this);
  // Hidden or going away: the focus leaves quietly (scene teardown must not run callbacks).
  ui.DropFocus(*this);
  composition_.clear();
}

bool InputField::isFocused() const {
  return Engine::Get().ui().focusedField() == this;
}

void InputField::ActivateInputField() {
  if (!interactable || !isActiveAndEnabled()) return;
  Engine::Get().ui().SetFocus(this);
  Refresh();
}

void InputField::DeactivateInputField() {
  // The check keeps this field from taking the focus away from another one.
  if (isFocused()) Engine::Get().ui().SetFocus(nullptr);
}

void InputField::EndEditing() {
  composition_.clear();
  Refresh();
  if (onEndEdit) {
    // Calling a copy lets the callback replace or clear onEndEdit while it runs.
    auto callback = onEndEdit;
    callback(text);
  }
}

void InputField::OnPointerDown(const PointerEventData&) {
  ActivateInputField();
}

void InputField::AppendText(const std::string& utf8) {
  composition_.clear();
  std::string typed;
  typed.reserve(utf8.size());
  for (char c : utf8)
    if (c != '\n' && c != '\r') typed.push_back(c);
  // Drop bytes that cannot begin a character (a torn sequence).
  std::size_t start = 0;
  while (start < typed.size() && IsContinuation(typed[start])) ++start;
  typed.erase(0, start);
  if (characterLimit > 0) {
    std::size_t have = CharacterCount(text);
    auto limit = static_cast<std::size_t>(characterLimit);
    // The text may already exceed the limit when set directly; subtracting then would wrap around
    // to a huge unsigned value.
    std::size_t room = have >= limit ? 0 : limit - have;
    typed.resize(PrefixBytes(typed, room));
  }
  // The display still needs updating because the composition was cleared, but the value is
  // unchanged, so onValueChanged is not called.
  if (typed.empty()) {
    Refresh();
    return;
  }
  text += typed;
  Changed();
}

void InputField::SetComposition(const std::string& utf8) {
  composition_ = utf8;
  Refresh();
}

void InputField::Backspace() {
  if (!composition_.empty() || text.empty()) return;
  std::size_t end = text.size();
  while (end > 0 && IsContinuation(text[end - 1])) --end;
  // end is just past the lead byte. With 5 bytes ending in a three-byte character, end is 3 and
  // erasing starts at 2.
  text.erase(end > 0 ? end - 1 : 0);
  Changed();
}

void InputField::Submit() {
  DeactivateInputField();
}

void InputField::Changed() {
  Refresh();
  if (onValueChanged) {
    auto callback = onValueChanged;
    callback(text);
  }
}

void InputField::Refresh() {
  bool focused = isFocused();
  if (Text* shown = textComponent.get()) {
    shown->text = text;
    // Lit for the first 0.53 s of each 1.06 s: at 1.2 s the remainder is 0.14, so the caret shows.
    bool caretOn =
        focused && std::fmod(Engine::Get().unscaledTime(), 2 * kCaretBlink) < kCaretBlink;
    shown->SetEditorMarks(focused ? composition_ : std::string{}, caretOn);
  }
  if (Text* hint = placeholder.get()) hint->SetEnabled(text.empty() && composition_.empty());
}

}  // namespace engine
