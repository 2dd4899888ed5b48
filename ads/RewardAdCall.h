// A reward button: asks the mediator for a rewarded video of its reward kind.
#pragma once

#include <string_view>

#include "platform/registry.h"
#include "platform/scene.h"

namespace fg {

class RewardAdCall : public Component {
public:
    // The reward a rewarded video is watched for. The names are shown to the player.
    enum RewardType_enum : int { Coins_reward = 0, Health_reward = 1 };
    // "Coins_reward", "Health_reward"; the empty text for any other value.
    static std::string_view Name(RewardType_enum kind);
    // A kind read from its name, for operations that take one as their argument.
    static bool ReadKind(std::string_view name, RewardType_enum& kind);
    static constexpr const char* kKindParameter = "a reward kind (Coins_reward, Health_reward)";

    static const TypeInfo& Type();

    RewardType_enum m_enum = Coins_reward;  // the kind this button asks for

    // Button actions, on the main thread. Network order: ironSource, AdMob, Unity Ads.
    void CallAd_reward();
    // AdMob, then Unity Ads.
    void CallAd_reward_admob();
    // Unity Ads only.
    void CallAd_reward_unity();
};

using RewardType_enum = RewardAdCall::RewardType_enum;

}  // namespace fg
