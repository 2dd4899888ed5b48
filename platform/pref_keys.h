// The preference keys as one table: each key with its type, the code that owns it and what
// writes it. Every reader and writer names its key from here (a key converts to its text), and
// docs/prefs.md is made from kPrefKeys. The texts are the stored names: players' preference
// files hold them, so they stay as they are, spelling included.
#pragma once

#include <string_view>

namespace fg {

enum class PrefType { Text, Integer };

struct PrefKey {
    std::string_view key;
    PrefType type;
    std::string_view owner;      // the code that owns the key
    std::string_view writtenBy;  // when and with what it is written
    constexpr operator std::string_view() const { return key; }
};

namespace pref {
inline constexpr PrefKey kDeviceId{
    "deviceUniqueIdentifier", PrefType::Text, "engine/host/app_facts",
    "32 hex digits, made the first time the device's identifier is asked for (none set)"};
inline constexpr PrefKey kFirstInstall{
    "Mfrstinstall", PrefType::Text, "ads/ZuData_launch",
    "\"done\" after the launch's documents, when the game is not on sale or its external "
    "welcome is on"};
inline constexpr PrefKey kAdsBought{
    "adsbuyed", PrefType::Text, "ads/ZuData_launch",
    "at the first launch after the documents: \"yes\" when the game is not on sale, else \"no\"; "
    "only \"no\" lets interstitials and banners show"};
inline constexpr PrefKey kRated{
    "rated", PrefType::Text, "promo/RateManager",
    "\"false\" at the first launch (with adsbuyed), \"true\" once the player rates with enough "
    "stars; the rate prompt's run asks for \"false\""};
inline constexpr PrefKey kGamesPlayed{"gamenum", PrefType::Integer, "match/InGameUi",
                                      "the build index of the level the Next button opens"};
inline constexpr PrefKey kNotificationsDone{
    "notificationDone", PrefType::Text, "messaging/ManageNotifications",
    "\"done\" once the local reminders were scheduled (they are scheduled once)"};
inline constexpr PrefKey kLastDataDownloaded{
    "LastDataDownloaded", PrefType::Text, "config/JsonReader",
    "read for the stale-data log line; this build writes it nowhere"};
inline constexpr PrefKey kGiftGameExternal{
    "GiftGame_ex", PrefType::Text, "promo/AppChecker",
    "read at the gift check (\"yes\" resets GiftInstall); this build writes it nowhere"};
inline constexpr PrefKey kGiftInstall{"GiftInstall", PrefType::Text, "promo/AppChecker",
                                      "\"nottried\" when GiftGame_ex is \"yes\" at the gift check"};
inline constexpr PrefKey kGiftPackage{
    "Giftpackage", PrefType::Text, "promo/AppChecker",
    "the offered package id (an offer's text before its first \"_\"), whose install is checked"};
inline constexpr PrefKey kGiftPackageExternal{"GiftpackageExternal", PrefType::Text,
                                              "promo/AppChecker",
                                              "the whole text of the second offer"};
inline constexpr PrefKey kGiftInstallExternal{
    "GiftInstallExternal", PrefType::Text, "promo/AppChecker",
    "after an offer's install check: \"nottried\", \"done\" or \"notdone\""};
inline constexpr PrefKey kPushUserId{"OneSignalUserId", PrefType::Text,
                                     "sdk/onesignal/onesignal_stand_in",
                                     "the push service's user id of this install, made once"};
inline constexpr PrefKey kPushPermission{
    "OneSignalPermission", PrefType::Integer, "sdk/onesignal/onesignal_stand_in",
    "the notification permission the player answered: 1 denied, 2 allowed (none: not asked)"};
inline constexpr PrefKey kPushToken{"OneSignalPushToken", PrefType::Text,
                                    "sdk/onesignal/onesignal_stand_in",
                                    "the push token while subscribed; deleted when unsubscribed"};
}  // namespace pref

// Every key, in the order of docs/prefs.md.
inline constexpr const PrefKey* kPrefKeys[] = {
    &pref::kDeviceId,
    &pref::kFirstInstall,
    &pref::kAdsBought,
    &pref::kRated,
    &pref::kGamesPlayed,
    &pref::kNotificationsDone,
    &pref::kLastDataDownloaded,
    &pref::kGiftGameExternal,
    &pref::kGiftInstall,
    &pref::kGiftPackage,
    &pref::kGiftPackageExternal,
    &pref::kGiftInstallExternal,
    &pref::kPushUserId,
    &pref::kPushPermission,
    &pref::kPushToken,
};

}  // namespace fg
