// AdvertOverlay: the clip, its countdown and its close control.
#include "app/AdvertOverlay.h"

#include <cmath>

#include "app/Texts.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "platform/Services.h"

namespace quillavo {

namespace {

// Plays the built-in advert clip while the advert service says one is showing. Update polls the
// service every frame: the first showing frame calls Begin, later ones add real time to elapsed_,
// and Animate then works out the actors' poses from that one number. When the service stops
// showing, the overlay is hidden and the clock goes back to zero, ready for the next clip. Close
// tells the service, which decides what an early close means, and hides the overlay.
constexpr double kPi = 3.14159265358979323846;
// Clouds drift this many reference pixels a second and wrap round past the screen's edges.
constexpr float kCloudSpeed = 36;
constexpr float kCloudWrap = 820;

platform::Adverts* Service() {
  platform::Services* services = platform::Services::Current();
  return services ? &services->adverts() : nullptr;
}

void Place(engine::GameObject& o, float x, float y) {
  if (auto* rect = o.GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({x, y});
}

std::shared_ptr<const engine::Sprite> Frame(const std::string& name) {
  return engine::Engine::Get().assets().GetSprite(name);
}

}  // namespace

void AdvertOverlay::Awake() {
  engine::Ref<AdvertOverlay> self(this);
  engine::Engine::Get().operations().Register("Adverts.Close", lifetime(),
                                              [self](const engine::OperationCall&) {
                                                if (AdvertOverlay* o = self.get()) o->Close();
                                              });
}

std::string AdvertOverlay::Countdown(Language language, int seconds) {
  return Texts::Format("advert.countdown", language, {std::to_string(seconds)});
}

void AdvertOverlay::ShowOverlay(bool shown) {
  // Touches the object only when its state differs, since Update calls this every frame.
  if (engine::GameObject* o = overlay.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

void AdvertOverlay::Update() {
  platform::Adverts* adverts = Service();
  const bool showing = adverts && adverts->showing();
  ShowOverlay(showing);
  if (!showing) {
    playing_ = false;
    elapsed_ = 0;
    return;
  }
  if (!playing_)
    Begin();
  else
    elapsed_ += engine::Time::unscaledDeltaTime();
  if (engine::Text* label = countdown.get()) {
    const SaveManager* save = SaveManager::instance.get();
    // The seconds come from the service and not from elapsed_, so the label follows the clock that
    // decides the reward.
    label->text = Countdown(save ? save->language : Language::English, adverts->secondsLeft());
  }
  Animate(elapsed_);
}

void AdvertOverlay::Close() {
  if (platform::Adverts* adverts = Service()) adverts->Close();
  // Hides the overlay at once; playing_ and elapsed_ are cleared by the next Update that finds
  // nothing showing.
  ShowOverlay(false);
}

// Each clip stars the cat the player has chosen, in the words of the start-up language.
void AdvertOverlay::Begin() {
  playing_ = true;
  elapsed_ = 0;
  const SaveManager* save = SaveManager::instance.get();
  const int number = save ? save->catNumber : 0;
  // A number outside 0 to 4, or a coat with no name, keeps the coat used before, which at first is
  // "hero_white".
  if (number >= 0 && number < kCoats && !coats[static_cast<std::size_t>(number)].empty())
    coat_ = coats[static_cast<std::size_t>(number)];
  engine::Text* label = countdown.get();
  if (label && save) {
    const std::string font = Texts::FontOf(save->language);
    if (!font.empty()) label->font = font;
  }
}

void AdvertOverlay::Animate(double seconds) {
  // Eight frames a second over a cycle of four: at 1.3 s, floor(10.4) = 10 and 10 % 4 = 2, so
  // frame 2 is shown.
  const int frame = static_cast<int>(std::floor(seconds * kFramesPerSecond)) % 4;
  const bool caught = seconds >= kChaseSeconds;
  // Runs from 0 to 1 over the chase and stays at 1, so the cat eats where it stopped. With the
  // default positions, 2 s gives 0.5 and catX = -760 + 880 * 0.5 = -320.
  const float chase = static_cast<float>(std::min(seconds / kChaseSeconds, 1.0));
  const float catX = runFrom + (runTo - runFrom) * chase;

  if (engine::Image* c = cat.get()) {
    // Builds names such as "hero_white_right_2" during the chase and "hero_white_eat_2" after it.
    c->sprite = Frame(coat_ + (caught ? "_eat_" : "_right_") + std::to_string(frame));
    // A little bounce in the cat's stride.
    const float stride = caught ? 0.0f : static_cast<float>(std::fabs(std::sin(seconds * kPi * 4)));
    Place(c->gameObject(), catX, groundY + 10 * stride);
  }
  if (engine::Image* f = fish.get()) {
    // The fish keeps ahead of the cat in leaps, one every half second, until it is caught.
    f->gameObject().SetActive(!caught);
    const float leap = static_cast<float>(std::fabs(std::sin(seconds * kPi * 2)));
    // The lead shrinks by up to 35 percent as the cat gains: the default 260 is 214.5 halfway and
    // 169 at the catch.
    Place(f->gameObject(), catX + fishLead * (1.0f - 0.35f * chase), groundY + leapHeight * leap);
    f->transform().SetLocalEulerAngles(
        {0, 0, 30.0f * static_cast<float>(std::cos(seconds * kPi * 2))});
  }
  for (std::size_t i = 0; i < sparkles.size(); ++i) {
    engine::GameObject* s = sparkles[i].get();
    if (!s) continue;
    // elapsed_ starts again with each clip, so this also hides the sparkles left on from the last
    // one.
    s->SetActive(caught);
    // They twinkle in turn.
    const bool big = (frame + static_cast<int>(i)) % 2 == 0;
    const float scale = big ? 1.0f : 0.6f;
    s->transform().SetLocalScale({scale, scale, 1});
  }
  for (std::size_t i = 0; i < clouds.size(); ++i) {
    engine::GameObject* cloud = clouds[i].get();
    auto* rect = cloud ? cloud->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) continue;
    engine::Vector2 at = rect->anchoredPosition();
    // Each cloud is faster than the one before it: 36, 50.4, then 64.8 pixels a second. The step
    // adds to the current position, so clouds carry on from where the last clip left them.
    at.x += kCloudSpeed * (1.0f + 0.4f * static_cast<float>(i)) * engine::Time::unscaledDeltaTime();
    // Subtracting the whole width keeps the overshoot: 825 becomes -815.
    if (at.x > kCloudWrap) at.x -= 2 * kCloudWrap;
    rect->SetAnchoredPosition(at);
  }
}

}  // namespace quillavo
