#include "config/PlayFabManager.h"

#include "config/LoadImageData.h"
#include "config/RecordTable.h"
#include "config/ZuData.h"
#include "platform/app.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/outside_failure.h"
#include "platform/sdks.h"
#include "platform/world.h"

namespace fg {

std::string PlayFabManager::PlayFabUserID;
bool PlayFabManager::IsNetAvailable = false;

namespace {
const Operation<PlayFabManager> kClientGetTitleData{"ClientGetTitleData",
                                                    &PlayFabManager::ClientGetTitleData};
const Operation<PlayFabManager> kSetUserData{"SetUserData", &PlayFabManager::SetUserData};
const Operation<PlayFabManager> kGetUserData{"GetUserData", &PlayFabManager::GetUserData};
const Operation<PlayFabManager> kGetingPlayFabIdForUser{"GetingPlayFabIdForUser",
                                                        &PlayFabManager::GetingPlayFabIdForUser};

// Waits for `call` from the next frame on, then hands it to one of its handlers.
template <class Result, class OnResult, class OnError>
Routine Await(PlayFabCallPtr<Result> call, OnResult onResult, OnError onError) {
    co_await NextFrame{};
    co_await WaitFor{*call};
    if (call->succeeded())
        onResult(call->result());
    else
        onError(call->error());
}

// A failed call's two lines: the game's own text, then the error report.
void LogFailedCall(Log& log, FailureCost cost, const char* line, const PlayFabError& error) {
    LogOutsideFailure(log, cost, line);
    LogOutsideFailure(log, cost, error.GenerateErrorReport());
}

PlayFabError NoClient() {
    PlayFabError e;
    e.error = "NoClient";
    e.errorMessage = "this device has no cloud client";
    return e;
}

}  // namespace

const TypeInfo& PlayFabManager::Type() {
    static const TypeInfo type =
        TypeBuilder<PlayFabManager>("PlayFabManager",
                                    "The cloud service: the player's login at start, the title "
                                    "data into the configuration, player data and accounts.")
            .Field("mPlayFabId", &PlayFabManager::mPlayFabId,
                   "the title id the login is for; empty: the deployment's (setting "
                   "playfab.titleId)")
            .Operation(kClientGetTitleData)
            .Operation(kSetUserData)
            .Operation(kGetUserData)
            .Operation(kGetingPlayFabIdForUser)
            .ResetStatics(&PlayFabManager::ResetStatics)
            .Build();
    return type;
}

void PlayFabManager::ResetStatics() {
    PlayFabUserID.clear();
    IsNetAvailable = false;
}

void PlayFabManager::callPlayFab() {
    PlayFab* playfab = world().sdks().playfab;
    if (!playfab) return;  // a failed login is silent
    playfab->SetTitleId(mPlayFabId.empty() ? world().app().game().playFabTitleId : mPlayFabId);
    auto call = playfab->LoginWithCustomID(
        {.customId = "a" + world().app().deviceUniqueIdentifier(), .createAccount = true});
    StartRoutine(Await(
        call, [this](const LoginResult& r) { OnLoginSuccess(r); },
        [this](const PlayFabError& e) { OnLoginFailure(e); }));
}

void PlayFabManager::OnLoginSuccess(const LoginResult& result) {
    IsNetAvailable = true;
    PlayFabUserID = result.playFabId;
}

// The game plays on without the cloud; saying why is ours. A deployment without the service's
// address stays offline by choice: nothing outside failed.
void PlayFabManager::OnLoginFailure(const PlayFabError& error) {
    if (error.error == kPlayFabOffline) return;
    LogOutsideFailure(world().log(), FailureCost::GoesOn,
                      "PlayFabManager: the login failed: " + error.GenerateErrorReport());
}

void PlayFabManager::ClientGetTitleData() {
    PlayFab* playfab = world().sdks().playfab;
    if (!playfab) return OnTitleDataError(NoClient());
    StartRoutine(Await(
        playfab->GetTitleData({}), [this](const GetTitleDataResult& r) { OnTitleData(r); },
        [this](const PlayFabError& e) { OnTitleDataError(e); }));
}

void PlayFabManager::OnTitleData(const GetTitleDataResult& result) {
    if (result.data) ApplyTitleData(*result.data);
    world().log().Info(ZuData::MenuAdUrl + " got data: " + ZuData::needExternalAd +
                       " :: " + ZuData::MenuAdUrl);
    if (ZuData::mee)
        ZuData::mee->StartIntilizeAds();
    else
        world().log().Warning("PlayFabManager: no ZuData is live: the ads are not started");
}

void PlayFabManager::OnTitleDataError(const PlayFabError& error) {
    LogFailedCall(world().log(), FailureCost::GoesOn, "Got error getting titleData:", error);
}

void PlayFabManager::ApplyTitleData(const std::map<std::string, std::string>& data) {
    if (fg::ApplyTitleData(data, world().log())) RequestPicture();
}

void PlayFabManager::SetUserData() {
    Log& log = world().log();
    auto failed = [&log](const PlayFabError& e) {
        LogFailedCall(log, FailureCost::PlayerLoses,
                      "Got error setting user data Ancestor to Arthur", e);
    };
    PlayFab* playfab = world().sdks().playfab;
    if (!playfab) return failed(NoClient());
    UpdateUserDataRequest request{{{"Ancestor", "Arthur"}, {"Successor", "Fred"}},
                                  UserDataPermission::Public};
    StartRoutine(Await(
        playfab->UpdateUserData(request),
        [&log](const UpdateUserDataResult&) { log.Info("Successfully updated user data "); },
        failed));
}

void PlayFabManager::GetUserData() {
    Log& log = world().log();
    auto failed = [&log](const PlayFabError& e) {
        LogFailedCall(log, FailureCost::GoesOn, "Got error retrieving user data:", e);
    };
    PlayFab* playfab = world().sdks().playfab;
    if (!playfab) return failed(NoClient());
    auto got = [&log](const GetUserDataResult& r) {
        log.Info("Got user data:");
        const UserDataRecord* ancestor = nullptr;
        if (r.data)
            if (auto it = r.data->find("Ancestor"); it != r.data->end()) ancestor = &it->second;
        log.Info(ancestor ? "Ancestor: " + ancestor->value : std::string("No Ancestor"));
    };
    // The signed-in player, by the id the login gave (none named: the service takes the
    // signed-in player too); never the title id.
    std::optional<std::string> player;
    if (!PlayFabUserID.empty()) player = PlayFabUserID;
    StartRoutine(Await(playfab->GetUserData({player, std::nullopt}), got, failed));
}

void PlayFabManager::GetingPlayFabIdForUser() {
    Log& log = world().log();
    auto failed = [&log](const PlayFabError&) {
        LogOutsideFailure(log, FailureCost::GoesOn, "id A");
    };
    PlayFab* playfab = world().sdks().playfab;
    if (!playfab) return failed(NoClient());
    // No user name set: the signed-in player's account (a custom-id account has no user name).
    std::optional<std::string> username;
    if (const std::string& name = world().app().game().playFabUserName; !name.empty())
        username = name;
    StartRoutine(Await(
        playfab->GetAccountInfo({username}),
        [&log](const GetAccountInfoResult& r) { log.Info("id " + r.playFabId); }, failed));
}

void PlayFabManager::RequestPicture() {
    if (LoadImageData::mee)
        LoadImageData::mee->LoadImageNow(ZuData::MenuAdImage, ZuData::MenuAd_Image);
    else
        world().log().Warning("PlayFabManager: no LoadImageData is live: no picture is fetched");
}

}  // namespace fg
