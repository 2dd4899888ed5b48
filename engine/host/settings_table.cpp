/*
 * Holds the one table of settings that loading, checking and documentation all read. A row ties a
 * dotted key to a function that returns the member inside a given Settings, or to a section, a
 * custom reader or a secret, together with its range, rule and texts. The fixed rows are written
 * out in kRows, and AdRows appends those of the ad networks, made from the network and format
 * counts. Rows joins both on first use and keeps the result unchanged, so the views and pointers
 * given out by SettingRows and FindSetting stay good while the program runs.
 */
#include "engine/host/settings_table.h"

#include <array>
#include <deque>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

namespace fg {

namespace {
using Json = nlohmann::json;
using S = Settings;

// Repacks one JSON value for the game's check, so that the check needs no JSON type. It refuses
// nothing itself: a flag, null, list or object passes through with the kind LaunchValue starts
// with and only `shown` to tell what it was.
LaunchValue ToLaunchValue(const std::string& name, const Json& j) {
    LaunchValue v;
    v.name = name;
    // Set for every kind, so a message can quote the value even when neither text nor number is
    // filled in. It may be shortened, so it is for display, not for use as the value.
    v.shown = ShownSettingValue(j);
    if (j.is_string()) {
        v.kind = LaunchValue::Kind::Text;
        v.text = j.get<std::string>();
    } else if (j.is_number()) {
        // The kind keeps a difference that the double loses: 3 is Integer and 3.0 is Number, yet
        // both store 3.
        v.kind = j.is_number_integer() ? LaunchValue::Kind::Integer : LaunchValue::Kind::Number;
        // A double holds whole numbers exactly up to 2^53; 9007199254740993 would arrive as
        // 9007199254740992.
        v.number = j.get<double>();
    }
    return v;
}

// The reader behind the "record" row, called by ReadKey in place of Take. The names inside are not
// looked up in this table, so without a check any name is taken, even one with a dot or a leading
// "_". An empty object adds nothing.
void ReadRecord(const Json& j, const std::string& file, const LaunchValueCheck& check,
                Settings& out) {
    if (!j.is_object()) throw SettingsError(file + ": setting 'record' is an object");
    for (auto& [name, v] : j.items()) {
        LaunchValue value = ToLaunchValue(name, v);
        // An empty std::function must not be called, as it would throw std::bad_function_call;
        // with none given, the values go in unjudged.
        if (check)
            if (std::optional<std::string> fault = check(value))
                throw SettingsError(file + ": " + *fault);
        // Moved only after the check has read it. The values are appended in the order of the JSON
        // object's keys, which nlohmann::json sorts by name.
        out.game.record.push_back(std::move(value));
    }
}

// The texts push.targeting accepts. CheckRule compares them exactly, so "playerids" is refused,
// and the docs list them from here.
constexpr std::array<std::string_view, 2> kTargetings{"playerIds", "subscriptionIds"};

// The file's keys are read in JSON's sorted order, whatever order this table has.
const SettingRow kRows[] = {
    {.key = "productName",
     .member = &SettingAt<&S::productName>,
     .doc = "the product's name, shown in notifications"},
    {.key = "packageId", .member = &SettingAt<&S::packageId>, .doc = "the app's package id"},
    {.key = "platform", .member = &SettingAt<&S::platform>, .doc = "the platform the game is told"},
    {.key = "deviceId",
     .member = &SettingAt<&S::deviceId>,
     .doc = "the device's unique identifier; empty: a random per-install one, made once and kept "
            "in the preferences"},
    {.key = "screenWidth",
     .member = &SettingAt<&S::screenWidth>,
     .min = 1,
     .max = 16384,
     .unit = "px",
     .doc = "the portrait phone screen the game sees"},
    {.key = "screenHeight",
     .member = &SettingAt<&S::screenHeight>,
     .min = 1,
     .max = 16384,
     .unit = "px",
     .doc = "the portrait phone screen the game sees"},
    {.key = "mouseSensitivity",
     .member = &SettingAt<&S::mouseSensitivity>,
     .min = 0,
     .max = 100,
     .doc = "\"Mouse X\"/\"Mouse Y\" per pixel of pointer travel"},
    {.key = "maxFrameTime",
     .member = &SettingAt<&S::maxFrameTime>,
     .min = 0.001,
     .max = 10,
     .unit = "s",
     .doc = "game time one frame advances at most"},
    {.key = "startTime",
     .member = &SettingAt<&S::startTime>,
     .min = 0,
     .max = 253402300799.0,
     .unit = "s",
     .doc = "the headless wall clock at launch, from 1970 (to the end of year 9999)"},
    {.key = "menuAd2Url",
     .member = &SettingIn<&S::game, &GameSettings::menuAd2Url>,
     .readBy = SettingReaderOf::Game,
     .doc = "the second promoted package id (the record's `MenuAd2Url`)"},
    {.key = "giftGameName",
     .member = &SettingIn<&S::game, &GameSettings::giftGameName>,
     .readBy = SettingReaderOf::Game,
     .doc = "the install gift title's display name"},
    {.key = "installedApps",
     .member = &SettingAt<&S::installedApps>,
     .doc = "package ids that count as installed"},
    {.key = "gameDataUrl",
     .member = &SettingIn<&S::game, &GameSettings::gameDataUrl>,
     .readBy = SettingReaderOf::Game,
     .doc = "the per-game document: an https:// address, or a shipped document's file name"},
    {.key = "commonDataUrl",
     .member = &SettingIn<&S::game, &GameSettings::commonDataUrl>,
     .readBy = SettingReaderOf::Game,
     .doc = "the common document: an https:// address, or a shipped document's file name"},
    {.key = "startLegacyAdManager",
     .member = &SettingAt<&S::startLegacyAdManager>,
     .doc = "the legacy ad manager starts its networks at launch; off, AdmobAdReady stays false"},
    {.key = "record",
     .member = &ReadRecord,
     .readBy = SettingReaderOf::Game,
     .doc = "launch values of the configuration record by field name (docs/record.md), for a "
            "deployment with no game-data document to give them; a download still overwrites "
            "them"},
    {.key = "notificationBus",
     .member = &SettingAt<&S::notificationBus>,
     .doc = "the desktop's notification service: \"auto\" (the session bus in the window, none "
            "headless), \"session\" (the session bus in both), \"off\", or a D-Bus address"},

    {.key = "mail",
     .member = SettingSection{},
     .doc = "the feedback mailbox and its submission server"},
    {.key = "mail.mailbox",
     .member = &SettingIn<&S::mail, &MailSettings::mailbox>,
     .doc = "sender, only recipient and login name; empty: no mail is sent"},
    {.key = "mail.smtpHost",
     .member = &SettingIn<&S::mail, &MailSettings::smtpHost>,
     .doc = "the submission server, STARTTLS required"},
    {.key = "mail.smtpPort",
     .member = &SettingIn<&S::mail, &MailSettings::smtpPort>,
     .min = 1,
     .max = 65535,
     .doc = "the submission server's port"},
    {.key = "mail.caBundle",
     .member = &SettingIn<&S::mail, &MailSettings::caBundle>,
     .doc = "PEM file of trusted roots; empty: the system's"},
    {.key = "mail.timeLimit",
     .member = &SettingIn<&S::mail, &MailSettings::timeLimit>,
     .min = 0.1,
     .max = 600,
     .unit = "s",
     .doc = "real time one send may take at most"},
    {.key = "mail.passwordFile",
     .member = &SettingIn<&S::mail, &MailSettings::passwordFile>,
     .doc = "owner-only file holding the password (first line)"},
    {.key = "mail.password",
     .member = SettingSecret{"the password", "FLICKGOAL_SMTP_PASSWORD", "mail.passwordFile"},
     .doc = "never a setting"},
    {.key = "mail.relayUrl",
     .member = &SettingIn<&S::mail, &MailSettings::relayUrl>,
     .rule = SettingRule::Https,
     .doc = "the browser build's mail relay, which each message is posted to as JSON (a page has "
            "no sockets for SMTP); empty: a page sends no mail; the desktop build ignores it"},

    {.key = "http", .member = SettingSection{}, .doc = "the web client (docs/launch.md)"},
    {.key = "http.caBundle",
     .member = &SettingIn<&S::http, &HttpSettings::caBundle>,
     .doc = "PEM file of trusted roots; empty: the system's"},
    {.key = "http.connectTimeout",
     .member = &SettingIn<&S::http, &HttpSettings::connectTimeout>,
     .min = 0.1,
     .max = 600,
     .unit = "s",
     .doc = "real time to reach the server"},
    {.key = "http.totalTimeout",
     .member = &SettingIn<&S::http, &HttpSettings::totalTimeout>,
     .min = 0.1,
     .max = 600,
     .unit = "s",
     .doc = "real time one GET may take in all: a silent server cannot hold the loading screen"},
    {.key = "http.maxRedirects",
     .member = &SettingIn<&S::http, &HttpSettings::maxRedirects>,
     .min = 0,
     .max = 20,
     .doc = "redirects followed, to https:// only"},
    {.key = "http.documentCap",
     .member = &SettingIn<&S::http, &HttpSettings::documentCap>,
     .min = 1,
     .max = 1 << 30,
     .unit = "bytes",
     .doc = "largest document reply"},
    {.key = "http.pictureCap",
     .member = &SettingIn<&S::http, &HttpSettings::pictureCap>,
     .min = 1,
     .max = 1 << 30,
     .unit = "bytes",
     .doc = "largest picture reply"},
    {.key = "http.repeatableLatency",
     .member = &SettingIn<&S::http, &HttpSettings::repeatableLatency>,
     .min = 0,
     .max = 600,
     .unit = "s",
     .doc = "game time a headless GET takes"},

    {.key = "playfab",
     .member = SettingSection{},
     .doc = "the cloud service of title data, player data and accounts (docs/cloud.md)"},
    {.key = "playfab.apiUrl",
     .member = &SettingIn<&S::playfab, &PlayFabSettings::apiUrl>,
     .rule = SettingRule::Https,
     .doc = "\"https://host[:port]\" of the Client API; empty: https://TITLEID.playfabapi.com in "
            "a live window, and none in headless runs, whose calls then fail at once"},
    {.key = "playfab.titleId",
     .member = &SettingIn<&S::game, &GameSettings::playFabTitleId>,
     .readBy = SettingReaderOf::Game,
     .doc = "the title id the cloud manager logs in with"},
    {.key = "playfab.userName",
     .member = &SettingIn<&S::game, &GameSettings::playFabUserName>,
     .readBy = SettingReaderOf::Game,
     .doc = "the account its look-up asks for; empty: the signed-in player's own"},

    {.key = "push", .member = SettingSection{}, .doc = "the push service"},
    {.key = "push.appId",
     .member = &SettingIn<&S::game, &GameSettings::pushAppId>,
     .readBy = SettingReaderOf::Game,
     .doc = "the game's app id"},
    {.key = "push.apiUrl",
     .member = &SettingIn<&S::push, &PushSettings::apiUrl>,
     .doc = "https:// address of the create-notification endpoint (\"/notifications\" is added); "
            "empty: a notification cannot be posted and the post fails at once"},
    {.key = "push.targeting",
     .member = &SettingIn<&S::game, &GameSettings::pushTargeting>,
     .rule = SettingRule::OneOf,
     .choices = kTargetings,
     .readBy = SettingReaderOf::Game,
     .doc = "how the self-test names this device: include_player_ids (the legacy model, needing "
            "no key) or include_subscription_ids (the current model, needing the REST key)"},
    {.key = "push.restKeyFile",
     .member = &SettingIn<&S::push, &PushSettings::restKeyFile>,
     .doc = "owner-only file holding the REST key (first line); without a key none is sent"},
    {.key = "push.restKey",
     .member = SettingSecret{"the REST key", "FLICKGOAL_PUSH_REST_KEY", "push.restKeyFile"},
     .doc = "never a setting"},

    // Last: the networks' rows follow it (AdRows).
    {.key = "ads",
     .member = SettingSection{.unknownKey = "is not a network (AdMob, ironSource, UnityAds)"},
     .doc = "how the device's ad networks fill, and how fast (docs/ads.md); what the file does "
            "not name keeps its default"},
    {.key = "ads.adMobTestDevice",
     .member = &SettingIn<&S::ads, &AdSettings::adMobTestDevice>,
     .doc = "the test device id of AdMob's requests"},
    {.key = "ads.adMobShortTestDevice",
     .member = &SettingIn<&S::ads, &AdSettings::adMobShortTestDevice>,
     .doc = "the second test device of the legacy ad manager's requests (16 hex digits)"},
};

// Finds one member of one network's and format's behaviour. The indices are template arguments
// because a row stores a plain function pointer, which cannot carry captured values: each
// combination becomes a function of its own. For latency that is a double& (*)(Settings&), the
// very type CheckRule asks for under NotNegative.
template <std::size_t Network, std::size_t Format, auto Member>
auto& BehaviourOf(Settings& s) {
    return s.ads.behaviour[Network][Format].*Member;
}

// The rows of every network and format; `texts` keeps what their keys and docs view (a deque
// keeps its elements in place as it grows).
struct AdRows {
    // The vector that Rows is still building; it may reallocate here, so no pointer to a row may
    // be kept until all are added.
    std::vector<SettingRow>& rows;
    std::deque<std::string>& texts;

    // Stores a text made at run time and returns a view of it for a row. A view of the temporary
    // itself would dangle at the end of the statement. So would one into a moved element, since
    // short strings hold their characters inside the object.
    std::string_view Keep(std::string text) { return texts.emplace_back(std::move(text)); }

    // Adds four rows: the format's section and the three keys in it. For AdMob and banner these
    // are "ads.AdMob.banner" and the same with ".fill", ".latency" and ".failure".
    template <std::size_t Network, std::size_t Format>
    void AddFormat() {
        // The names come from the same functions for key and doc, so the spelling a settings file
        // must use is the one these return.
        std::string network(AdNetworkName(AdNetwork(Network)));
        std::string format(AdFormatName(AdFormat(Format)));
        std::string key = "ads." + network + "." + format;
        // Keep takes its text by value, so `key` is copied here and can still be extended for the
        // rows below. The two section texts end up in messages: "is an object of fill, latency and
        // failure" for a value that is no object, "is unknown" for a key not among the three.
        rows.push_back({.key = Keep(key),
                        .member = SettingSection{.objectOf = "fill, latency and failure",
                                                 .unknownKey = "is unknown"},
                        .doc = Keep(network + "'s " + format + " ads")});
        rows.push_back({.key = Keep(key + ".fill"),
                        .member = &BehaviourOf<Network, Format, &AdBehaviour::fill>,
                        .doc = "whether a load finds an ad"});
        // Take skips the range of a NotNegative row, so the bound that acts is CheckRule's: -1 is
        // refused as negative once the section is read, 0 passes, and there is no upper limit. The
        // docs print "0 or more" instead of an infinite maximum.
        rows.push_back({.key = Keep(key + ".latency"),
                        .member = &BehaviourOf<Network, Format, &AdBehaviour::latency>,
                        .min = 0,
                        .max = std::numeric_limits<double>::infinity(),
                        .unit = "s",
                        .rule = SettingRule::NotNegative,
                        .doc = "game time from a load to its result"});
        rows.push_back({.key = Keep(key + ".failure"),
                        .member = &BehaviourOf<Network, Format, &AdBehaviour::failure>,
                        .doc = "the network's message when a load finds none"});
    }

    // The fold over the comma runs from left to right, so the networks' rows come in index order.
    // The sequence turns a count into the compile-time indices BehaviourOf needs; a run-time loop
    // could not supply them.
    template <std::size_t... Index>
    void AddNetworks(std::index_sequence<Index...>) {
        (AddNetwork<Index>(), ...);
    }

    // Adds the network's own section row and then its formats. With three networks of three
    // formats each this makes 3 * (1 + 3 * 4) = 39 rows.
    template <std::size_t Network>
    void AddNetwork() {
        std::string name(AdNetworkName(AdNetwork(Network)));
        // The format names in unknownKey are written by hand and do not follow kAdFormats, so a
        // new format has to be added to this text as well. The same holds for the network names in
        // the "ads" row.
        rows.push_back(
            {.key = Keep("ads." + name),
             .member = SettingSection{.objectOf = "formats",
                                      .unknownKey = "is not a format (interstitial, rewarded, "
                                                    "banner)"},
             .doc = Keep(name + "'s ad formats")});
        // The count sets how many formats get rows; each index must be one that AdFormatName can
        // name.
        AddFormats<Network>(std::make_index_sequence<kAdFormats>());
    }

    // Network is given by the caller while the Format indices are deduced from the argument, which
    // is why the sequence is passed though its value is unused.
    template <std::size_t Network, std::size_t... Format>
    void AddFormats(std::index_sequence<Format...>) {
        (AddFormat<Network, Format>(), ...);
    }
};

// Builds the full table on the first call and returns the same vector from then on; threads that
// arrive during that first call wait for it to finish.
const std::vector<SettingRow>& Rows() {
    // Declared before `rows` so that it exists when the rows are built and is destroyed after
    // them: their keys and docs view these strings. Being static, it needs no capture in the
    // lambda.
    static std::deque<std::string> texts;
    static const std::vector<SettingRow> rows = [] {
        // The fixed rows go first and end with "ads", so the generated rows land right behind
        // their section, where the reference expects them.
        std::vector<SettingRow> all(std::begin(kRows), std::end(kRows));
        AdRows{all, texts}.AddNetworks(std::make_index_sequence<kAdNetworks>());
        return all;
    }();
    return rows;
}
}  // namespace

// The span covers the fixed and generated rows alike and stays valid, as the vector no longer
// changes once built.
std::span<const SettingRow> SettingRows() {
    return Rows();
}

// Takes the full dotted key and compares it exactly, case included. The pointer returned leads
// into the lasting table, so callers may keep it without owning it; null means there is no such
// setting, and the caller words the error.
const SettingRow* FindSetting(std::string_view key) {
    for (const SettingRow& row : Rows())
        if (row.key == key) return &row;
    return nullptr;
}

}  // namespace fg
