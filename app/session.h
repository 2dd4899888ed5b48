// One launch of the game with everything it runs on: settings, the log, outputs, preferences,
// app facts, the tracer, the scenes and the engine. Both hosts, the tests and the benchmarks
// start the game through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/recorded_audio.h"
#include "engine/core/engine.h"
#include "engine/core/hand_over.h"
#include "engine/core/scene_library.h"
#include "engine/core/trace.h"
#include "engine/host/app_facts.h"
#include "engine/host/desktop_packages.h"
#include "engine/host/log_sink.h"
#include "engine/host/outputs.h"
#include "engine/host/settings.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/net/clients.h"
#include "engine/prefs/sqlite_prefs.h"
#include "sdk/desktop_notifications/desktop_notifications.h"
#include "sdk/local_notifications/desktop_local_notifications.h"
#include "sdk/playfab/playfab_client.h"
#include "sdk/sdk_stand_ins.h"

namespace fg {

struct SessionOptions {
    std::filesystem::path scenesDir;  // holds build.json
    Settings settings;
    std::uint64_t seed = 1;
    std::string prefsPath = ":memory:";       // an SQLite file, or ":memory:"
    bool headlessClock = true;                // wall clock = settings.startTime + game time
    const TypeRegistry* types = nullptr;      // null: every engine and game type
    std::size_t logKeep = LogSink::kKeepAll;  // log lines kept (a report needs them all)
    LogSink::Echo logEcho;  // each log line from the first, the preferences' warnings included
    // Navigation meshes built once, shared by the sessions copied from these options; null:
    // each scene load builds its mesh.
    std::shared_ptr<NavMeshCache> navCache;
    // Scenes already read and checked, shared by the sessions copied from these options; null:
    // the session reads scenesDir itself.
    std::shared_ptr<const SceneLibrary> scenes;
};

// Reads and checks the scenes of `options` (SceneError), to share among sessions.
std::shared_ptr<const SceneLibrary> LoadScenes(const SessionOptions& options);

class Session {
public:
    // Reads and checks the scenes (SceneError) and opens the preferences (std::runtime_error).
    explicit Session(SessionOptions options);
    ~Session();

    // Resets the process-wide state and loads the scene `buildIndex` (0: the loading scene).
    void Launch(int buildIndex = 0);
    // Runs frames of 1/fps seconds until `seconds` of real time have passed.
    void RunSeconds(double seconds, int fps = 60);
    // Runs one engine frame. As on a phone, a full-screen ad (an interstitial or a rewarded
    // video) sends the app to the background while it shows: the frame that shows one ends
    // with the pause, and the first frame after it closes begins with the return.
    void Frame(double unscaledDelta, const InputFrame& input);
    // Opens the scene of that name (in the build order: the caller checks) for the host: the
    // F2 key, a script's `scene NAME`. The load takes effect at the end of the next frame.
    // While the launch still runs in the loading scene (build index 0) the request is held,
    // and made in the first frame after the launch has left it: a page opened earlier would
    // be replaced by level 1 once the game-data download ends, and, before the configuration
    // component's start, would lose that component with the loading scene. A later request
    // replaces a held one.
    void OpenScene(std::string name);
    // The scene that F2 opens.
    static constexpr const char* kAdTestPage = "TestMyAds";

    // The host sends the app to the background (a minimised window, a script's pause) or
    // brings it back. The game sees each change once: a pause while an ad covers the app, or
    // an ad over an app already in the background, changes nothing.
    void Pause(bool paused);
    // The host quits after the last frame: the feedback mails still in their second are sent
    // at once, then the mails and POSTs in flight are waited for, each up to its time limit,
    // and the wait logged (app/quit_wait.h); nothing is logged when none is in flight. Once.
    void Quit();
    // Moves the wall clock (App::UnixTime) forward by `seconds`, as if that much time had
    // passed outside the game; reminders due by then are delivered at the end of the next frame.
    void AdvanceClock(std::int64_t seconds) { mClockOffset += seconds; }

    Engine& engine() { return *mEngine; }
    World& world() { return mEngine->world(); }
    LogSink& log() { return mLog; }
    Outputs& outputs() { return mOutputs; }
    SqlitePrefs& prefs() { return *mPrefs; }
    Tracer& tracer() { return mTracer; }
    AppFacts& app() { return *mApp; }
    HandOverQueue& handOver() { return mHandOver; }
    // The device's SDKs: ad fill and latency, closing and watching ads, answering dialogs.
    SdkStandIns& sdks() { return *mSdks; }
    MailClient& smtp() { return *mSmtp; }
    // The game's sounds, recorded as outputs; the window host gives it a speaker.
    RecordedAudio& audio() { return *mAudio; }
    // The desktop's notification service and the local reminders it shows.
    DesktopNotifications& notifications() { return *mNotifications; }
    DesktopLocalNotifications& reminders() { return *mReminders; }
    const Settings& settings() const { return mOptions.settings; }
    const SceneLibrary& scenes() const { return *mScenes; }

private:
    void StartNotifications(const std::function<double()>& gameTime);
    void FollowFullScreenAds();
    void SetBackground(bool hostPaused, bool adShowing);

    SessionOptions mOptions;
    LogSink mLog;
    Outputs mOutputs;
    Tracer mTracer;
    std::shared_ptr<const SceneLibrary> mScenes;
    std::unique_ptr<SqlitePrefs> mPrefs;
    std::unique_ptr<AppFacts> mApp;
    HandOverQueue mHandOver;  // outlives the SDKs, whose threads fulfil its places
    std::unique_ptr<SdkStandIns> mSdks;
    std::unique_ptr<MailClient> mSmtp;
    std::unique_ptr<DesktopPackages> mPackages;
    std::unique_ptr<WebClient> mHttp;  // after the mail client: stopped first
    std::unique_ptr<PlayFabClient> mPlayFab;
    std::unique_ptr<RecordedAudio> mAudio;
    std::unique_ptr<DesktopNotifications> mNotifications;  // its worker fulfils mHandOver's places
    std::unique_ptr<DesktopLocalNotifications> mReminders;
    std::int64_t mClockOffset = 0;  // s the wall clock was moved forward
    Sdks mDevice;  // the stand-ins' SDKs and the mail client, as the game sees them
    std::unique_ptr<Engine> mEngine;
    std::optional<std::string> mHeldScene;  // OpenScene's, until the launch has left scene 0
    bool mHostPaused = false;
    bool mAdShowing = false;
    bool mQuit = false;
};

// The shipped folders, in the data folder (app/data_dir.h).
std::filesystem::path DefaultScenesDir();
std::filesystem::path DefaultSettingsFile();
// The documents and pictures shipped with the game, which the shipped settings name.
std::filesystem::path ShippedDocumentsDir();
// The record's launch values from the deployment, over its defaults, as each launch starts.
void StartRecordFrom(const GameSettings& settings);
// The deployment settings in `file`, each launch value of the record judged by the game's own
// table as it is read (SettingsError for a fault).
Settings LoadSettings(const std::filesystem::path& file);
// A session of the shipped scenes and deployment settings, as `flickgoal` runs them by default.
SessionOptions ShippedSessionOptions();

}  // namespace fg
