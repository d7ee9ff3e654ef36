// FindItem: the dungeon's result panel once the door has been dug. It reveals the furniture
// piece the run found, lets the player take it, offers the advert that pays the run's fish
// once more, and returns to the home room behind a growing curtain. The offer after a death
// goes through it too: it is the run that a watched advert pays into.
#pragma once

#include <memory>
#include <string>

#include "app/RewardedRun.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace quillavo {

class FindItem : public RewardedRun {
 public:
  // The picture of the found piece and its caption.
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> text;
  // The curtain that grows over the screen before the home scene loads.
  engine::Ref<engine::Image> fadeImg;
  // The advert-offer panel; its first child is the card that slides in.
  engine::Ref<engine::GameObject> askAd;

  // The curtain's scale once it covers the screen.
  static constexpr float kCurtainScale = 41.0f;

  // Registers the panel's press handlers under "FindItem.<name>", living as long as `owner`.
  // The panel registers them itself when it first shows; the run controller registers them
  // at once, so that the offer panel after a death can go home before this panel ever showed.
  void RegisterOperations(const std::shared_ptr<bool>& owner);

  void Awake() override;
  // Reveals the found piece.
  void OnEnable() override;

  // Takes the piece: it travels home, and the advert offer slides in.
  void GetButton();
  // Asks the advert service for a rewarded video that pays this run.
  void FishDoubleAD();
  // Returns home: the curtain grows, then "Home" loads.
  void GoToRoom() override;
  void FadeImg();

  // What the advert pays: the run controller's fish of the run, and the hero's fish counter.
  int FishThisMap() const override;
  engine::GameObject* FishIcon() const override;
  void UpdateFish() override;

  // The caption for the piece of catalogue index `number`: its Korean name for a Korean
  // start-up, else the template's name, in the words of "found.caption".
  static std::string Caption(int number);
};

}  // namespace quillavo
