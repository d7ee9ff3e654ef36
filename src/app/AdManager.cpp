// AdManager: loading, showing and rewarding the rewarded advert.
#include "app/AdManager.h"

#include "app/SaveManager.h"
#include "app/Texts.h"
#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "platform/Services.h"

namespace quillavo {

namespace {

// Runs the rewarded advert from loading to payment through the device's advert service. OnEnable
// subscribes the two handlers, ShowRewardAD starts a ready advert, and the service then reports it
// as completed or skipped. Either report asks for the next advert, but only completion reaches
// GiveReward, which pays the run held in rewardedRun. That reference must therefore be set before
// the completion arrives. Without device services the calls that need them do nothing.
platform::Services* Device() {
  return platform::Services::Current();
}

void Alert(const std::string& title, const std::string& message) {
  if (platform::Services* services = Device()) services->alerts().Show(title, message);
}

// The counter's holder swells to the pulse and drops back to its rest at once.
void PulseCounter(engine::GameObject* icon) {
  engine::Transform* holder = icon ? icon->transform().parent() : nullptr;
  if (!holder) return;
  // The holder may be destroyed before the tween ends, so the callback holds a reference and
  // checks it instead of keeping a bare pointer.
  engine::Ref<engine::GameObject> target(&holder->gameObject());
  const float peak = AdManager::kPulseScale, rest = AdManager::kRestScale;
  engine::Tweens::Scale(*holder, {peak, peak, peak}, AdManager::kPulseSeconds)
      .OnComplete([target, rest] {
        if (engine::GameObject* o = target.get()) o->transform().SetLocalScale({rest, rest, rest});
      });
}

}  // namespace

bool AdManager::Leaving() const {
  return gameObject().destroyPending();
}

void AdManager::Awake() {
  if (platform::Services* services = Device())
    if (!services->adverts().initialised()) services->adverts().Initialise();
}

void AdManager::Start() {
  if (Leaving()) return;
  platform::Services* services = Device();
  if (services && !services->adverts().IsReady()) RequestRewardBasedVideo();
}

void AdManager::OnEnable() {
  platform::Services* services = Device();
  // The subscribed() check keeps a repeated enable from adding a second pair of handlers, which
  // would show the skipped alert twice.
  if (!services || Leaving() || subscribed()) return;
  platform::Adverts& adverts = services->adverts();
  engine::Ref<AdManager> self(this);
  subscriptions_.push_back(
      adverts.SubscribeCompleted([self](const std::string& network, const std::string& placement) {
        if (AdManager* ads = self.get()) ads->RewardedAdCompletedHandler(network, placement);
      }));
  subscriptions_.push_back(
      adverts.SubscribeSkipped([self](const std::string& network, const std::string& placement) {
        if (AdManager* ads = self.get()) ads->RewardedAdSkippedHandler(network, placement);
      }));
}

void AdManager::OnDisable() {
  if (platform::Services* services = Device())
    for (platform::Adverts::SubscriptionId id : subscriptions_) services->adverts().Unsubscribe(id);
  // Emptying the list makes subscribed() false again, so the next OnEnable can subscribe.
  subscriptions_.clear();
}

void AdManager::RequestRewardBasedVideo() {
  if (platform::Services* services = Device()) services->adverts().Load();
}

void AdManager::ShowRewardAD() {
  platform::Services* services = Device();
  if (!services) return;
  if (services->adverts().IsReady()) {
    services->adverts().Show();
    return;
  }
  // The load is asked for before the alert, so a later try may find an advert ready. This try
  // shows none.
  RequestRewardBasedVideo();
  // The alerts read the same in every language.
  Alert(Texts::Get("advert.notReadyTitle"), Texts::Get("advert.notReadyMessage"));
}

void AdManager::RewardedAdCompletedHandler(const std::string&, const std::string&) {
  // The next advert is requested first, because GiveReward ends by sending the run to its room.
  RequestRewardBasedVideo();
  GiveReward();
}

void AdManager::RewardedAdSkippedHandler(const std::string&, const std::string&) {
  // rewardedRun is left as it is, so an advert watched to its end later can still pay the same
  // run.
  Alert(Texts::Get("advert.skippedTitle"), Texts::Get("advert.skippedMessage"));
  RequestRewardBasedVideo();
}

void AdManager::GiveReward() {
  RewardedRun* run = rewardedRun.get();
  // With no run waiting, a completed advert pays nothing and moves nobody.
  if (!run) return;
  // One advert pays its run once.
  rewardedRun.Reset();
  if (SaveManager* save = SaveManager::instance.get()) {
    save->AddFish(run->FishThisMap());
    // Kept at once: a game that ends on the way home does not lose what the advert paid.
    save->Save();
  }
  // The counter is refreshed after the payment and before the run leaves, so the new total is
  // there to be read.
  PulseCounter(run->FishIcon());
  run->UpdateFish();
  run->GoToRoom();
}

}  // namespace quillavo
