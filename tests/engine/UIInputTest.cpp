// UI pointer events through the engine's frame: buttons call their bound operations, drags
// arrive in order at the pressed object, sliders follow the pointer, input fields take focus
// and edit UTF-8 text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Modal.h"
#include "engine/RectTransform.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/UISystem.h"

using namespace engine;

namespace {

// Attach it to an object to capture the pointer events that reach it. log and data grow together,
// so log[i] names the event whose details are in data[i], until a test clears one without the
// other.
class Recorder : public Component, public PointerHandler {
 public:
  std::vector<std::string> log;
  void OnPointerDown(const PointerEventData& d) override { Add("down", d); }
  void OnPointerUp(const PointerEventData& d) override { Add("up", d); }
  void OnPointerClick(const PointerEventData& d) override { Add("click", d); }
  void OnBeginDrag(const PointerEventData& d) override { Add("begin", d); }
  void OnDrag(const PointerEventData& d) override { Add("drag", d); }
  void OnEndDrag(const PointerEventData& d) override { Add("end", d); }
  std::vector<PointerEventData> data;

 private:
  // The event data is copied, so positions and deltas can still be checked after later frames have
  // run.
  void Add(const char* what, const PointerEventData& d) {
    log.push_back(what);
    data.push_back(d);
  }
};

// Holds one engine with a root canvas. The expectations take the canvas as 1280 by 800 with its
// centre at (640, 400); pointer positions count y downwards, while anchored positions count it
// upwards.
class UIInputTest : public ::testing::Test {
 protected:
  // canvas is bound from engine.Create, which works only because engine is declared before canvas
  // and so is constructed first. Keep that member order.
  UIInputTest() : canvas(engine.Create("Canvas")) { canvas.AddComponent<Canvas>(); }

  // A centred element of `size` at `position` (anchored position, y up).
  GameObject& Element(const std::string& name, GameObject& parent, Vector2 size,
                      Vector2 position = {}) {
    GameObject& o = engine.Create(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    // Anchors and pivot stay at their defaults, which centre the element: position {80, 0} under a
    // centred parent puts its middle at screen x 720.
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return o;
  }
  // This only queues the event. Nothing reacts until the next engine.Step(), so several events can
  // be pushed into one frame.
  void Pointer(PointerAction action, Vector2 p) { engine.input().PushPointer(action, p); }
  // Press and release go into separate frames, so each is seen by its own Step.
  void Tap(Vector2 p) {
    Pointer(PointerAction::Down, p);
    engine.Step();
    Pointer(PointerAction::Up, p);
    engine.Step();
  }

  Engine engine;
  GameObject& canvas;
  // The token given to each operations().Register call in these tests. The fixture holds it so
  // that it exists for the whole test.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// ---------------------------------------------------------------- modal elements

// What the game (outside the UI) sees of the input each frame.
class GameReader : public Component {
 public:
  // These count frames in which the flag was set, not events: two presses within one frame would
  // add one to downs.
  int downs = 0, backs = 0;
  void Update() override {
    if (Engine::Get().input().pointerDown()) ++downs;
    if (Engine::Get().input().backPressed()) ++backs;
  }
};

TEST_F(UIInputTest, AShownModalKeepsTouchesAndTheBackKeyFromTheGameAndTakesTheBack) {
  auto& game = engine.Create("game").AddComponent<GameReader>();
  // Covers the whole canvas, so it would be in the way everywhere if shown. It starts hidden so
  // that dialog is the only modal at first.
  GameObject& lower = Element("lower", canvas, {1280, 800});
  int lowerBacks = 0;
  lower.AddComponent<Modal>().onBack = [&] { ++lowerBacks; };
  lower.SetActive(false);
  GameObject& dialog = Element("dialog", canvas, {400, 300});
  Modal& modal = dialog.AddComponent<Modal>();
  int dialogBacks = 0;
  modal.onBack = [&] {
    ++dialogBacks;
    dialog.SetActive(false);  // the back key closes it
  };
  // A child of the dialog with no offset, so it sits at the canvas centre, where the first Tap
  // lands.
  GameObject& ok = Element("ok", dialog, {100, 50});
  ok.AddComponent<Image>();
  int clicks = 0;
  ok.AddComponent<Button>().onClick = [&] { ++clicks; };

  // Shown: its button works, the game sees neither the touch nor the back key.
  Tap({640, 400});
  EXPECT_EQ(clicks, 1);
  Tap({100, 100});  // outside the dialog, over nothing of the UI
  EXPECT_EQ(game.downs, 0);
  // lower is shown first and dialog is then hidden and shown again, so dialog is the one shown
  // last. Without that toggle lower would be the more recent of the two.
  lower.SetActive(true);  // the newer one stays on top: the back goes to the dialog only
  dialog.SetActive(false);
  dialog.SetActive(true);
  engine.input().PushBack();
  engine.Step();
  EXPECT_EQ(dialogBacks, 1);
  EXPECT_EQ(lowerBacks, 0);
  EXPECT_EQ(game.backs, 0);

  // Gone: the game has its input back.
  lower.SetActive(false);
  Tap({100, 100});
  engine.input().PushBack();
  engine.Step();
  // Exactly one: the two earlier taps were withheld and are not delivered late once the modals are
  // gone.
  EXPECT_EQ(game.downs, 1);
  EXPECT_EQ(game.backs, 1);
  EXPECT_EQ(dialogBacks, 1);
}

// ---------------------------------------------------------------- buttons

TEST_F(UIInputTest, ButtonPressCallsItsOperationOnceWithItsIndex) {
  GameObject& o = Element("dig", canvas, {100, 50});
  Image& image = o.AddComponent<Image>();
  Button& button = o.AddComponent<Button>();
  button.operation = "GameManager.Dig";
  // An arbitrary value that differs from zero, so finding it in call.index shows that it came from
  // this button.
  button.index = 3;
  int clicks = 0;
  button.onClick = [&] { ++clicks; };
  std::vector<int> indices;
  // The operation is found by the same string the button carries, and both it and onClick must run
  // for one press.
  engine.operations().Register("GameManager.Dig", alive,
                               [&](const OperationCall& call) { indices.push_back(call.index); });

  Pointer(PointerAction::Down, {640, 400});
  engine.Step();
  EXPECT_TRUE(indices.empty());  // only a release completes a press
  EXPECT_EQ(image.stateTint(), button.pressedColor);
  // The pressed look is plain to see: darker, and the button sinks while held.
  EXPECT_LT(button.pressedColor.r, 0.7f);
  EXPECT_NEAR(o.transform().localScale().x, button.pressedScale, 1e-6f);
  EXPECT_LT(button.pressedScale, 1.0f);
  // The release is 10 px away on each axis but still inside the button, which spans x 590..690 and
  // y 375..425, so the press counts.
  Pointer(PointerAction::Up, {650, 410});
  engine.Step();
  EXPECT_EQ(indices, (std::vector<int>{3}));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image.stateTint(), button.pressedColor);  // the pressed look lingers a moment
  // Twelve more frames outlast the lingering pressed look. They also show that the operation isn't
  // called again while it fades, since indices still has one entry.
  for (int i = 0; i < 12; ++i) engine.Step();
  EXPECT_EQ(image.stateTint(), Color::White());
  EXPECT_NEAR(o.transform().localScale().x, 1.0f, 1e-6f);  // back to its resting size
  EXPECT_EQ(indices.size(), 1u);
}

TEST_F(UIInputTest, OnlyACompletePressOverTheSameButtonCounts) {
  // One row per gesture: the events in order, how they are spread over frames, and how many clicks
  // must result.
  struct Case {
    const char* name;
    std::vector<std::pair<PointerAction, Vector2>> frames;  // one event per frame
    // When true, all events are queued before a single Step; otherwise each gets its own frame.
    bool sameFrame;
    int expected;
  };
  const Vector2 on{640, 400}, off{100, 100};
  const Case cases[] = {
      {"down and up in one frame", {{PointerAction::Down, on}, {PointerAction::Up, on}}, true, 1},
      {"dragged off and released outside",
       {{PointerAction::Down, on}, {PointerAction::Move, off}, {PointerAction::Up, off}},
       false,
       0},
      {"pressed outside, released over it",
       {{PointerAction::Down, off}, {PointerAction::Up, on}},
       false,
       0},
      {"wanders off and comes back",
       {{PointerAction::Down, on}, {PointerAction::Move, off}, {PointerAction::Up, on}},
       false,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine per row, so a press left over from one gesture can't affect the next.
    Engine local;
    GameObject& root = local.Create("Canvas");
    root.AddComponent<Canvas>();
    GameObject& o = local.Create("b", &root);
    // The size is left at its default; the rows need only that the element covers the centre point
    // and not (100, 100).
    o.AddComponent<RectTransform>();
    o.AddComponent<Image>();
    int calls = 0;
    o.AddComponent<Button>().onClick = [&] { ++calls; };
    for (auto& [action, position] : c.frames) {
      local.input().PushPointer(action, position);
      if (!c.sameFrame) local.Step();
    }
    // For sameFrame rows this is the one frame that handles the events. For the others it is an
    // extra frame without input, which must not add a call.
    local.Step();
    EXPECT_EQ(calls, c.expected);
  }
}

TEST_F(UIInputTest, UnavailableButtonsDoNothing) {
  GameObject& o = Element("b", canvas, {100, 100});
  o.AddComponent<Image>();
  Button& button = o.AddComponent<Button>();
  int calls = 0;
  button.onClick = [&] { ++calls; };
  // The object stays visible with its image in place, so only this flag stops the click.
  button.interactable = false;
  Tap({640, 400});
  EXPECT_EQ(calls, 0);
  button.interactable = true;
  o.SetActive(false);
  Tap({640, 400});
  EXPECT_EQ(calls, 0);
  // An inactive object is no raycast target either, so the point counts as free of UI.
  EXPECT_FALSE(engine.ui().IsPointerOverUI({640, 400}));
  o.SetActive(true);
  Tap({640, 400});
  // The two refused taps leave nothing behind: the count goes from 0 to 1 on the first tap that is
  // allowed.
  EXPECT_EQ(calls, 1);
}

TEST_F(UIInputTest, PressOnAChildImageReachesTheButtonAbove) {
  GameObject& o = Element("b", canvas, {200, 100});
  // The button has no Image of its own, so the icon is the target that gets hit and the press has
  // to climb to its parent.
  Button& button = o.AddComponent<Button>();
  int calls = 0;
  button.onClick = [&] { ++calls; };
  // The offset of 80 centres the icon at x 720, inside the button's 540..740, which is where the
  // tap goes.
  GameObject& icon = Element("icon", o, {20, 20}, {80, 0});
  icon.AddComponent<Image>();
  Tap({720, 400});
  EXPECT_EQ(calls, 1);
  // A handler-less target on top blocks the button below it.
  GameObject& cover = Element("cover", canvas, {50, 50});
  cover.AddComponent<Image>();
  Tap({640, 400});
  EXPECT_EQ(calls, 1);
}

// ---------------------------------------------------------------- drags

TEST_F(UIInputTest, DragEventsArriveInOrderAtThePressedObject) {
  GameObject& o = Element("icon", canvas, {100, 100});
  o.AddComponent<Image>();
  Recorder& r = o.AddComponent<Recorder>();

  Pointer(PointerAction::Down, {640, 400});
  engine.Step();
  Pointer(PointerAction::Move, {643, 400});  // under the threshold: no drag yet
  engine.Step();
  EXPECT_EQ(r.log, (std::vector<std::string>{"down"}));
  // Now 10 px from the press, which passes the threshold. The same frame gives both "begin" and
  // the first "drag".
  Pointer(PointerAction::Move, {650, 400});
  engine.Step();
  engine.Step();                             // held still: no drag event
  Pointer(PointerAction::Move, {900, 100});  // far outside the object
  engine.Step();
  // The pointer hasn't moved since the last frame, so there is no third "drag". The drag ends
  // before "up", and no "click" follows because the release is outside the object.
  Pointer(PointerAction::Up, {900, 100});
  engine.Step();
  EXPECT_EQ(r.log, (std::vector<std::string>{"down", "begin", "drag", "drag", "end", "up"}));
  ASSERT_EQ(r.data.size(), 6u);
  // The entries are down, begin, drag, drag, end, up, so index 2 is the first drag and index 3 the
  // second.
  EXPECT_EQ(r.data[2].position, (Vector2{650, 400}));
  // The delta is measured from the previous drag position, (900 - 650, 100 - 400), while
  // pressPosition below stays at the original press.
  EXPECT_EQ(r.data[3].delta, (Vector2{250, -300}));
  EXPECT_EQ(r.data[3].pressPosition, (Vector2{640, 400}));
  // The release also clears the pressed object, so the next press starts afresh.
  EXPECT_TRUE(engine.ui().pressedObject() == nullptr);

  // Released over itself after a drag, it is also a click.
  r.log.clear();
  Pointer(PointerAction::Down, {640, 400});
  engine.Step();
  // 20 px is enough to drag, yet x 660 is still inside the object's 590..690, so the release also
  // counts as a click.
  Pointer(PointerAction::Move, {660, 400});
  engine.Step();
  Pointer(PointerAction::Up, {660, 400});
  engine.Step();
  EXPECT_EQ(r.log, (std::vector<std::string>{"down", "begin", "drag", "end", "up", "click"}));
}

// ---------------------------------------------------------------- sliders

class UISliderTest : public UIInputTest {
 protected:
  UISliderTest() {
    GameObject& o = Element("slider", canvas, {200, 20});  // x 540..740, y 390..410
    slider = &o.AddComponent<Slider>();
    GameObject& fillArea = Element("Fill Area", o, {0, 0});
    // Stretching makes the area as wide as the track, so anchors inside it are fractions of the
    // track's 200 px.
    fillArea.GetComponent<RectTransform>()->Stretch();
    GameObject& fill = Element("Fill", fillArea, {0, 0});
    fill.AddComponent<Image>();
    slider->fillRect = fill.GetComponent<RectTransform>();
    // With no size of its own the fill is spanned by its anchors alone, so anchorMax.x is the
    // filled fraction.
    slider->fillRect->sizeDelta = {0, 0};
    // The handle's area also matches the track, so at fraction v the handle's centre is at x 540 +
    // 200 * v.
    GameObject& area = Element("Handle Slide Area", o, {0, 0});
    area.GetComponent<RectTransform>()->Stretch();
    GameObject& handle = Element("Handle", area, {20, 20});
    handle.AddComponent<Image>();
    slider->handleRect = handle.GetComponent<RectTransform>();
    slider->onValueChanged = [this](float v) { changes.push_back(v); };
    slider->operation = "GameManager.VolumeControl";
    engine.operations().Register("GameManager.VolumeControl", alive,
                                 [this](const OperationCall& c) { args.push_back(c.args); });
  }
  Slider* slider = nullptr;
  std::vector<float> changes;
  std::vector<nlohmann::json> args;
};

TEST_F(UISliderTest, PressOnTheTrackSetsTheValueAndDraggingFollows) {
  Pointer(PointerAction::Down, {590, 400});
  engine.Step();
  // The press is 50 px into the 200 px track: (590 - 540) / 200 = 0.25.
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  EXPECT_EQ(changes, (std::vector<float>{0.25f}));
  ASSERT_EQ(args.size(), 1u);
  EXPECT_FLOAT_EQ(args[0].get<float>(), 0.25f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.25f);
  EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.25f);
  // The 20 px wide handle is centred on the pointer at 590, so its left edge is at 580.
  EXPECT_NEAR(slider->handleRect->screenRect().x, 580, 1e-3f);

  // Sliders take the first pixel of movement, with no drag threshold.
  Pointer(PointerAction::Move, {592, 400});
  engine.Step();
  // Two more pixels add 2 / 200 = 0.01.
  EXPECT_FLOAT_EQ(slider->value(), 0.26f);
  Pointer(PointerAction::Move, {2000, 100});  // beyond the end and off the track
  engine.Step();
  // The value is clamped to the maximum, and the pointer's height doesn't matter once the drag has
  // begun.
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  Pointer(PointerAction::Up, {2000, 100});
  engine.Step();
  // The changes were 0.25, 0.26 and 1. The release itself reports nothing.
  EXPECT_EQ(changes.size(), 3u);
}

TEST_F(UISliderTest, GrabbingTheHandleDoesNotJumpAndWholeNumbersRound) {
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // The range 0..10 over 200 px makes 20 px per step, so value 5 puts the handle at x 630..650.
  // Setting it silently keeps changes empty for the checks below.
  slider->SetValueWithoutNotify(5);
  EXPECT_TRUE(changes.empty());
  Pointer(PointerAction::Down, {645, 400});  // on the handle, 5 px right of its centre
  engine.Step();
  EXPECT_FLOAT_EQ(slider->value(), 5);
  EXPECT_TRUE(changes.empty());
  // The 5 px grab offset is kept through the drag: the handle's centre goes to 680, and (680 -
  // 540) / 20 = 7.
  Pointer(PointerAction::Move, {685, 400});  // 40 px = 2 steps
  engine.Step();
  EXPECT_FLOAT_EQ(slider->value(), 7);
  Pointer(PointerAction::Move, {695, 400});  // 2.5 steps from the grab: rounds to 8
  engine.Step();
  EXPECT_FLOAT_EQ(slider->value(), 8);
  EXPECT_EQ(changes, (std::vector<float>{7, 8}));
}

TEST_F(UISliderTest, MirroredSlidersSettle) {
  GameObject& o2 = Element("slider2", canvas, {200, 20}, {0, -100});
  Slider& other = o2.AddComponent<Slider>();
  int otherCalls = 0;
  // This replaces the fixture's callback, so changes isn't filled in this test.
  slider->onValueChanged = [&](float v) { other.SetValue(v); };
  // The two callbacks set each other's slider. The loop ends because setting a value the slider
  // already has sends no notice.
  other.onValueChanged = [&](float v) {
    ++otherCalls;
    slider->SetValue(v);
  };
  // The first slider notifies, the second takes 0.5 and notifies once, and its call back into the
  // first finds 0.5 already there.
  slider->SetValue(0.5f);
  EXPECT_FLOAT_EQ(other.value(), 0.5f);
  EXPECT_EQ(otherCalls, 1);
  slider->SetValue(0.5f);  // no change, no notice
  EXPECT_EQ(otherCalls, 1);
}

// ---------------------------------------------------------------- input fields

class UIInputFieldTest : public UIInputTest {
 protected:
  UIInputFieldTest() {
    GameObject& o = Element("inputField", canvas, {300, 40});
    // The image gives the field a surface to hit, so that a tap can focus it.
    o.AddComponent<Image>();
    field = &o.AddComponent<InputField>();
    GameObject& textObject = Element("Text", o, {0, 0});
    textObject.GetComponent<RectTransform>()->Stretch();
    field->textComponent = &textObject.AddComponent<Text>();
    GameObject& hint = Element("Placeholder", o, {0, 0});
    hint.GetComponent<RectTransform>()->Stretch();
    field->placeholder = &hint.AddComponent<Text>();
    field->placeholder->text = "Nickname";
    field->onEndEdit = [this](const std::string& s) { ended.push_back(s); };
  }
  UISystem& ui() { return engine.ui(); }
  InputField* field = nullptr;
  std::vector<std::string> ended;
};

TEST_F(UIInputFieldTest, PressFocusesAndReturnEndsTheEditing) {
  EXPECT_FALSE(ui().wantsTextInput());
  ui().OnTextInput("ignored");  // nothing has the focus
  Tap({640, 400});
  EXPECT_TRUE(ui().wantsTextInput());
  EXPECT_TRUE(field->isFocused());
  ASSERT_TRUE(ui().textInputRect().has_value());
  // The field's own 300 by 40 rectangle in screen coordinates: 640 - 150 = 490 and 400 - 20 = 380.
  EXPECT_EQ(*ui().textInputRect(), (RectF{490, 380, 300, 40}));
  ui().OnTextInput("고양이");
  // The space is kept but the line break is dropped from the text.
  ui().OnTextInput(" cat\n");
  EXPECT_EQ(field->text, "고양이 cat");
  // The checks on the text component and the placeholder come after this Render, which brings them
  // in line with the field.
  ui().Render(engine.renderer());
  EXPECT_EQ(field->textComponent->text, "고양이 cat");
  EXPECT_FALSE(field->placeholder->enabled());
  ui().OnReturn();
  EXPECT_FALSE(ui().wantsTextInput());
  EXPECT_FALSE(ui().textInputRect().has_value());
  EXPECT_EQ(ended, (std::vector<std::string>{"고양이 cat"}));
  // Focus is gone, so late text must not change a field whose edit has already been reported.
  ui().OnTextInput("more");
  EXPECT_EQ(field->text, "고양이 cat");
}

TEST_F(UIInputFieldTest, PressingElsewhereUnfocuses) {
  Tap({640, 400});
  ui().OnTextInput("ねこ");
  // Outside the field's x 490..790 and y 380..420, so the press ends the edit and reports it once.
  Tap({100, 700});
  EXPECT_FALSE(ui().wantsTextInput());
  EXPECT_EQ(ended, (std::vector<std::string>{"ねこ"}));
  // Hiding a focused field lets the focus go without an end-of-edit call.
  Tap({640, 400});
  field->gameObject().SetActive(false);
  EXPECT_FALSE(ui().wantsTextInput());
  // Showing the field again doesn't bring the focus back; it has to be pressed or activated anew.
  field->gameObject().SetActive(true);
  EXPECT_FALSE(ui().wantsTextInput());
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(UIInputFieldTest, EditingKeepsWholeCharactersWithinTheLimit) {
  // The limit counts characters, not bytes: these Korean letters take three bytes each in UTF-8.
  field->characterLimit = 4;
  // Takes the focus without a pointer event, so no frame has to run first.
  field->ActivateInputField();
  ui().OnTextInput("쿠션");
  // Text that is too long is cut at a character border rather than refused: two of its three
  // characters are taken.
  ui().OnTextInput("고양이");  // only two more characters fit
  EXPECT_EQ(field->text, "쿠션고양");
  EXPECT_EQ(field->text.size(), 12u);  // four characters of three bytes
  ui().OnTextInput("a");
  EXPECT_EQ(field->text, "쿠션고양");
  // Removes all three bytes of the last character, which frees one place, so only "a" of "ab"
  // fits.
  ui().OnBackspace();
  ui().OnTextInput("ab");
  EXPECT_EQ(field->text, "쿠션고a");
  ui().OnBackspace();
  ui().OnBackspace();
  EXPECT_EQ(field->text, "쿠션");
  ui().OnTextInput("😺");  // four bytes, one character
  EXPECT_EQ(field->text, "쿠션😺");
  // The first three remove the emoji and the two letters, one whole character at a time.
  ui().OnBackspace();
  ui().OnBackspace();
  ui().OnBackspace();
  ui().OnBackspace();  // on empty text: nothing
  EXPECT_EQ(field->text, "");
  ui().Render(engine.renderer());
  EXPECT_TRUE(field->placeholder->enabled());
}

TEST_F(UIInputFieldTest, CompositionShowsUnderlinedUntilCommitted) {
  field->ActivateInputField();
  ui().OnTextInput("쿠");
  // Unfinished text is kept apart in composition() and doesn't enter field->text until it is
  // committed.
  ui().OnTextEditing("ㅅ", 1);
  EXPECT_EQ(field->composition(), "ㅅ");
  ui().OnBackspace();  // the IME owns the key while composing
  EXPECT_EQ(field->text, "쿠");

  // Counts untextured commands at most 1.5 px high. The field's background is untextured too, but
  // 40 px high, so it isn't counted.
  auto fills = [&] {
    int n = 0;
    for (const UIDrawCommand& c : ui().CollectDrawCommands())
      if (!c.texture && c.place.dst.h <= 1.5f) ++n;  // thin filled strips: underlines
    return n;
  };
  EXPECT_EQ(fills(), 1);
  // Each editing event replaces the previous composition. The committed text that follows is added
  // once and clears it, so the result holds no doubled letter.
  ui().OnTextEditing("션", 1);
  ui().OnTextInput("션");
  EXPECT_EQ(field->text, "쿠션");
  EXPECT_EQ(field->composition(), "");
  EXPECT_EQ(fills(), 0);
}

}  // namespace
