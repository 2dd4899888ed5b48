#include "app/session.h"

#include <chrono>

#include "app/game_types.h"
#include "config/ZuData.h"

namespace fg {

Session::Session(SessionOptions options)
    : mOptions(std::move(options)),
      mLog(mOptions.logKeep),
      mScenes(
          SceneLibrary::Load(mOptions.scenesDir, mOptions.types ? *mOptions.types : AllTypes())) {
    mLog.SetEcho(std::move(mOptions.logEcho));  // before the preferences may warn
    mPrefs = std::make_unique<SqlitePrefs>(
        mOptions.prefsPath, [this](std::string_view warning) { mLog.Warning(warning); });
    auto gameTime = [this] { return mEngine ? double(mEngine->world().time()) : 0.0; };
    std::function<std::int64_t()> now;
    if (mOptions.headlessClock) {
        now = [this, gameTime] { return mOptions.settings.startTime + std::int64_t(gameTime()); };
    } else {
        now = [] {
            using namespace std::chrono;
            return std::int64_t(
                duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
        };
    }
    mApp = std::make_unique<AppFacts>(mOptions.settings, mOptions.seed, mOutputs, now, gameTime);
    mSdks = std::make_unique<SdkStandIns>(mOptions.settings, SdkContext{mHandOver, mOutputs, mLog});
    mSmtp = std::make_unique<CurlSmtpClient>(
        mOptions.settings.mail,
        CurlSmtpClient::Context{mHandOver, mOutputs, gameTime,
                                mOptions.headlessClock ? CurlSmtpClient::Delivery::Repeatable
                                                       : CurlSmtpClient::Delivery::Live});
    mAudio = std::make_unique<RecordedAudio>(mOutputs, gameTime);
    mDevice = mSdks->sdks();
    mDevice.smtp = mSmtp.get();
    mEngine = std::make_unique<Engine>(
        mOptions.types ? *mOptions.types : AllTypes(), mScenes,
        EngineServices{*mPrefs, mLog, *mApp, mTracer, mOptions.settings.mouseSensitivity,
                       mOptions.settings.maxFrameTime, &mHandOver, &mDevice,
                       mOptions.navCache.get(), mAudio.get()});
}

Session::~Session() = default;

void Session::Launch(int buildIndex) {
    mEngine->Launch(buildIndex, [this] { ZuData::MenuAd2Url = mOptions.settings.menuAd2Url; });
}

void Session::RunSeconds(double seconds, int fps) {
    int frames = int(seconds * fps + 0.5);
    InputFrame none;
    for (int i = 0; i < frames; ++i) Frame(1.0 / fps, none);
}

void Session::Frame(double unscaledDelta, const InputFrame& input) {
    FollowFullScreenAds();  // closed between frames
    mEngine->Frame(unscaledDelta, input);
    FollowFullScreenAds();  // shown by the game during the frame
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
    return std::filesystem::path(FG_SOURCE_DIR) / "scenes";
}
std::filesystem::path DefaultSettingsFile() {
    return std::filesystem::path(FG_SOURCE_DIR) / "settings" / "default.json";
}

SessionOptions ShippedSessionOptions() {
    SessionOptions options;
    options.scenesDir = DefaultScenesDir();
    options.settings = Settings::Load(DefaultSettingsFile());
    return options;
}

}  // namespace fg
