// Text: a label drawn in its RectTransform's rectangle with a font by resource name, size,
// colour and one of nine alignments; "\n" breaks lines and words wrap at the rectangle's width
// (Korean and Japanese between any characters). The rasterised block is cached as a texture
// and rebuilt only when what it shows changes; colour and opacity tint it when drawn.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Font.h"
#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

struct UIDrawCommand;
struct UILayout;

class Text : public Component {
 public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
  };

  std::string text;
  std::string font = "Unifont";
  int fontSize = 16;
  Color color = Color::White();
  Alignment alignment = Alignment::UpperLeft;
  float lineSpacing = 1;
  bool raycastTarget = false;

  // The rasterised text for the current rectangle (rebuilt if anything shown changed), or
  // nullptr when it draws nothing (empty text, or a font that does not load).
  std::shared_ptr<const Texture> Rasterise();
  // How many times the picture has been rebuilt.
  int rebuildCount() const { return rebuilds_; }
  // The unwrapped size of the text in reference pixels.
  float preferredWidth();
  float preferredHeight();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UISystem;
  friend class InputField;

  struct Cache {
    bool valid = false;
    std::string shown, font;
    int nativeSize = 0, wrapWidth = 0, composition = -1;
    float lineSpacing = 1, alignX = 0;
    std::shared_ptr<Font> loaded;
    Font::Block block;
    std::vector<std::pair<int, int>> underlines;  // per line: pixel span of the composition
  };

  void AppendDraw(std::vector<UIDrawCommand>& out, const UILayout& layout);
  const Cache& Build(float rectWidth);
  // An input field shows its IME composition underlined after the text, and its caret.
  void SetEditorMarks(std::string composition, bool caret) {
    composition_ = std::move(composition);
    caret_ = caret;
  }

  Cache cache_;
  int rebuilds_ = 0;
  std::string composition_;
  bool caret_ = false;
};

}  // namespace engine
