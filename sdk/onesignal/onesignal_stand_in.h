// OneSignal's client SDK on a desktop. What a phone's SDK gets from the service and the system
// it makes here:
//   - the device's user id: a random UUID (version 4 form) made once per install and kept in
//     the preference store ("OneSignalUserId"). A live run draws it from std::random_device; a
//     headless run from the run's seed, so that `flickgoal sim` repeats byte for byte.
//   - the permission: on the first run (none stored) EndInit asks through the dialog bridge
//     (platform/popups.h); the answer is stored ("OneSignalPermission": 1 denied, 2
//     authorized) and never asked again. No dialog bridge: it stays NotDetermined.
//   - the push token: made with the permission (authorized), kept ("OneSignalPushToken");
//     subscribed = authorized with a token.
//   - the subscription id: the push subscription's, made with the token; this device's user id
//     (a device known by its player id keeps it as its subscription's id).
//   - posting: a real HTTP POST of the notification object, with the app id added as the
//     service requires ("app_id"), to the setting push.apiUrl + "/notifications", with the
//     header "Authorization: Bearer KEY" when the deployment has a REST key
//     (engine/host/secret.h; never logged). A 2xx reply that is a JSON object with a non-empty
//     "id" is a success, whatever "errors" holds beside it; anything else a failure, answered
//     with the reply's object, or {"error": what failed, "status": N, "body": text}. A created
//     notification whose include_player_ids or include_subscription_ids names this device is
//     delivered here when its send_after (ParseSendAfter) is due by the wall clock
//     (App::UnixTime), at once without one.
//   - a delivered or received notification: the received handler runs, and when foreground
//     display is Notification it shows through the desktop's notification service (when there
//     is one) and is recorded as output "push" with title (the product name when it has none)
//     and body.
// Events reach the main thread through the frame's hand-over queue, at the frame their delay
// gives, in the order they were raised; handlers, observers and callbacks run on the main
// thread. The transfers of posts run on the HTTP client's workers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/host/settings.h"
#include "platform/onesignal.h"
#include "sdk/common/ad_network_stand_in.h"

namespace fg {

class Prefs;
class WebRequest;
struct Sdks;

// A notification from outside (a script, the window): its body, its additional data as JSON
// text (as it arrives: any text), and the action button pressed, if any.
struct IncomingPush {
    std::string body;
    std::optional<std::string> additionalData;
    std::string button;
};

class OneSignalStandIn final : public OneSignal {
public:
    // What the SDK reaches on the device, once the session has it all; they outlive the SDK.
    struct Device {
        Prefs& prefs;
        const Sdks& sdks;                        // the dialog bridge, HTTP, desktop notifications
        std::function<std::int64_t()> unixTime;  // the wall clock
        std::string productName;
        std::uint64_t seed = 1;  // a headless run's ids come from it
        bool live = false;       // ids from std::random_device
    };

    OneSignalStandIn(SdkContext context, PushSettings settings);
    ~OneSignalStandIn() override;

    // Main thread, before the game starts the SDK.
    void Connect(Device device);

    void SetLogLevel(OneSignalLogLevel console, OneSignalLogLevel visual) override;
    void StartInit(const std::string& appId) override;
    void HandleNotificationReceived(NotificationReceived handler) override;
    void HandleNotificationOpened(NotificationOpened handler) override;
    void EndInit() override;
    void SetInFocusDisplaying(OSInFocusDisplayOption display) override;
    void AddPermissionObserver(std::function<void(const OSPermissionStateChanges&)>) override;
    void AddSubscriptionObserver(std::function<void(const OSSubscriptionStateChanges&)>) override;
    OSPermissionSubscriptionState GetPermissionSubscriptionState() const override;
    void IdsAvailable(fg::IdsAvailable callback) override;
    void PostNotification(const OSDictionary& notification, PostResult onSuccess,
                          PostResult onFailure) override;
    void SendTag(const std::string& key, const std::string& value) override;
    void SendTags(const std::vector<std::pair<std::string, std::string>>& tags) override;
    std::string Serialize(const OSDictionary& map) const override;

    // Host controls, main thread: a notification arrives while the game runs, or the player
    // opens one (taps it or its button). Additional data that cannot be read is dropped with a
    // warning; the notification still arrives.
    void Receive(const IncomingPush& push);
    void Open(const IncomingPush& push);
    // Tags sent so far, in order.
    const std::vector<std::pair<std::string, std::string>>& tags() const { return mTags; }

private:
    struct PendingPost {
        std::shared_ptr<const WebRequest> request;
        OSDictionary notification;
        PostResult onSuccess, onFailure;
    };
    struct Scheduled {
        std::int64_t due;
        OSNotificationPayload payload;
    };

    // Runs `event` on the main thread at the first hand-over at or after now + delay, after
    // the SDK's thread has produced it.
    void Raise(double delaySeconds, std::function<void()> event);
    void Log(OneSignalLogLevel level, const std::string& text) const;
    OSNotificationPayload Payload(const IncomingPush& push) const;
    void Deliver(const OSNotificationPayload& payload);
    // The game's opened handler runs with `result`, as the SDK's own thread raises it.
    void Opened(const OSNotificationOpenedResult& result);
    void AskPermission();
    void SetPermission(OSNotificationPermission permission);
    std::string NewUuid();
    std::string NewToken();
    void Watch();
    void CheckPending();
    void Answer(PendingPost& post);
    void ScheduleIfAddressed(const OSDictionary& notification);

    SdkContext mContext;
    PushSettings mSettings;
    std::optional<std::string> mRestKey;  // a secret: only ever in the Authorization header
    std::string mRestKeyFault;            // why a key file named in the settings was refused
    std::unique_ptr<Device> mDevice;
    std::mt19937_64 mIds;
    OneSignalLogLevel mConsole = OneSignalLogLevel::WARN;
    std::string mAppId;
    bool mStarted = false, mInitialised = false;
    OSInFocusDisplayOption mDisplay = OSInFocusDisplayOption::InAppAlert;
    NotificationReceived mReceived;
    NotificationOpened mOpened;
    std::vector<std::function<void(const OSPermissionStateChanges&)>> mPermissionObservers;
    std::vector<std::function<void(const OSSubscriptionStateChanges&)>> mSubscriptionObservers;
    OSPermissionSubscriptionState mState;
    std::vector<std::pair<std::string, std::string>> mTags;
    std::vector<PendingPost> mPosts;
    std::vector<Scheduled> mScheduled;
    bool mWatching = false;  // a check of posts and deliveries is queued for the next frame
    std::shared_ptr<const char> mLife = std::make_shared<const char>('\0');  // for listeners
};

}  // namespace fg
