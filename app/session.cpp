#include "app/session.h"

#include <chrono>

#include "app/data_dir.h"
#include "app/game_types.h"
#include "config/JsonReader.h"
#include "config/ZuData.h"
#include "promo/AppChecker.h"

namespace fg {

std::shared_ptr<const SceneLibrary> LoadScenes(const SessionOptions& options) {
    return std::make_shared<const SceneLibrary>(
        SceneLibrary::Load(options.scenesDir, options.types ? *options.types : AllTypes()));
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
    mPackages = std::make_unique<DesktopPackages>(mOptions.settings.installedApps,
                                                  DesktopPackages::XdgDataFolders());
    mDevice.packages = mPackages.get();
    mEngine = std::make_unique<Engine>(
        mOptions.types ? *mOptions.types : AllTypes(), *mScenes,
        EngineServices{*mPrefs, mLog, *mApp, mTracer, mOptions.settings.mouseSensitivity,
                       mOptions.settings.maxFrameTime, &mHandOver, &mDevice,
                       mOptions.navCache.get(), mAudio.get()});
}

Session::~Session() = default;

namespace {
template <class T>
void Apply(const std::optional<T>& value, T& field) {
    if (value) field = *value;
}

void ApplyRecordSettings(const RecordSettings& r) {
    Apply(r.isinSale, ZuData::isinSale);
    Apply(r.showads, ZuData::showads);
    Apply(r.NeedRate, ZuData::NeedRate);
    Apply(r.AddDelay, ZuData::AddDelay);
    Apply(r.AddDelay_lf, ZuData::AddDelay_lf);
    Apply(r.AddDelay_ls, ZuData::AddDelay_ls);
    Apply(r.MAddDelay, ZuData::MAddDelay);
    Apply(r.RateAtNum, ZuData::RateAtNum);
}
}  // namespace

void Session::Launch(int buildIndex) {
    mEngine->Launch(buildIndex, [this] {
        ZuData::MenuAd2Url = mOptions.settings.menuAd2Url;
        ApplyRecordSettings(mOptions.settings.record);
        JsonReader::DefaultMGameUrl = mOptions.settings.gameDataUrl;
        JsonReader::DefaultCommonUrl = mOptions.settings.commonDataUrl;
        AppChecker::GiftGameName = mOptions.settings.giftGameName;
    });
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
    return DataDir() / "scenes";
}
std::filesystem::path ShippedDocumentsDir() {
    return DataDir() / "documents";
}
std::filesystem::path DefaultSettingsFile() {
    return DataDir() / "settings" / "default.json";
}

SessionOptions ShippedSessionOptions() {
    SessionOptions options;
    options.scenesDir = DefaultScenesDir();
    options.settings = Settings::Load(DefaultSettingsFile());
    return options;
}

}  // namespace fg
