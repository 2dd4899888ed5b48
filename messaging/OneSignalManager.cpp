#include "messaging/OneSignalManager.h"

#include "messaging/InstallGift.h"
#include "messaging/LongDateTime.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/world.h"

namespace fg {

OneSignalManager* OneSignalManager::mee = nullptr;
std::string OneSignalManager::extraMessage;

namespace {
constexpr std::int64_t kTestDelaySeconds = 30;
constexpr int kPanelFontSize = 30;  // px
constexpr GuiRect kMenuBox{10, 10, 390, 340};
constexpr GuiRect kSendTagsButton{60, 80, 300, 60};
constexpr GuiRect kGetIdsButton{60, 170, 300, 60};
constexpr GuiRect kTestButton{60, 260, 300, 60};
constexpr float kStatusTop = 390, kStatusMargin = 10;  // px

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

// A member's text; null when absent. A value of another type counts as absent, with a warning.
const std::string* TextMember(World& world, const OSDictionary& data, const char* key) {
    const OSValue* value = FindMember(data, key);
    if (!value) return nullptr;
    if (!value->text())
        world.log().Warning(std::string("[HandleNotificationOpened] additional data \"") + key +
                            "\" is not text; ignored");
    return value->text();
}

const Operation<OneSignalManager> kManualNotification{"manualNotification",
                                                      &OneSignalManager::manualNotification};

OneSignal* Sdk(World& world) {
    return world.sdks().oneSignal;
}

// The targeting member that names this device, as the deployment chooses: its player id
// (include_player_ids, the legacy model) or its push subscription's id (include_subscription_ids,
// the current model; the service then needs the REST key).
std::pair<std::string, OSValue> ThisDevice(const OneSignal& sdk, const std::string& userId,
                                           const GameSettings& deployment) {
    if (deployment.pushTargeting != "subscriptionIds")
        return {"include_player_ids", OSList{userId}};
    std::string subscription =
        sdk.GetPermissionSubscriptionState().subscriptionStatus.subscriptionId;
    return {"include_subscription_ids", OSList{subscription}};
}
}  // namespace

const TypeInfo& OneSignalManager::Type() {
    static const TypeInfo type =
        TypeBuilder<OneSignalManager>(
            "OneSignalManager",
            "Push notifications: starts the push SDK, handles received and opened "
            "notifications (install offers go to the install gift), the self-test and the "
            "debug panel (F3 in the window).")
            .Field("M_ID", &OneSignalManager::M_ID,
                   "the push app id (8-4-4-4-12 hexadecimal digits); empty: the deployment's "
                   "(setting push.appId)")
            .Operation(kManualNotification)
            .ResetStatics(&OneSignalManager::ResetStatics)
            .Build();
    return type;
}

void OneSignalManager::ResetStatics() {
    mee = nullptr;
    extraMessage.clear();
}

void OneSignalManager::OnDestroy() {
    if (mee == this) mee = nullptr;
}

void OneSignalManager::Start() {
    mee = this;
    extraMessage.clear();
    OneSignal* sdk = Sdk(world());
    if (!sdk) return;
    World& w = world();
    sdk->SetLogLevel(OneSignalLogLevel::VERBOSE, OneSignalLogLevel::NONE);
    sdk->StartInit(M_ID.empty() ? w.app().game().pushAppId : M_ID);
    sdk->HandleNotificationReceived(
        [&w](const OSNotification& n) { HandleNotificationReceived(w, n); });
    sdk->HandleNotificationOpened(
        [&w](const OSNotificationOpenedResult& r) { HandleNotificationOpened(w, r); });
    sdk->EndInit();
    sdk->SetInFocusDisplaying(OSInFocusDisplayOption::Notification);
    sdk->AddPermissionObserver(
        [&w](const OSPermissionStateChanges& c) { OneSignal_permissionObserver(w, c); });
    sdk->AddSubscriptionObserver(
        [&w](const OSSubscriptionStateChanges& c) { OneSignal_subscriptionObserver(w, c); });
    OSPermissionSubscriptionState pushState = sdk->GetPermissionSubscriptionState();
    Log& log = w.log();
    log.Info(std::string("pushState.subscriptionStatus.subscribed : ") +
             TrueFalse(pushState.subscriptionStatus.subscribed));
    log.Info("pushState.subscriptionStatus.userId : " + pushState.subscriptionStatus.userId);
}

void OneSignalManager::OneSignal_subscriptionObserver(World& world,
                                                      const OSSubscriptionStateChanges& changes) {
    Log& log = world.log();
    log.Info("stateChanges: " + changes.ToString());
    log.Info("stateChanges.to.userId: " + changes.to.userId);
    log.Info(std::string("stateChanges.to.subscribed: ") + TrueFalse(changes.to.subscribed));
}

void OneSignalManager::OneSignal_permissionObserver(World& world,
                                                    const OSPermissionStateChanges& changes) {
    Log& log = world.log();
    log.Info(std::string("stateChanges.from.status: ") + PermissionName(changes.from.status));
    log.Info(std::string("stateChanges.to.status: ") + PermissionName(changes.to.status));
}

void OneSignalManager::HandleNotificationReceived(World& world,
                                                  const OSNotification& notification) {
    const OSNotificationPayload& payload = notification.payload;
    Log& log = world.log();
    log.Info("[HandleNotificationReceived] " + payload.body);
    log.Info(std::string("displayType: ") + DisplayTypeName(notification.displayType));
    extraMessage = "Notification received with text: " + payload.body;
    OneSignal* sdk = Sdk(world);
    if (payload.additionalData && sdk)
        log.Info("[HandleNotificationReceived] message " + payload.body +
                 ", additionalData: " + sdk->Serialize(*payload.additionalData));
    else
        log.Info("[HandleNotificationReceived] Additional Data == null");
}

void OneSignalManager::HandleNotificationOpened(World& world,
                                                const OSNotificationOpenedResult& result) {
    const std::string& actionID = result.actionID;
    const OSNotificationPayload& payload = result.notification.payload;
    world.log().Info("[HandleNotificationOpened] " + payload.body);
    extraMessage = "Notification opened with text: " + payload.body;
    if (payload.additionalData) {
        const OSDictionary& data = *payload.additionalData;
        if (const std::string* coins = TextMember(world, data, "arjcoins")) extraMessage = *coins;
        if (const std::string* offer = TextMember(world, data, "arjdownload")) {
            extraMessage = *offer;
            if (InstallGift* gift = InstallGift::mee) {
                gift->crossCheckExternal(*offer);
                gift->CheckAppinstalledExternal(*offer);
            }
        }
    }
    if (!actionID.empty()) extraMessage = "Pressed ButtonId: " + actionID;
}

void OneSignalManager::manualNotification() {
    extraMessage =
        "Waiting to get a OneSignal userId. Uncomment OneSignal.SetLogLevel in the Start "
        "method if it hangs here to debug the issue.";
    OneSignal* sdk = Sdk(world());
    if (!sdk) return;
    App& app = world().app();
    sdk->IdsAvailable([sdk, &app](const std::string& userId, const std::string& pushToken) {
        if (pushToken.empty()) {
            extraMessage = "ERROR: Device is not registered.";
            return;
        }
        OSDictionary notification{
            {"contents", OSDictionary{{"en", "Test Message"}}},
            ThisDevice(*sdk, userId, app.game()),
            {"send_after", UniversalLongDateTimeWithZone(app.UnixTime() + kTestDelaySeconds)}};
        extraMessage = "Posting test notification now.";
        sdk->PostNotification(
            notification,
            [sdk](const OSDictionary& response) {
                extraMessage =
                    "Notification posted successful! Delayed by about 30 secounds to give you "
                    "time to press the home button to see a notification vs an in-app alert.\n" +
                    sdk->Serialize(response);
            },
            [sdk](const OSDictionary& response) {
                extraMessage = "Notification failed to post:\n" + sdk->Serialize(response);
            });
    });
}

void OneSignalManager::GetIds() {
    OneSignal* sdk = Sdk(world());
    if (!sdk) return;
    sdk->IdsAvailable([](const std::string& userId, const std::string& pushToken) {
        extraMessage = "UserID:\n" + userId + "\n\nPushToken:\n" + pushToken;
    });
}

void OneSignalManager::SendTags() {
    OneSignal* sdk = Sdk(world());
    if (!sdk) return;
    sdk->SendTag("UnityTestKey", "TestValue");
    sdk->SendTags({{"UnityTestKey2", "value2"}, {"UnityTestKey3", "value3"}});
}

void OneSignalManager::OnGUIA(ImmediateGui& gui) {
    GuiStyle style;
    style.fontSize = kPanelFontSize;
    gui.Box(kMenuBox, "Test Menu", style);
    if (gui.Button(kSendTagsButton, "SendTags", style)) SendTags();
    if (gui.Button(kGetIdsButton, "GetIds", style)) GetIds();
    if (gui.Button(kTestButton, "TestNotification", style)) manualNotification();
    if (extraMessage.empty()) return;
    GuiStyle status = style;
    status.wordWrap = true;
    status.alignment = GuiStyle::Alignment::UpperLeft;
    gui.Box({kStatusMargin, kStatusTop, gui.screenWidth() - 2 * kStatusMargin,
             gui.screenHeight() - kStatusTop - kStatusMargin},
            extraMessage, status);
}

}  // namespace fg
