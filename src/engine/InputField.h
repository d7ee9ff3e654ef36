// InputField: a one-line text entry. Pressing it gives it the focus (the window then sends it
// the typed text, with the IME composition for Korean and Japanese shown underlined after the
// text); Return or a press elsewhere ends the editing and calls onEndEdit. The text shows in
// textComponent, and the placeholder while there is none.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/PointerHandler.h"

namespace engine {

class Text;

class InputField : public Component, public PointerHandler {
 public:
  enum class ContentType { Standard };

  std::string text;  // UTF-8
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  int characterLimit = 0;  // in characters, not bytes; 0: no limit (applies to typed text)
  ContentType contentType = ContentType::Standard;
  bool interactable = true;
  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;

  bool isFocused() const;
  const std::string& composition() const { return composition_; }
  void ActivateInputField();
  // Ends the editing (calls onEndEdit) if the field has the focus.
  void DeactivateInputField();

  // ---- editing, forwarded by the UI system while the field has the focus ----
  // Appends committed text, whole characters only, up to characterLimit; line breaks dropped.
  void AppendText(const std::string& utf8);
  void SetComposition(const std::string& utf8);
  // Removes the last whole character (the IME handles it while composing).
  void Backspace();
  // Return: ends the editing.
  void Submit();
  // Called by the UI system when the focus leaves the field.
  void EndEditing();

  // Shows the text, composition, caret and placeholder (the UI system calls it before drawing).
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& data) override;

 private:
  void Changed();
  std::string composition_;
};

}  // namespace engine
