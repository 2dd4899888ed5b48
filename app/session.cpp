#include "app/session.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "app/data_dir.h"
#include "app/game_types.h"
#include "app/quit_wait.h"
#include "config/RecordTable.h"
#include "config/ZuData.h"
#include "messaging/MailHandler.h"
#include "promo/AppChecker.h"

namespace fg {

std::shared_ptr<const SceneLibrary> LoadScenes(const SessionOptions& options) {
    if (options.types)
        return std::make_shared<const SceneLibrary>(
            SceneLibrary::Load(options.scenesDir, *options.types));
    // The navigation mesh cache's folder also keeps the notes of scene folders checked.
    std::filesystem::path notes = options.navCache ? options.navCache->folder() : "";
    return std::make_shared<const SceneLibrary>(
        SceneLibrary::Load(options.scenesDir, AllTypes(), notes));
}

Session::Session(SessionOptions options)
    : mOptions(std::move(options)),
      mLog(mOptions.logKeep),
      mScenes(mOptions.scenes ? mOptions.scenes : LoadScenes(mOptions)) {
    mLog.SetEcho(std::move(mOptions.logEcho));  // before the preferences may warn
    mPrefs = std::make_unique<SqlitePrefs>(
        mOptions.prefsPath, [this](std::string_view warning) { mLog.Warning(warning); });
    auto gameTime = [this] { return mEngine ? double(mEngine->world().time()) : 0.0; };
    std::function<std::int64_t()> now;
    if (mOptions.headlessClock) {
        now = [this, gameTime] {
            return mOptions.settings.startTime + std::int64_t(gameTime()) + mClockOffset;
        };
    } else {
        now = [this] {
            using namespace std::chrono;
            return std::int64_t(
                       duration_cast<seconds>(system_clock::now().time_since_epoch()).count()) +
                   mClockOffset;
        };
    }
    mApp = std::make_unique<AppFacts>(mOptions.settings, mOptions.seed, mOutputs, now, gameTime,
                                      *mPrefs, mOptions.headlessClock);
    mSdks = std::make_unique<SdkStandIns>(mOptions.settings, SdkContext{mHandOver, mOutputs, mLog});
    mSmtp = std::make_unique<MailClient>(
        mOptions.settings.mail,
        MailClient::Context{mHandOver, mOutputs, gameTime,
                            mOptions.headlessClock ? MailClient::Delivery::Repeatable
                                                   : MailClient::Delivery::Live});
    mHttp = std::make_unique<WebClient>(
        mOptions.settings.http,
        WebClient::Context{
            mHandOver, mOutputs, gameTime,
            mOptions.headlessClock ? WebClient::Delivery::Repeatable : WebClient::Delivery::Live,
            ShippedDocumentsDir()});
    mAudio = std::make_unique<RecordedAudio>(mOutputs, gameTime);
    mDevice = mSdks->sdks();
    mDevice.smtp = mSmtp.get();
    mDevice.http = mHttp.get();
    mPlayFab = std::make_unique<PlayFabClient>(
        mHttp.get(),
        PlayFabClient::Address{mOptions.settings.playfab.apiUrl, !mOptions.headlessClock});
    mDevice.playfab = mPlayFab.get();
    mPackages = std::make_unique<DesktopPackages>(mOptions.settings.installedApps,
                                                  DesktopPackages::XdgDataFolders());
    mDevice.packages = mPackages.get();
    StartNotifications(gameTime);
    mSdks->oneSignal().Connect({*mPrefs, mDevice, [this] { return mApp->UnixTime(); },
                                mOptions.settings.productName, mOptions.seed,
                                !mOptions.headlessClock});
    mNotifications->SetReopener("push", [this](const std::string& data, const std::string& action) {
        mSdks->oneSignal().OpenStored(data, action);
    });
    mEngine = std::make_unique<Engine>(
        mOptions.types ? *mOptions.types : AllTypes(), *mScenes,
        EngineServices{*mPrefs, mLog, *mApp, mTracer, mOptions.settings.mouseSensitivity,
                       mOptions.settings.maxFrameTime, &mHandOver, &mDevice,
                       mOptions.navCache.get(), mAudio.get()});
    mEngine->ui().ConnectDeviceDialogs([this] {
        const AndroidStandIn& android = mSdks->android();
        return DeviceDialogTally{android.dialogsShown(), android.dialogsAnswered()};
    });
}

Session::~Session() = default;

void Session::StartNotifications(const std::function<double()>& gameTime) {
    const Settings& settings = mOptions.settings;
    mNotifications = std::make_unique<DesktopNotifications>(
        DesktopNotifications::Context{mHandOver, mLog, gameTime,
                                      mOptions.headlessClock
                                          ? DesktopNotifications::Delivery::Repeatable
                                          : DesktopNotifications::Delivery::Live,
                                      settings.productName, mOptions.prefsPath,
                                      std::getenv("DBUS_STARTER_BUS_TYPE") != nullptr},
        NotificationBusAddress(settings.notificationBus, !mOptions.headlessClock));
    auto deliver = [this, gameTime](const Reminder& r) {
        mOutputs.Record(gameTime(), OutputKind::Reminder,
                        {{"title", r.title}, {"message", r.message}, {"id", double(r.id)}});
        // Opening it just shows the game, in this run or a later one.
        mNotifications->show(r.title, r.message, {}, {"reminder", ""});
    };
    mReminders = std::make_unique<DesktopLocalNotifications>(
        mOptions.prefsPath,
        DesktopLocalNotifications::Context{[this] { return mApp->UnixTime(); }, deliver,
                                           [this](std::string_view w) { mLog.Warning(w); }});
    mDevice.notifications = mNotifications.get();
    mDevice.localNotifications = mReminders.get();
}

void Session::Launch(int buildIndex) {
    mHeldScene.reset();
    // The game reads the rest of its settings through App::game() when it needs them.
    mEngine->Launch(buildIndex, [this] {
        StartRecordFrom(mOptions.settings.game);
        AppChecker::GiftGameName = mOptions.settings.game.giftGameName;
    });
}

void Session::RunSeconds(double seconds, int fps) {
    int frames = int(seconds * fps + 0.5);
    InputFrame none;
    for (int i = 0; i < frames; ++i) Frame(1.0 / fps, none);
}

void Session::OpenScene(std::string name) {
    if (world().activeScene().buildIndex == 0)
        log().Info("scene " + name + " opens once the launch has left the loading scene");
    mHeldScene = std::move(name);
}

void Session::Frame(double unscaledDelta, const InputFrame& input) {
    if (std::find(input.keysPressed.begin(), input.keysPressed.end(), Key::F2) !=
        input.keysPressed.end())
        OpenScene(kAdTestPage);
    if (mHeldScene && world().activeScene().buildIndex != 0) {
        world().LoadScene(*mHeldScene);
        mHeldScene.reset();
    }
    FollowFullScreenAds();  // closed between frames
    mEngine->Frame(unscaledDelta, input);
    FollowFullScreenAds();  // shown by the game during the frame
    mReminders->Poll(mApp->UnixTime());
}

void Session::Quit() {
    if (mQuit) return;
    mQuit = true;
    if (MailHandler::mee) MailHandler::mee->SendWaitingAtQuit();
    WaitForSendsAtQuit(mLog, *mSmtp, *mHttp);
}

void Session::Pause(bool paused) {
    SetBackground(paused, mAdShowing);
}

void Session::FollowFullScreenAds() {
    SetBackground(mHostPaused, !mSdks->ShowingAds().empty());
}

void Session::SetBackground(bool hostPaused, bool adShowing) {
    bool was = mHostPaused || mAdShowing, now = hostPaused || adShowing;
    mHostPaused = hostPaused;
    mAdShowing = adShowing;
    if (now != was) mEngine->Pause(now);
}

std::filesystem::path DefaultScenesDir() {
    return DataDir() / "scenes";
}
std::filesystem::path ShippedDocumentsDir() {
    return DataDir() / "documents";
}
std::filesystem::path DefaultSettingsFile() {
    return DataDir() / "settings" / "default.json";
}

void StartRecordFrom(const GameSettings& settings) {
    ZuData::MenuAd2Url = settings.menuAd2Url;
    ApplyLaunchValues(settings.record);
}

Settings LoadSettings(const std::filesystem::path& file) {
    return Settings::Load(file, LaunchValueFault);
}

SessionOptions ShippedSessionOptions() {
    SessionOptions options;
    options.scenesDir = DefaultScenesDir();
    options.settings = LoadSettings(DefaultSettingsFile());
    return options;
}

}  // namespace fg
