#include "promo/AppChecker.h"

#include <stdexcept>

#include "platform/json.h"
#include "platform/log.h"
#include "platform/packages.h"
#include "platform/pref_keys.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace fg {

std::string AppChecker::GiftGameName;

namespace {
constexpr float kFirstCheckDelay = 0.5f;  // s
constexpr float kSecondOfferDelay = 1;    // s

const OperationWithArgument<AppChecker, std::string> kCrossCheck{
    "crossCheckExternal", &AppChecker::crossCheckExternal, "offer"};
const OperationWithArgument<AppChecker, std::string> kCheckLater{
    "CheckAppinstalledExternal", &AppChecker::CheckAppinstalledExternal, "offer"};

std::vector<std::string> SplitAtUnderscores(const std::string& value) {
    std::vector<std::string> parts(1);
    for (char c : value) {
        if (c == '_')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

}  // namespace

const TypeInfo& AppChecker::Type() {
    static const TypeInfo type =
        TypeBuilder<AppChecker>("AppChecker",
                                "The install gift: invites the player to install the gift "
                                "title, handles install offers, answers install queries.")
            .Operation(kCrossCheck)
            .Operation(kCheckLater)
            .ResetStatics(&AppChecker::ResetStatics)
            .Build();
    return type;
}

void AppChecker::ResetStatics() {
    mee = nullptr;
    GiftGameName.clear();
}

void AppChecker::Awake() {
    mee = this;
    Prefs& prefs = world().prefs();
    if (prefs.GetString(pref::kGiftGameExternal) == "yes")
        prefs.SetString(pref::kGiftInstall, "nottried");
    ClaimGift(false);
}

void AppChecker::OnDestroy() {
    if (mee == this) mee = nullptr;
}

void AppChecker::ShowDialog(const DialogRequest& request, bool listen) {
    NativePopups* popups = world().sdks().popups;
    if (!popups) return;  // not on Android: no dialogs
    auto dialog = popups->CreateDialog(request);
    if (listen) dialog->SetListener([this](MessageState result) { OnDialogClose(result); }, life());
}

void AppChecker::ClaimGift(bool /*NeedDialog*/) {
    ShowDialog({"Claim Gift", "Install the app " + GiftGameName + " and get reward 1000 Gems"},
               true);
}

void AppChecker::OnDialogClose(MessageState result) {
    if (result == MessageState::NO) world().log().Info("No button pressed");
    if (result == MessageState::YES) world().log().Info("Yes button pressed");
}

void AppChecker::crossCheckExternal(const std::string& PackageIDD) {
    bb = SplitAtUnderscores(PackageIDD);
    world().prefs().SetString(pref::kGiftPackage, bb[0]);
    StartRoutine(ExternalCheckAppinstalled(-1));
}

void AppChecker::CheckAppinstalledExternal(const std::string& PackageIDD) {
    StartRoutine(CheckAppinstalledExternalTask(PackageIDD));
}

Routine AppChecker::CheckAppinstalledExternalTask(std::string PackageIDD) {
    co_await WaitSeconds{kSecondOfferDelay};
    Prefs& prefs = world().prefs();
    prefs.SetString(pref::kGiftPackageExternal, PackageIDD);
    bb = SplitAtUnderscores(PackageIDD);
    prefs.SetString(pref::kGiftPackage, bb[0]);
    int gems = 0;
    if (bb.size() < 2 || !ParseInt32(bb[1], gems)) co_return;
    StartRoutine(ExternalCheckAppinstalled(gems));
}

Routine AppChecker::ExternalCheckAppinstalled(int coinns) {
    co_await WaitSeconds{kFirstCheckDelay};
    Prefs& prefs = world().prefs();
    bool installed = IsAppInstalled(prefs.GetString(pref::kGiftPackage));
    if (coinns <= 0 && !installed) {
        prefs.SetString(pref::kGiftInstallExternal, "nottried");
        if (bb.size() < 3) co_return;  // the message needs the name: no dialog
        ShowDialog(
            {"Claim the offer", "Install the app " + bb[2] + " and get reward " + bb[1] + " Gems"},
            false);
        co_return;
    }
    prefs.SetString(pref::kGiftInstallExternal, coinns <= 0 || installed ? "done" : "notdone");
}

bool AppChecker::IsAppInstalled(const std::string& bundleID) {
    Log& log = world().log();
    PackageQuery* packages = world().sdks().packages;
    log.Info(" ********LaunchOtherApp ");
    try {
        if (!packages) throw std::runtime_error("this device has no package manager");
        if (!IsWellFormedPackageId(bundleID))
            throw std::runtime_error("not a package id: \"" + bundleID + "\"");
        return packages->HasLaunchIntent(bundleID);
    } catch (const std::runtime_error& e) {
        log.Info(std::string("exception") + e.what());
        return false;
    }
}

}  // namespace fg
