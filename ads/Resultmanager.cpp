/*
 * Posts a toast with the name of an earned reward kind, reached through the static mee, which is
 * set at start and cleared on destruction.
 */
#include "ads/Resultmanager.h"

#include <string>

#include "promo/MyToast.h"

namespace fg {

Resultmanager* Resultmanager::mee = nullptr;

const TypeInfo& Resultmanager::Type() {
    static const TypeInfo type =
        TypeBuilder<Resultmanager>("Resultmanager",
                                   "Reward delivery: a toast naming the kind of a watched reward.")
            .ResetStatics(&Resultmanager::ResetStatics)
            .Build();
    return type;
}

void Resultmanager::Start() {
    mee = this;
}

void Resultmanager::OnDestroy() {
    // Cleared only if it still points here, so destroying an older instance does not unset a newer
    // one.
    if (mee == this) mee = nullptr;
}

void Resultmanager::VideoReward(RewardType_enum R_enum) {
    if (R_enum != RewardAdCall::Health_reward && R_enum != RewardAdCall::Coins_reward) return;
    if (MyToast::mee) MyToast::mee->MyShowToastMethod(std::string(RewardAdCall::Name(R_enum)));
}

}  // namespace fg
