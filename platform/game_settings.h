// The deployment settings that the game's own code reads (the settings file's keys that
// docs/settings.md marks as the game's): read by the host with the rest, owned by the launch's
// app facts and reached through App::game(). They stay the same for the whole launch.
#pragma once

#include <string>
#include <vector>

#include "platform/launch_value.h"

namespace fg {

struct GameSettings {
    // The game-data documents: https:// addresses, or file names of the shipped documents.
    // JsonReader fetches them when its scene gives no address of its own.
    std::string gameDataUrl = "game.json";
    std::string commonDataUrl = "common.json";
    std::string menuAd2Url = "com.flickgoal.second";  // the second promoted package id
    std::string giftGameName = "Penalty King";        // the install gift title's display name
    // Launch values of the game's record, replacing its built-in defaults for a deployment
    // that has no game-data document to give them (and for tests); a download still overwrites
    // them. The game applies them at each launch.
    std::vector<LaunchValue> record;
    // The cloud service: the title id PlayFabManager logs in with when its scene gives none, and
    // the account its look-up asks for (empty: the signed-in player's own account).
    std::string playFabTitleId = "F1C60";
    std::string playFabUserName;
    // The push service: the game's app id (the built-in default is ours), used when the scene's
    // OneSignalManager gives none, and how the self-test names this device: "playerIds"
    // (include_player_ids, the legacy model, needing no key) or "subscriptionIds"
    // (include_subscription_ids, the current model, which needs the REST key).
    std::string pushAppId = "4f3b2a91-6c8d-4e27-b5a0-9d1e7c3f6b28";
    std::string pushTargeting = "playerIds";
};

}  // namespace fg
