// Deployment settings: the facts of this build of the app, from a JSON file (settings/default.json
// is shipped). Secrets never live here: they come from the environment or an owner-only file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/ad_settings.h"
#include "platform/game_settings.h"
#include "platform/launch_value.h"

namespace fg {

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The feedback mailbox and its submission server. The password is never a setting: it comes
// from the environment (FLICKGOAL_SMTP_PASSWORD) or from `passwordFile`, which only its owner
// may read.
struct MailSettings {
    std::string mailbox;       // sender, only recipient and login name; empty: no mail is sent
    std::string smtpHost;      // the submission server, STARTTLS required
    int smtpPort = 587;        // 1..65535
    std::string caBundle;      // PEM file of trusted roots; empty: the system's
    double timeLimit = 30;     // s of real time one send may take at most, 0.1..600
    std::string passwordFile;  // owner-only file holding the password (first line)
    // The browser build's mail relay (https://; empty: none, and a page sends no mail): a page
    // has no sockets for SMTP, so it posts each message to this address as JSON. The desktop
    // build ignores it.
    std::string relayUrl;
};

// Checks one launch value of the game's record ("record" in the settings) as the settings are
// read: its fault as "setting 'record.NAME' ..." text, or nothing when the game takes it. Called
// on the reading thread, once per value, in the order the settings file's keys are read in; an
// empty check takes every value.
using LaunchValueCheck = std::function<std::optional<std::string>(const LaunchValue&)>;

// The HTTP client: time limits in real time, how far it follows redirects, reply size caps.
struct HttpSettings {
    std::string caBundle;                // PEM file of trusted roots; empty: the system's
    double connectTimeout = 10;          // s to reach the server, 0.1..600
    double totalTimeout = 30;            // s one GET may take in all, 0.1..600
    int maxRedirects = 5;                // 0..20
    std::int64_t documentCap = 1 << 20;  // bytes of a document reply, 1..2^30
    std::int64_t pictureCap = 8 << 20;   // bytes of a picture reply, 1..2^30
    double repeatableLatency = 0.1;      // s of game time a headless GET takes, 0..600
};

// The cloud service (PlayFab) of title data, player data and accounts.
struct PlayFabSettings {
    // "https://host[:port]" of the Client API; empty: https://TITLEID.playfabapi.com in a live
    // window, and no address at all in headless runs (sim, tests, scripted play), whose calls
    // then fail at once without sending anything.
    std::string apiUrl;
};

// The push service: the address its create-notification endpoint is under (https://;
// "/notifications" is added). No address: a notification cannot be posted and the post fails at
// once. The REST API key is a secret, so it is never a setting: it comes from the environment
// (FLICKGOAL_PUSH_REST_KEY) or from `restKeyFile`, which only its owner may read; without one no
// key is sent. The game's app id and targeting are the game's (GameSettings).
struct PushSettings {
    std::string apiUrl;
    std::string restKeyFile;  // owner-only file holding the REST key (first line)
};

struct Settings {
    std::string productName = "Flick Goal";
    std::string packageId = "com.flickgoal.game";
    std::string platform = "Android";
    // The device's unique identifier when given; empty (the default): a random per-install
    // identifier, made once and kept in the preferences (engine/host/app_facts.h).
    std::string deviceId;
    int screenWidth = 1080;  // px, the portrait phone screen the game sees, 1..16384
    int screenHeight = 1920;
    float mouseSensitivity = 0.1f;        // "Mouse X"/"Mouse Y" per pixel of pointer travel, 0..100
    double maxFrameTime = 1.0 / 3;        // s of game time one frame advances at most, 0.001..10
    std::int64_t startTime = 1767225600;  // headless wall clock at launch (2026-01-01 UTC),
                                          // seconds from 1970 to the end of year 9999
    std::vector<std::string> installedApps;  // package ids that count as installed
    AdSettings ads;                          // how the device's ad networks fill, and how fast
    // The legacy ad manager starts its networks at launch; off, AdmobAdReady stays false.
    bool startLegacyAdManager = false;
    // Where the desktop's notification service is reached: "auto" (the session bus of
    // DBUS_SESSION_BUS_ADDRESS in the window, none headless), "session" (that bus in both),
    // "off", or a D-Bus address ("unix:path=...").
    std::string notificationBus = "auto";
    MailSettings mail;
    HttpSettings http;
    PlayFabSettings playfab;
    PushSettings push;
    // The keys the game's own code reads (documents, promotion, record, cloud and push ids).
    GameSettings game;

    // Reads a settings file; keys it does not name keep their defaults, keys starting with "_"
    // are comments. Throws SettingsError naming the file and the key for an unknown key, a key
    // given twice, a value of the wrong type or a number outside its range, and naming the
    // file, line and column for text that is not JSON.
    // `check` judges each launch value of the record, a fault thrown as the keys' are.
    static Settings Load(const std::filesystem::path& file, const LaunchValueCheck& check = {});
    // The same from the text of a settings file, named `shown` in messages.
    static Settings Parse(std::string_view text, std::string_view shown,
                          const LaunchValueCheck& check = {});
};

}  // namespace fg
