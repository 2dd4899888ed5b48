// The cloud service's component: logs the player in when it starts and offers the title data
// as a second source of the configuration record, plus the player-data and account operations,
// which only log what they get. Each result reaches its handler on the main thread, in a later
// frame than its call. Every title-data result applies its keys at the moment it arrives, so
// of it and the game-data download, whichever writes a field last wins. A failed login is
// logged once, with its cause, at the level of platform/outside_failure.h; it is not retried.
//
// Faults of a title-data value, each logged as one warning and passed over, the keys after it
// still applied: a "NeedRate" or "showexternalad" value without "_" sets only its first part; a
// number that does not parse leaves its field; a "showexternalad" flag of "yes" without an
// "externalimage" key leaves MenuAdImage and fetches no picture.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/playfab.h"
#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace fg {

class PlayFabManager : public Component {
public:
    static const TypeInfo& Type();
    static std::string PlayFabUserID;  // the player's id, set by a successful login
    static bool IsNetAvailable;        // a login succeeded in this run
    // The title id the login is for; empty: the deployment's (GameSettings). The player-data
    // read names the signed-in player (by the login's PlayFabUserID), not this id.
    std::string mPlayFabId;

    void Start() override { callPlayFab(); }

    // The login with the custom id "a" + the device's unique identifier, creating the account.
    void callPlayFab();
    void ClientGetTitleData();
    void SetUserData();
    void GetUserData();
    void GetingPlayFabIdForUser();

    // The handlers, main thread.
    void OnLoginSuccess(const LoginResult& result);
    void OnLoginFailure(const PlayFabError& error);
    void OnTitleData(const GetTitleDataResult& result);
    void OnTitleDataError(const PlayFabError& error);

private:
    static void ResetStatics();
    // The keys of config/RecordTable.h's title-data column, then the promoted picture's fetch.
    void ApplyTitleData(const std::map<std::string, std::string>& data);
    void RequestPicture();
};

}  // namespace fg
