#include "sdk/onesignal/onesignal_stand_in.h"

#include <cctype>

#include "engine/core/hand_over.h"
#include "engine/host/outputs.h"
#include "engine/host/secret.h"
#include "platform/http.h"
#include "platform/log.h"
#include "platform/popups.h"
#include "platform/pref_keys.h"
#include "platform/prefs.h"
#include "platform/sdks.h"
#include "platform/system_notifications.h"
#include "sdk/onesignal/os_values.h"
#include "sdk/onesignal/send_after.h"

namespace fg {

namespace {
constexpr SecretSource kRestKey{"push REST key", "FLICKGOAL_PUSH_REST_KEY", "push.restKeyFile",
                                "key"};

bool IsAppId(const std::string& id) {
    if (id.size() != 36) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (id[i] == '-')) return false;
        if (!dash && !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

std::string Hex(std::uint64_t v, int digits) {
    std::string s(std::size_t(digits), '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4) s[std::size_t(i)] = "0123456789abcdef"[v & 15];
    return s;
}

bool Lists(const OSDictionary& notification, const char* member, const std::string& id) {
    const OSValue* ids = FindMember(notification, member);
    const OSList* list = ids ? std::get_if<OSList>(&ids->value) : nullptr;
    if (!list || id.empty()) return false;
    for (const OSValue& entry : *list)
        if (entry.text() && *entry.text() == id) return true;
    return false;
}

bool AddressedTo(const OSDictionary& notification, const OSSubscriptionState& device) {
    return Lists(notification, "include_player_ids", device.userId) ||
           Lists(notification, "include_subscription_ids", device.subscriptionId);
}

// The service made the notification: a 2xx object whose "id" is a text that is not empty.
bool Created(const WebRequest& request, const std::optional<OSDictionary>& reply) {
    if (request.failed() || request.status() < 200 || request.status() > 299 || !reply)
        return false;
    const OSValue* id = FindMember(*reply, "id");
    return id && id->text() && !id->text()->empty();
}

// The "en" text of "contents", or the first one.
std::string Contents(const OSDictionary& notification) {
    const OSValue* contents = FindMember(notification, "contents");
    const OSDictionary* map = contents ? std::get_if<OSDictionary>(&contents->value) : nullptr;
    if (!map || map->empty()) return {};
    const OSValue* en = FindMember(*map, "en");
    const OSValue* text = en ? en : &map->front().second;
    return text->text() ? *text->text() : std::string();
}

OSDictionary FailureReply(const WebRequest& request) {
    OSDictionary reply{{"error", request.failed() ? request.error()
                                                  : "the service answered status " +
                                                        std::to_string(request.status())}};
    if (!request.failed()) {
        OSValue status;
        status.value = double(request.status());
        reply.emplace_back("status", status);
        reply.emplace_back("body", request.text());
    }
    return reply;
}
}  // namespace

OneSignalStandIn::OneSignalStandIn(SdkContext context, PushSettings settings)
    : mContext(context), mSettings(std::move(settings)) {
    SecretLookup key = ReadSecret(kRestKey, mSettings.restKeyFile);
    mRestKey = std::move(key.secret);
    if (!mRestKey && !mSettings.restKeyFile.empty()) mRestKeyFault = std::move(key.error);
}

OneSignalStandIn::~OneSignalStandIn() = default;

void OneSignalStandIn::Connect(Device device) {
    mDevice = std::make_unique<Device>(std::move(device));
    if (mDevice->live) {
        std::random_device entropy;
        mIds.seed((std::uint64_t(entropy()) << 32) ^ entropy());
    } else {
        // Apart from the game's own generator, so that the ids draw nothing from it.
        mIds.seed(mDevice->seed ^ 0x6f6e657369676e61ULL);
    }
}

void OneSignalStandIn::Raise(double delaySeconds, std::function<void()> event) {
    HandOverQueue& handOver = mContext.handOver;
    handOver.Post(handOver.time() + delaySeconds, std::move(event));
}

void OneSignalStandIn::Log(OneSignalLogLevel level, const std::string& text) const {
    if (level > mConsole || level == OneSignalLogLevel::NONE) return;
    if (level <= OneSignalLogLevel::WARN)
        mContext.log.Warning("OneSignal: " + text);
    else
        mContext.log.Info("OneSignal: " + text);
}

void OneSignalStandIn::SetLogLevel(OneSignalLogLevel console, OneSignalLogLevel /*visual*/) {
    mConsole = console;  // on-screen alerts: a desktop shows none
}

void OneSignalStandIn::StartInit(const std::string& appId) {
    if (mStarted) {
        // The game launched again in this process: it registers everything anew.
        mReceived = {};
        mOpened = {};
        mPermissionObservers.clear();
        mSubscriptionObservers.clear();
        return;
    }
    mStarted = true;
    mAppId = appId;
    if (!IsAppId(appId))
        Log(OneSignalLogLevel::WARN, "the app id '" + appId + "' is not of the form 8-4-4-4-12");
}

void OneSignalStandIn::HandleNotificationReceived(NotificationReceived handler) {
    mReceived = std::move(handler);
}

void OneSignalStandIn::HandleNotificationOpened(NotificationOpened handler) {
    mOpened = std::move(handler);
}

void OneSignalStandIn::EndInit() {
    if (!mStarted || mInitialised || !mDevice) return;
    mInitialised = true;
    Prefs& prefs = mDevice->prefs;
    std::string userId = prefs.GetString(pref::kPushUserId);
    if (userId.empty()) {
        userId = NewUuid();
        prefs.SetString(pref::kPushUserId, userId);
    }
    mState.subscriptionStatus.userId = userId;
    int permission = prefs.GetInt(pref::kPushPermission, 0);
    mState.permissionStatus.status = permission == 1   ? OSNotificationPermission::Denied
                                     : permission == 2 ? OSNotificationPermission::Authorized
                                                       : OSNotificationPermission::NotDetermined;
    if (mState.permissionStatus.status == OSNotificationPermission::Authorized) {
        OSSubscriptionState& s = mState.subscriptionStatus;
        s.pushToken = prefs.GetString(pref::kPushToken);
        s.subscribed = !s.pushToken.empty();
        if (s.subscribed) s.subscriptionId = s.userId;
    }
    Log(OneSignalLogLevel::VERBOSE, "initialised with app id " + mAppId + ", user id " + userId);
    if (mState.permissionStatus.status == OSNotificationPermission::NotDetermined) AskPermission();
}

void OneSignalStandIn::AskPermission() {
    NativePopups* popups = mDevice->sdks.popups;
    if (!popups) return;
    auto dialog = popups->CreateDialog(
        {"\"" + mDevice->productName + "\" Would Like to Send You Notifications",
         "Notifications may include alerts, sounds and icon badges.", "Allow", "Don't Allow"});
    dialog->SetListener(
        [this](MessageState answer) {
            SetPermission(answer == MessageState::YES ? OSNotificationPermission::Authorized
                                                      : OSNotificationPermission::Denied);
            if (answer != MessageState::YES) return;
            if (SystemNotifications* notifications = mDevice->sdks.notifications)
                notifications->Allowed();
        },
        LifeWatch(mLife));
}

void OneSignalStandIn::SetPermission(OSNotificationPermission permission) {
    Prefs& prefs = mDevice->prefs;
    prefs.SetInt(pref::kPushPermission, int(permission));
    OSPermissionStateChanges permissionChange{mState.permissionStatus, {permission}};
    OSSubscriptionStateChanges subscriptionChange{mState.subscriptionStatus, {}};
    mState.permissionStatus.status = permission;
    OSSubscriptionState& to = mState.subscriptionStatus;
    if (permission == OSNotificationPermission::Authorized) {
        to.pushToken = NewToken();
        prefs.SetString(pref::kPushToken, to.pushToken);
    } else {
        to.pushToken.clear();
        prefs.DeleteKey(pref::kPushToken);
    }
    to.subscribed = !to.pushToken.empty();
    to.subscriptionId = to.subscribed ? to.userId : std::string();
    subscriptionChange.to = to;
    for (auto& observer : mPermissionObservers) observer(permissionChange);
    if (subscriptionChange.from.subscribed != to.subscribed)
        for (auto& observer : mSubscriptionObservers) observer(subscriptionChange);
}

std::string OneSignalStandIn::NewUuid() {
    std::uint64_t high = mIds(), low = mIds();
    high = (high & ~0xf000ULL) | 0x4000ULL;      // version 4
    low = (low & ~(3ULL << 62)) | (2ULL << 62);  // the RFC 4122 variant
    std::string h = Hex(high, 16), l = Hex(low, 16);
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + l.substr(0, 4) +
           "-" + l.substr(4);
}

std::string OneSignalStandIn::NewToken() {
    std::string token;
    for (int i = 0; i < 4; ++i) token += Hex(mIds(), 16);
    return token;
}

void OneSignalStandIn::SetInFocusDisplaying(OSInFocusDisplayOption display) {
    mDisplay = display;
}

void OneSignalStandIn::AddPermissionObserver(
    std::function<void(const OSPermissionStateChanges&)> observer) {
    mPermissionObservers.push_back(std::move(observer));
}

void OneSignalStandIn::AddSubscriptionObserver(
    std::function<void(const OSSubscriptionStateChanges&)> observer) {
    mSubscriptionObservers.push_back(std::move(observer));
}

OSPermissionSubscriptionState OneSignalStandIn::GetPermissionSubscriptionState() const {
    return mState;
}

void OneSignalStandIn::IdsAvailable(fg::IdsAvailable callback) {
    if (!callback) return;
    Raise(0, [callback = std::move(callback), s = mState.subscriptionStatus] {
        callback(s.userId, s.pushToken);
    });
}

void OneSignalStandIn::PostNotification(const OSDictionary& notification, PostResult onSuccess,
                                        PostResult onFailure) {
    auto fail = [&](std::string why) {
        Log(OneSignalLogLevel::WARN, "the notification was not posted: " + why);
        if (onFailure) Raise(0, [onFailure, why] { onFailure({{"error", why}}); });
    };
    HttpClient* http = mDevice ? mDevice->sdks.http : nullptr;
    if (mSettings.apiUrl.empty())
        return fail("no address of the push service is configured (setting push.apiUrl)");
    if (!http) return fail("the device has no HTTP client");
    OSDictionary body = notification;
    if (!FindMember(body, "app_id")) body.insert(body.begin(), {"app_id", mAppId});
    std::string url = mSettings.apiUrl + "/notifications";
    Log(OneSignalLogLevel::VERBOSE, "posting a notification to " + url);
    JsonPost post{url, ToJsonText(body), {}};
    if (mRestKey)
        post.headers.push_back("Authorization: Bearer " + *mRestKey);
    else if (!mRestKeyFault.empty())
        Log(OneSignalLogLevel::WARN, "no REST key is sent: " + mRestKeyFault);
    auto request = http->Post(std::move(post), ReplyKind::Document);
    mPosts.push_back(
        {std::move(request), notification, std::move(onSuccess), std::move(onFailure)});
    Watch();
}

// One check a frame while a post is unanswered or a delivery is not yet due.
void OneSignalStandIn::Watch() {
    if (mWatching) return;
    mWatching = true;
    mContext.handOver.Post(mContext.handOver.time(), [this] {
        mWatching = false;
        CheckPending();
        if (!mPosts.empty() || !mScheduled.empty()) Watch();
    });
}

void OneSignalStandIn::CheckPending() {
    std::vector<PendingPost> answered;
    std::erase_if(mPosts, [&](PendingPost& p) {
        if (!p.request->IsDone()) return false;
        answered.push_back(std::move(p));
        return true;
    });
    for (PendingPost& p : answered) Answer(p);
    std::int64_t now = mDevice->unixTime();
    std::vector<OSNotificationPayload> due;
    std::erase_if(mScheduled, [&](Scheduled& s) {
        if (s.due > now) return false;
        due.push_back(std::move(s.payload));
        return true;
    });
    for (const OSNotificationPayload& payload : due) Deliver(payload);
}

void OneSignalStandIn::Answer(PendingPost& post) {
    const WebRequest& r = *post.request;
    std::optional<OSDictionary> reply = r.failed() ? std::nullopt : FromJsonText(r.text());
    if (!Created(r, reply)) {
        OSDictionary failure = reply ? *reply : FailureReply(r);
        Log(OneSignalLogLevel::WARN, "posting the notification failed: " + ToJsonText(failure));
        if (post.onFailure) Raise(0, [f = post.onFailure, failure] { f(failure); });
        return;
    }
    ScheduleIfAddressed(post.notification);
    if (post.onSuccess) Raise(0, [f = post.onSuccess, reply = *reply] { f(reply); });
}

void OneSignalStandIn::ScheduleIfAddressed(const OSDictionary& notification) {
    if (!AddressedTo(notification, mState.subscriptionStatus)) return;
    std::int64_t due = mDevice->unixTime();
    if (const OSValue* after = FindMember(notification, "send_after")) {
        std::optional<std::int64_t> at =
            after->text() ? ParseSendAfter(*after->text()) : std::nullopt;
        if (at)
            due = *at;
        else
            Log(OneSignalLogLevel::WARN, "send_after is not a date it reads; delivered at once");
    }
    OSNotificationPayload payload;
    payload.notificationID = NewUuid();
    payload.body = Contents(notification);
    mScheduled.push_back({due, std::move(payload)});
    Watch();
}

OSNotificationPayload OneSignalStandIn::Payload(const IncomingPush& push) const {
    OSNotificationPayload payload;
    payload.body = push.body;
    if (push.additionalData) {
        ReadAdditionalData read = ParseAdditionalData(*push.additionalData);
        if (read.data)
            payload.additionalData = std::move(read.data);
        else
            mContext.log.Warning("OneSignal: the notification's additional data is dropped: " +
                                 read.fault);
    }
    return payload;
}

void OneSignalStandIn::Deliver(const OSNotificationPayload& payload) {
    if (mDisplay == OSInFocusDisplayOption::Notification && mDevice) {
        std::string title = payload.title.empty() ? mDevice->productName : payload.title;
        // Opened from the system as the `push open` verb opens one: the same result.
        if (SystemNotifications* desktop = mDevice->sdks.notifications)
            desktop->show(title, payload.body, [this, payload](const std::string& action) {
                Opened({action, {mDisplay, true, payload}});
            });
        mContext.outputs.Record(mContext.handOver.time(), OutputKind::Push,
                                {{"title", title}, {"body", payload.body}});
    }
    if (mReceived) mReceived(OSNotification{mDisplay, true, payload});
}

void OneSignalStandIn::Receive(const IncomingPush& push) {
    Raise(0, [this, payload = Payload(push)] { Deliver(payload); });
}

void OneSignalStandIn::Open(const IncomingPush& push) {
    Opened({push.button, {mDisplay, true, Payload(push)}});
}

void OneSignalStandIn::Opened(const OSNotificationOpenedResult& result) {
    Raise(0, [this, result] {
        if (mOpened) mOpened(result);
    });
}

void OneSignalStandIn::SendTag(const std::string& key, const std::string& value) {
    SendTags({{key, value}});
}

void OneSignalStandIn::SendTags(const std::vector<std::pair<std::string, std::string>>& tags) {
    for (const auto& tag : tags) {
        mTags.push_back(tag);
        Log(OneSignalLogLevel::VERBOSE, "tag " + tag.first + " = " + tag.second);
    }
}

std::string OneSignalStandIn::Serialize(const OSDictionary& map) const {
    return ToJsonText(map);
}

}  // namespace fg
