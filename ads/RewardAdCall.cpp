/*
 * Connects a reward button to the mediator: each operation passes the button's m_enum to a
 * different starting point of the rewarded-video chain, through ZuData::mee. Name and ReadKind
 * translate between the enum and its text, so operations called by name can take a kind as
 * argument.
 */
#include "ads/RewardAdCall.h"

#include "ads/ZuData.h"

namespace fg {

namespace {
const Operation<RewardAdCall> kCallAdReward{"CallAd_reward", &RewardAdCall::CallAd_reward};
const Operation<RewardAdCall> kCallAdRewardAdmob{"CallAd_reward_admob",
                                                 &RewardAdCall::CallAd_reward_admob};
const Operation<RewardAdCall> kCallAdRewardUnity{"CallAd_reward_unity",
                                                 &RewardAdCall::CallAd_reward_unity};
}  // namespace

std::string_view RewardAdCall::Name(RewardType_enum kind) {
    switch (kind) {
        case Coins_reward:
            return "Coins_reward";
        case Health_reward:
            return "Health_reward";
    }
    // Reached only for a value outside the enum's named kinds.
    return "";
}

// Compares with Name, so the two can't drift apart. The match is exact: "coins_reward" returns
// false and leaves kind unchanged.
bool RewardAdCall::ReadKind(std::string_view name, RewardType_enum& kind) {
    for (RewardType_enum k : {Coins_reward, Health_reward}) {
        if (Name(k) == name) {
            kind = k;
            return true;
        }
    }
    return false;
}

const TypeInfo& RewardAdCall::Type() {
    static const TypeInfo type =
        TypeBuilder<RewardAdCall>("RewardAdCall",
                                  "A reward button: asks for a rewarded video of its reward kind.")
            .EnumField("m_enum", &RewardAdCall::m_enum, {"Coins_reward", "Health_reward"},
                       "the reward kind this button asks for")
            .Operation(kCallAdReward)
            .Operation(kCallAdRewardAdmob)
            .Operation(kCallAdRewardUnity)
            .Build();
    return type;
}

// Without a live ZuData the press does nothing.
void RewardAdCall::CallAd_reward() {
    if (ZuData::mee) ZuData::mee->ShowIronSourceRewardVideo(m_enum);
}

void RewardAdCall::CallAd_reward_admob() {
    if (ZuData::mee) ZuData::mee->Show_Admob_reward(m_enum);
}

void RewardAdCall::CallAd_reward_unity() {
    if (ZuData::mee) ZuData::mee->Show_unity_reward(m_enum);
}

}  // namespace fg
