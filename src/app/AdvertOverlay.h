// AdvertOverlay: the built-in rewarded advert as the player sees it. While the advert service
// plays its clip, a full-screen overlay over the game (under the alerts) shows a little clip of
// the player's cat chasing a leaping fish across a meadow and eating it at the end, the game's
// name, a countdown to the reward and a close control; closing early skips the advert. The
// overlay keeps touches off the game beneath.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/SaveManager.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace quillavo {

class AdvertOverlay : public engine::Component {
 public:
  static constexpr int kCoats = 5;
  // How long the cat chases the fish before it catches it, and the frames a second of its run
  // and its meal.
  static constexpr double kChaseSeconds = 4.0;
  static constexpr double kFramesPerSecond = 8.0;

  // Shown while the clip plays.
  engine::Ref<engine::GameObject> overlay;
  engine::Ref<engine::Text> countdown;
  engine::Ref<engine::Image> cat, fish;
  // The sparkles around the catch, shown once the cat has it.
  std::vector<engine::Ref<engine::GameObject>> sparkles;
  // Clouds that drift across the sky, wrapping round.
  std::vector<engine::Ref<engine::GameObject>> clouds;
  // The sprite names of each coat by SaveManager.catNumber ("hero_white"): its run to the right
  // is "<coat>_right_<n>", its meal "<coat>_eat_<n>", four frames each.
  std::array<std::string, kCoats> coats;
  // The cat runs from runFrom to runTo (x of the overlay's centre); the fish leaps ahead.
  float runFrom = -760, runTo = 120, fishLead = 260;
  float groundY = 0;  // the actors' resting height
  float leapHeight = 120;

  // Registers the close control's operation "Adverts.Close".
  void Awake() override;
  void Update() override;

  // The close control: a clip still playing is skipped.
  void Close();

  // "Reward in 3" in the start-up language.
  static std::string Countdown(Language language, int seconds);
  // Seconds of the clip shown so far (real time), 0 while none plays.
  double elapsed() const { return elapsed_; }

 private:
  void Begin();
  void Animate(double seconds);
  void ShowOverlay(bool shown);
  std::string coat_ = "hero_white";
  bool playing_ = false;
  double elapsed_ = 0;
};

}  // namespace quillavo
