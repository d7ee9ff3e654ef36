// AdManager: keeps one rewarded advert loaded, shows it when the run's offer asks, pays the
// run's fish once more when it was watched to the end, and tells the player when it was skipped
// or is not ready yet. Lives beside the save service on the long-lived start-up object and is
// reached as SaveManager.adManager.
#pragma once

#include <string>
#include <vector>

#include "app/RewardedRun.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "platform/Adverts.h"

namespace quillavo {

class AdManager : public engine::Component {
 public:
  // The fish counter's pulse when the reward comes in.
  static constexpr float kPulseScale = 0.4f;
  static constexpr float kPulseSeconds = 0.15f;
  static constexpr float kRestScale = 0.25f;

  // The run that asked for the advert; the reward goes to it. Empty once that run is gone.
  engine::Ref<RewardedRun> rewardedRun;

  // Initialises the advertising service if it is not yet.
  void Awake() override;
  // Once, since the object lives on: asks for an advert when none is ready.
  void Start() override;
  // The two handlers listen to the service only while this is enabled.
  void OnEnable() override;
  void OnDisable() override;

  void RequestRewardBasedVideo();
  // Shows the ready advert, or asks for one and explains that it is not ready.
  void ShowRewardAD();
  void RewardedAdCompletedHandler(const std::string& network, const std::string& placement);
  void RewardedAdSkippedHandler(const std::string& network, const std::string& placement);
  // Pays the run's fish once more, pulses the counter, shows the total and goes home.
  void GiveReward();

  bool subscribed() const { return !subscriptions_.empty(); }

 private:
  // A copy on the first scene's second service object goes at the end of its first frame and
  // does nothing meanwhile.
  bool Leaving() const;
  std::vector<platform::Adverts::SubscriptionId> subscriptions_;
};

}  // namespace quillavo
