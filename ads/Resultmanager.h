// Reward delivery: turns a watched rewarded video into the reward, a toast naming its kind.
#pragma once

#include "ads/RewardAdCall.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace fg {

class Resultmanager : public Component {
public:
    static const TypeInfo& Type();
    static Resultmanager* mee;  // the live instance, set when it starts; null before and after

    void Start() override;
    void OnDestroy() override;

    // Shows the toast "Health_reward" or "Coins_reward" (nothing for another value). Called by
    // the mediator's reward completion, on the thread of the network that raised the reward
    // while the main thread waits at the hand-over point; it only posts a toast.
    void VideoReward(RewardType_enum R_enum);

private:
    static void ResetStatics() { mee = nullptr; }
};

}  // namespace fg
