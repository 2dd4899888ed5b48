#include "app/play_command.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "app/script_driver.h"
#include "app/session.h"
#include "engine/audio/sdl_speaker.h"
#include "engine/core/outside_text.h"
#include "engine/window/device_overlay.h"
#include "engine/window/frame_pacer.h"
#include "engine/window/frame_stats.h"
#include "engine/window/input_mapper.h"
#include "engine/window/link_opener.h"
#include "engine/window/tier_control.h"
#include "engine/window/window_host.h"
#include "messaging/OneSignalManager.h"

namespace fg {

namespace {

constexpr int kScriptFps = 60;
// The longest step the game takes in one unscripted frame: after a stall of 2.5 s it moves on by
// 0.1 s. The statistics still get the full 2.5 s.
constexpr double kMaxFrameSeconds = 0.1;
constexpr std::size_t kOverlayLines = 14;
constexpr std::size_t kKeptLogLines = 200;  // the rest streams to the console only

std::string Stamp(double time) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", time);
    return buf;
}

// Caught in Open with the other start-up errors, so its text reaches the user and the exit code is
// 2.
struct BadOption : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// --frames alone is enough, without a script: such a run also ignores the player's input, plays no
// sound and has no frame cap unless one is given.
bool Scripted(const PlayOptions& o) {
    return o.frames || !o.script.empty();
}

// Checks the options that depend on each other before it reads any file, then fills in defaults
// for those left empty.
SessionOptions Prepare(const PlayOptions& o, Script& script) {
    if (o.frames && *o.frames < 1) throw BadOption("--frames must be at least 1");
    if (!o.screenshot.empty() && !o.frames)
        throw BadOption("--screenshot needs --frames (the last frame is written)");
    SessionOptions s;
    s.scenesDir = o.scenes.empty() ? DefaultScenesDir() : o.scenes;
    s.settings = LoadSettings(o.settings.empty() ? DefaultSettingsFile() : o.settings);
    s.seed = o.seed;
    // A path given by the user wins even in a scripted run. Without one, a scripted run keeps its
    // preferences in memory, so it neither depends on the player's stored ones nor changes them.
    s.prefsPath = !o.prefs.empty() ? o.prefs : Scripted(o) ? ":memory:" : UserPrefsPath();
    s.headlessClock = Scripted(o);
    s.logKeep = kKeptLogLines;
    script =
        o.script.empty() ? Script::Parse("", "", kScriptFps) : Script::Load(o.script, kScriptFps);
    return s;
}

// Seconds of real time since this run began, for the report of the first frame.
class Stopwatch {
public:
    Stopwatch() : mStart(WindowHost::Now()) {}
    double seconds() const { return WindowHost::Now() - mStart; }

private:
    double mStart;
};

// The speaker, or none (said in the log) on a machine without sound: the game plays on.
std::unique_ptr<SdlSpeaker> OpenSpeaker(float volume, Log& log) {
    try {
        return std::make_unique<SdlSpeaker>(volume);
    } catch (const AudioError& e) {
        log.Warning(std::string(e.what()) + "; playing without sound");
        return nullptr;
    }
}

}  // namespace

DeviceScreen SeenOnDevice(const SdkStandIns& sdks, const PromptQueue& prompts, double now) {
    DeviceScreen shown;
    for (std::string& adUnit : sdks.BannersShown())
        shown.banners.push_back({AdNetwork::AdMob, std::move(adUnit)});
    if (std::vector<ShowingAd> ads = sdks.ShowingAds(); !ads.empty())
        shown.ad = ShownFullScreenAd{ads[0].network, ads[0].format, ads[0].adUnit};
    if (std::optional<std::string> text = sdks.VisibleToast(now)) shown.toast = ShownToast{*text};
    std::optional<DialogRequest> d = sdks.VisibleDialog();
    if (d && prompts.DeviceDialogPresented())
        shown.dialog = ShownDialog{d->title, d->message, d->yes, d->no};
    return shown;
}

// Applies the commands in the order given. They come from two places: the overlay's Show while
// drawing and its Route while input is handed out.
void CarryOut(SdkStandIns& sdks, const std::vector<DeviceCommand>& commands) {
    for (const DeviceCommand& c : commands) switch (c.kind) {
            case DeviceCommand::CloseAd:
                sdks.CloseAd(c.network);
                break;
            case DeviceCommand::WatchAd:
                sdks.WatchAd(c.network);
                break;
            case DeviceCommand::AnswerYes:
            case DeviceCommand::AnswerNo:
                sdks.AnswerDialog(c.kind == DeviceCommand::AnswerYes);
                break;
        }
}

std::optional<std::string> DisplayProblem() {
    return WindowHost::DisplayProblem();
}

std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The fourth conversion catches trailing text: "540x960" fills three fields and passes,
    // "540x960p" fills four and "540x" two, so both are refused.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x')
        return std::nullopt;
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return std::nullopt;
    return std::pair{w, h};
}

namespace {

// One `flickgoal play` run in its steps: Open (options, settings, session, script), OpenWindow
// (the window, its drawing's quality tier), ConnectDevice (links, speaker, the device's screen
// drawn over the game), Loop (the frames), Finish (screenshot, stats). A step that ends the run
// gives its exit code.
class PlayRun {
public:
    PlayRun(const PlayOptions& o, std::ostream& out, std::ostream& err)
        : mOptions(o), mOut(out), mErr(err), mScripted(Scripted(o)), mPushPanel(o.pushPanel) {}

    // An empty optional means go on to the next step; a value ends the run with that exit code.
    int Run() {
        if (std::optional<int> ended = Open()) return *ended;
        if (std::optional<int> ended = OpenWindow()) return *ended;
        ConnectDevice();
        if (std::optional<int> ended = Loop()) return *ended;
        // The hook holds `this`, and the overlay and the window are destroyed before the session,
        // so it is taken off while they still exist.
        mSession->engine().SetDrawHook({});
        return Finish();
    }

private:
    std::optional<int> Open();
    std::optional<int> OpenWindow();
    void ConnectDevice();
    // The engine's draw hook (step 6 of every frame): the device's screen, then the frame.
    void Draw();
    std::optional<int> Loop();
    // Frames a second at most, 0 for none.
    double FrameCap() const {
        // The argument of value_or is evaluated even when a cap was given, so an unscripted run
        // needs mHost here: call this only after OpenWindow has made it.
        return mOptions.fpsCap.value_or(mScripted ? 0 : mHost->refreshRate());
    }
    // The window's events of this frame; false while minimised (the frame is skipped).
    bool Handle(const WindowEvents& ev, double& last);
    // Waits for the frame's turn and times it against the one before.
    void Pace(FramePacer& pacer, double& last);
    void RunFrame(ScriptDriver& driver, InputMapper& mapper);
    int Finish();

    // Held by reference, so the caller's options must outlive the run.
    const PlayOptions& mOptions;
    std::ostream& mOut;
    std::ostream& mErr;
    const bool mScripted;
    Stopwatch mSinceStart;
    Script mScript;
    std::unique_ptr<SdlSpeaker> mSpeaker;  // outlives the session, whose last sounds it hears
    std::unique_ptr<Session> mSession;
    WindowOptions mWindow;
    std::unique_ptr<WindowHost> mHost;
    std::unique_ptr<DeviceOverlay> mDevice;
    std::optional<int> mPinnedTier;  // --tier's, or none: chosen by frame time
    std::optional<TierControl> mTiers;
    bool mOverlay = false, mCapture = false, mPushPanel;
    // A negative mFirstFrame means that no frame has been presented yet.
    double mFirstFrame = -1, mFrameSeconds = 0, mSmoothed = 1.0 / 60;
    // The frames' own time after the first (the game's and the drawing's, without waiting for
    // the next one) and the drawing's part of it: the rest is the engine's.
    double mWorkSeconds = 0, mDrawSeconds = 0;
    std::optional<RgbaImage> mShot;
    FrameStats mStats;
    // Frames finished so far, which makes it the index of the current frame, from 0, until
    // RunFrame ends.
    int mFrame = 0;
};

// All that can fail on the user's input happens here, in one try block, before a window opens.
std::optional<int> PlayRun::Open() {
    try {
        const std::string& tier = mOptions.tier;
        // A scripted run without --tier is pinned to high, so its pictures do not change with the
        // speed of the machine.
        mPinnedTier = PinnedTierOf(tier.empty() ? (mScripted ? "high" : "auto") : tier);
        auto size = ParseWindowSize(mOptions.size);
        if (!size) throw BadOption("--size must be WIDTHxHEIGHT, each 64 to 8192 (like 540x960)");
        std::tie(mWindow.width, mWindow.height) = *size;
        SessionOptions options = Prepare(mOptions, mScript);
        options.logEcho = [&out = mOut](const LogLine& l) { out << PrintedLine(l) << '\n'; };
        mSession = std::make_unique<Session>(std::move(options));
        // These checks need the session's type registry and scene list, so they follow its
        // construction. They come before the launch so that a bad script is reported at once and
        // not halfway through a run.
        CheckCalls(mScript, mSession->engine().types());
        CheckSceneNames(mScript, mSession->scenes());
        int count = mSession->scenes().count();
        // Build indices start at 0: with 3 scenes, 0 to 2 pass, while -1 and 3 are refused.
        if (mOptions.scene && (*mOptions.scene < 0 || *mOptions.scene >= count))
            throw BadOption("--scene: no scene with build index " +
                            std::to_string(*mOptions.scene) + " (the build order has " +
                            std::to_string(count) + ")");
    } catch (const std::exception& e) {  // options, scenes, settings, script, preferences
        mErr << "flickgoal play: " << PrintableLine(e.what()) << "\n";
        return 2;
    }
    return std::nullopt;
}

std::optional<int> PlayRun::OpenWindow() {
    mWindow.screenWidth = mSession->settings().screenWidth;
    mWindow.screenHeight = mSession->settings().screenHeight;
    // Statistics turn vsync off, because waiting for the display would hide what a frame really
    // costs.
    mWindow.vsync = mOptions.vsync && !mOptions.stats;
    try {
        mHost = std::make_unique<WindowHost>(mWindow);
    } catch (const NoDisplayError& e) {
        mErr << "flickgoal play: " << PrintableLine(e.what()) << "; flickgoal demo runs headless\n";
        return 2;
    } catch (const WindowError& e) {
        mErr << "flickgoal play: " << PrintableLine(e.what()) << "\n";
        return 1;
    }
    double cap = FrameCap();
    try {
        // The last argument is the time one frame may take: a cap of 120 gives about 8.3 ms, and
        // no cap counts as 60 frames a second, about 16.7 ms.
        mTiers.emplace(*mHost, mPinnedTier, 1 / (cap > 0 ? cap : 60.0));
    } catch (const std::exception& e) {  // a tier the driver cannot draw at
        mErr << "flickgoal play: " << PrintableLine(e.what()) << "\n";
        return 1;
    }
    return std::nullopt;
}

void PlayRun::ConnectDevice() {
    Session& s = *mSession;
    s.notifications().SetBringForward(mHost->Raiser());
    // A scripted run gets neither a link opener nor a speaker, so it opens nothing on the desktop
    // and makes no sound.
    if (!mScripted) {
        s.app().SetOpener([](const std::string& link) { OpenOnDesktop(DesktopLink(link)); });
        mSpeaker = OpenSpeaker(mOptions.volume, s.log());
        // The session gets a plain pointer while this object keeps ownership; it is null when
        // OpenSpeaker found no sound.
        s.audio().SetSpeaker(mSpeaker.get());
    }
    mDevice = std::make_unique<DeviceOverlay>(mHost->textMeasure());
    mDevice->SetScreenSize(float(mWindow.screenWidth), float(mWindow.screenHeight));
    // Set last, since Draw uses mDevice and mHost without checking them.
    s.engine().SetDrawHook([this] { Draw(); });
}

void PlayRun::Draw() {
    Session& s = *mSession;
    // The device's screen runs on real time: the game may be paused behind an ad.
    double real = mScripted ? 1.0 / kScriptFps : mFrameSeconds;
    DeviceScreen shown = SeenOnDevice(s.sdks(), s.engine().ui().prompts(), s.world().clock().time);
    if (std::optional<ShownNotification> n = s.notifications().Banner(s.world().clock().time))
        shown.notification = ShownNotificationBanner{s.settings().productName, n->title, n->body};
    CarryOut(s.sdks(), mDevice->Show(std::move(shown), real));
    OverlayInfo info;
    if (mOverlay) {
        // The milliseconds are those of the latest frame, but the rate comes from the smoothed
        // time so that it stays readable: 0.02 s shows as 50.
        info = {mFrameSeconds * 1000, mSmoothed > 0 ? 1 / mSmoothed : 0, {}};
        for (const LogLine& l : s.log().lines(kOverlayLines)) info.log.push_back(PrintedLine(l));
    }
    // Scripted runs draw every frame: their frame times and pictures are the point.
    std::function<void(ImmediateGui&)> panel;
    if (mPushPanel && OneSignalManager::mee)
        panel = [](ImmediateGui& gui) {
            // Checked again because the panel is called later than it was made.
            if (OneSignalManager::mee) OneSignalManager::mee->OnGUIA(gui);
        };
    Stopwatch drawing;
    // When nothing was drawn, nothing is presented and neither the drawing time nor the first
    // frame's time is recorded.
    if (!mHost->Draw(s.world(), s.engine().ui(), mDevice->items(), mOverlay ? &info : nullptr,
                     mScripted || mCapture, panel))
        return;
    // The picture must be read before Present, because the back buffer's content is undefined
    // after the swap.
    if (mCapture) mShot = mHost->ReadFrame();
    mHost->Present();
    mDrawSeconds += drawing.seconds();
    if (mFirstFrame < 0) mFirstFrame = mSinceStart.seconds();
}

std::optional<int> PlayRun::Loop() {
    Session& s = *mSession;
    FramePacer pacer(FrameCap());
    try {
        s.Launch(mOptions.scene.value_or(0));
        ScriptDriver driver(s, std::move(mScript));
        InputMapper mapper;
        // Taken after Launch, so loading the first scene does not count as frame time.
        double last = WindowHost::Now();
        while (!mOptions.frames || mFrame < *mOptions.frames) {
            // Without a mapper the player's input does not reach a scripted run, but its window
            // events are still handled: closing the window ends it early.
            WindowEvents ev = mHost->Poll(mScripted ? nullptr : &mapper);
            if (ev.quit) break;
            // A skipped turn does not raise mFrame, so time spent minimised uses up none of the
            // --frames count.
            if (!Handle(ev, last)) continue;
            Pace(pacer, last);
            RunFrame(driver, mapper);
        }
        // Pace records a frame only when the next one starts. Of three frames, it adds the first
        // two and this line adds the third.
        if (mFrame > 0) mStats.Add(WindowHost::Now() - last);  // the last frame
        s.Quit();
    } catch (const ScriptError& e) {
        mErr << "flickgoal play: " << PrintableLine(e.what()) << "\n";
        return 2;
    } catch (const std::exception& e) {
        mErr << "flickgoal play: failed at game time " << Stamp(s.world().clock().time) << ": "
             << PrintableLine(e.what()) << "\n";
        return 1;
    }
    return std::nullopt;
}

bool PlayRun::Handle(const WindowEvents& ev, double& last) {
    Session& s = *mSession;
    if (ev.overlayKey) mOverlay = !mOverlay;
    if (ev.panelKey) mPushPanel = !mPushPanel;
    if (ev.muteKey && mSpeaker)
        s.log().Info(mSpeaker->ToggleMute() ? "sound muted (M)" : "sound on (M)");
    if (ev.minimized) s.Pause(true);
    // Asks for the window's present state instead of trusting the event, so the sound follows the
    // final state when both events arrive in one poll.
    if (mSpeaker && (ev.minimized || ev.restored)) mSpeaker->Hold(mHost->minimized());
    if (ev.restored) {
        s.Pause(false);
        // Without this, the whole time spent minimised would count as one very long frame.
        last = WindowHost::Now();
    }
    if (mHost->minimized()) {
        mHost->Wait(100);
        return false;
    }
    return true;
}

void PlayRun::Pace(FramePacer& pacer, double& last) {
    if (double wait = pacer.WaitBefore(WindowHost::Now()); wait > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    // Read after the sleep, so a frame's time includes its wait and the frame rate shown is the
    // one the player sees.
    double now = WindowHost::Now();
    mFrameSeconds = now - last;
    last = now;
    // At frame 0 the value only covers the time since the loop began, which is not a frame's
    // length.
    if (mFrame > 0) mStats.Add(mFrameSeconds);  // the frame before this one
    // Moves a twentieth of the way to the new value: from 16.7 ms, a frame of 36.7 ms raises it to
    // 17.7 ms.
    mSmoothed += (mFrameSeconds - mSmoothed) * 0.05;
    // Decided before the frame runs because Draw reads it. With --frames 10 it is true when mFrame
    // is 9.
    mCapture = mOptions.frames && mFrame == *mOptions.frames - 1 && !mOptions.screenshot.empty();
}

void PlayRun::RunFrame(ScriptDriver& driver, InputMapper& mapper) {
    Stopwatch work;
    mSession->engine().ui().SetScreenEdges(mHost->screenEdges());
    if (mScripted) {
        driver.Frame();
    } else {
        InputFrame input = mapper.TakeFrame();
        // The device's screen gets the input before the game does, so an ad closed by this tap is
        // already closed when the game's frame runs.
        CarryOut(mSession->sdks(), mDevice->Route(input));
        if (mPushPanel) mHost->PanelPointer(input);
        mSession->Frame(std::min(mFrameSeconds, kMaxFrameSeconds), input);
    }
    // The engine calls Draw within the frame, so this time includes the drawing; Finish subtracts
    // mDrawSeconds to get the engine's share.
    double own = work.seconds();
    mWorkSeconds += own;
    // Clears both sums after frame 0, so they cover one frame fewer than mFrame counts.
    if (mFrame == 0) mWorkSeconds = mDrawSeconds = 0;  // the first frame sets up
    mTiers->Frame(own);
    ++mFrame;
}

int PlayRun::Finish() {
    if (!mOptions.screenshot.empty()) {
        // There is no picture if the window was closed before the last frame or that frame was not
        // drawn; this counts as a failure, and the statistics are not printed.
        if (!mShot || !WritePng(mOptions.screenshot, *mShot)) {
            mErr << "flickgoal play: cannot write the screenshot to "
                 << mOptions.screenshot.string() << "\n";
            return 1;
        }
    }
    if (mOptions.stats) {
        FrameSummary f = mStats.Summary();
        // Matches the sums, which leave out the first frame: 10 frames divide by 9. A run of one
        // frame or none divides by 1 instead of zero.
        double n = mFrame > 1 ? mFrame - 1 : 1;
        char line[384];
        std::snprintf(
            line, sizeof line,
            "stats: %d frames, %.1f fps, frame time median %.2f ms, 99th percentile %.2f ms, "
            "worst %.2f ms; first frame on screen %.3f s after start; a frame's mean cost "
            "%.3f ms, of which drawing %.3f ms and the engine %.3f ms\n",
            f.frames, f.fps, f.medianMs, f.p99Ms, f.worstMs, mFirstFrame, mWorkSeconds * 1000 / n,
            mDrawSeconds * 1000 / n, (mWorkSeconds - mDrawSeconds) * 1000 / n);
        mOut << line << "stats: " << mHost->glDescription() << '\n';
        mOut << "stats: " << mTiers->Report() << '\n';
    }
    mOut.flush();
    return 0;
}

}  // namespace

// The PlayRun is a temporary, so the window, session and speaker are gone by the time the caller
// gets the exit code.
int RunPlay(const PlayOptions& o, std::ostream& out, std::ostream& err) {
    return PlayRun(o, out, err).Run();
}

}  // namespace fg
