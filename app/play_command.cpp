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
constexpr double kMaxFrameSeconds = 0.1;
constexpr std::size_t kOverlayLines = 14;
constexpr std::size_t kKeptLogLines = 200;  // the rest streams to the console only

std::string Stamp(double time) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", time);
    return buf;
}

struct BadOption : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool Scripted(const PlayOptions& o) {
    return o.frames || !o.script.empty();
}

SessionOptions Prepare(const PlayOptions& o, Script& script) {
    if (o.frames && *o.frames < 1) throw BadOption("--frames must be at least 1");
    if (!o.screenshot.empty() && !o.frames)
        throw BadOption("--screenshot needs --frames (the last frame is written)");
    SessionOptions s;
    s.scenesDir = o.scenes.empty() ? DefaultScenesDir() : o.scenes;
    s.settings = LoadSettings(o.settings.empty() ? DefaultSettingsFile() : o.settings);
    s.seed = o.seed;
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

DeviceScreen SeenOnDevice(const SdkStandIns& sdks, double now) {
    DeviceScreen shown;
    for (std::string& adUnit : sdks.BannersShown())
        shown.banners.push_back({AdNetwork::AdMob, std::move(adUnit)});
    if (std::vector<ShowingAd> ads = sdks.ShowingAds(); !ads.empty())
        shown.ad = ShownFullScreenAd{ads[0].network, ads[0].format, ads[0].adUnit};
    if (std::optional<std::string> text = sdks.VisibleToast(now)) shown.toast = ShownToast{*text};
    if (std::optional<DialogRequest> d = sdks.VisibleDialog())
        shown.dialog = ShownDialog{d->title, d->message, d->yes, d->no};
    return shown;
}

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
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x')
        return std::nullopt;
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return std::nullopt;
    return std::pair{w, h};
}

int RunPlay(const PlayOptions& o, std::ostream& out, std::ostream& err) {
    Stopwatch sinceStart;
    Script script;
    std::unique_ptr<SdlSpeaker> speaker;  // outlives the session, whose last sounds it hears
    std::unique_ptr<Session> session;
    WindowOptions window;
    std::optional<int> pinnedTier;
    try {
        pinnedTier = PinnedTierOf(o.tier.empty() ? (Scripted(o) ? "high" : "auto") : o.tier);
        auto size = ParseWindowSize(o.size);
        if (!size) throw BadOption("--size must be WIDTHxHEIGHT, each 64 to 8192 (like 540x960)");
        std::tie(window.width, window.height) = *size;
        SessionOptions options = Prepare(o, script);
        options.logEcho = [&out](const LogLine& l) { out << PrintedLine(l) << '\n'; };
        session = std::make_unique<Session>(std::move(options));
        CheckCalls(script, session->engine().types());
        CheckSceneNames(script, session->scenes());
        if (o.scene && (*o.scene < 0 || *o.scene >= session->scenes().count()))
            throw BadOption("--scene: no scene with build index " + std::to_string(*o.scene) +
                            " (the build order has " + std::to_string(session->scenes().count()) +
                            ")");
    } catch (const std::exception& e) {  // options, scenes, settings, script, preferences
        err << "flickgoal play: " << PrintableLine(e.what()) << "\n";
        return 2;
    }
    Session& s = *session;
    window.screenWidth = s.settings().screenWidth;
    window.screenHeight = s.settings().screenHeight;
    window.vsync = o.vsync && !o.stats;

    std::unique_ptr<WindowHost> host;
    try {
        host = std::make_unique<WindowHost>(window);
    } catch (const NoDisplayError& e) {
        err << "flickgoal play: " << PrintableLine(e.what()) << "; flickgoal demo runs headless\n";
        return 2;
    } catch (const WindowError& e) {
        err << "flickgoal play: " << PrintableLine(e.what()) << "\n";
        return 1;
    }

    s.notifications().SetBringForward(host->Raiser());
    bool scripted = Scripted(o);
    if (!scripted) {
        s.app().SetOpener([](const std::string& link) { OpenOnDesktop(DesktopLink(link)); });
        speaker = OpenSpeaker(o.volume, s.log());
        s.audio().SetSpeaker(speaker.get());
    }

    bool overlay = false, capture = false, pushPanel = o.pushPanel;
    double firstFrame = -1, frameSeconds = 0, smoothed = 1.0 / 60;
    // The frames' own time after the first (the game's and the drawing's, without waiting for
    // the next one) and the drawing's part of it: the rest is the engine's.
    double workSeconds = 0, drawSeconds = 0;
    std::optional<RgbaImage> shot;
    DeviceOverlay device(host->textMeasure());
    device.SetScreenSize(float(window.screenWidth), float(window.screenHeight));
    s.engine().SetDrawHook([&] {
        // The device's screen runs on real time: the game may be paused behind an ad.
        double real = scripted ? 1.0 / kScriptFps : frameSeconds;
        DeviceScreen shown = SeenOnDevice(s.sdks(), s.world().clock().time);
        if (std::optional<ShownNotification> n = s.notifications().Banner(s.world().clock().time))
            shown.notification =
                ShownNotificationBanner{s.settings().productName, n->title, n->body};
        CarryOut(s.sdks(), device.Show(std::move(shown), real));
        OverlayInfo info;
        if (overlay) {
            info = {frameSeconds * 1000, smoothed > 0 ? 1 / smoothed : 0, {}};
            for (const LogLine& l : s.log().lines(kOverlayLines))
                info.log.push_back(PrintedLine(l));
        }
        // Scripted runs draw every frame: their frame times and pictures are the point.
        std::function<void(ImmediateGui&)> panel;
        if (pushPanel && OneSignalManager::mee)
            panel = [](ImmediateGui& gui) {
                if (OneSignalManager::mee) OneSignalManager::mee->OnGUIA(gui);
            };
        Stopwatch drawing;
        if (!host->Draw(s.world(), s.engine().ui(), device.items(), overlay ? &info : nullptr,
                        scripted || capture, panel))
            return;
        if (capture) shot = host->ReadFrame();
        host->Present();
        drawSeconds += drawing.seconds();
        if (firstFrame < 0) firstFrame = sinceStart.seconds();
    });

    FrameStats stats;
    double cap = o.fpsCap.value_or(scripted ? 0 : host->refreshRate());
    FramePacer pacer(cap);
    std::optional<TierControl> tiers;
    try {
        tiers.emplace(*host, pinnedTier, 1 / (cap > 0 ? cap : 60.0));
    } catch (const std::exception& e) {  // a tier the driver cannot draw at
        err << "flickgoal play: " << PrintableLine(e.what()) << "\n";
        return 1;
    }
    int frame = 0;
    try {
        s.Launch(o.scene.value_or(0));
        ScriptDriver driver(s, std::move(script));
        InputMapper mapper;
        double last = WindowHost::Now();
        while (!o.frames || frame < *o.frames) {
            WindowEvents ev = host->Poll(scripted ? nullptr : &mapper);
            if (ev.quit) break;
            if (ev.overlayKey) overlay = !overlay;
            if (ev.panelKey) pushPanel = !pushPanel;
            if (ev.muteKey && speaker)
                s.log().Info(speaker->ToggleMute() ? "sound muted (M)" : "sound on (M)");
            if (ev.minimized) s.Pause(true);
            if (speaker && (ev.minimized || ev.restored)) speaker->Hold(host->minimized());
            if (ev.restored) {
                s.Pause(false);
                last = WindowHost::Now();
            }
            if (host->minimized()) {
                host->Wait(100);
                continue;
            }
            if (double wait = pacer.WaitBefore(WindowHost::Now()); wait > 0)
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            double now = WindowHost::Now();
            frameSeconds = now - last;
            last = now;
            if (frame > 0) stats.Add(frameSeconds);  // the frame before this one
            smoothed += (frameSeconds - smoothed) * 0.05;
            capture = o.frames && frame == *o.frames - 1 && !o.screenshot.empty();
            Stopwatch work;
            if (scripted) {
                driver.Frame();
            } else {
                InputFrame input = mapper.TakeFrame();
                CarryOut(s.sdks(), device.Route(input));
                if (pushPanel) host->PanelPointer(input);
                s.Frame(std::min(frameSeconds, kMaxFrameSeconds), input);
            }
            double own = work.seconds();
            workSeconds += own;
            if (frame == 0) workSeconds = drawSeconds = 0;  // the first frame sets up
            tiers->Frame(own);
            ++frame;
        }
        if (frame > 0) stats.Add(WindowHost::Now() - last);  // the last frame
        s.Quit();
    } catch (const ScriptError& e) {
        err << "flickgoal play: " << PrintableLine(e.what()) << "\n";
        return 2;
    } catch (const std::exception& e) {
        err << "flickgoal play: failed at game time " << Stamp(s.world().clock().time) << ": "
            << PrintableLine(e.what()) << "\n";
        return 1;
    }
    s.engine().SetDrawHook({});

    if (!o.screenshot.empty()) {
        if (!shot || !WritePng(o.screenshot, *shot)) {
            err << "flickgoal play: cannot write the screenshot to " << o.screenshot.string()
                << "\n";
            return 1;
        }
    }
    if (o.stats) {
        FrameSummary f = stats.Summary();
        double n = frame > 1 ? frame - 1 : 1;
        char line[384];
        std::snprintf(
            line, sizeof line,
            "stats: %d frames, %.1f fps, frame time median %.2f ms, 99th percentile %.2f ms, "
            "worst %.2f ms; first frame on screen %.3f s after start; a frame's mean cost "
            "%.3f ms, of which drawing %.3f ms and the engine %.3f ms\n",
            f.frames, f.fps, f.medianMs, f.p99Ms, f.worstMs, firstFrame, workSeconds * 1000 / n,
            drawSeconds * 1000 / n, (workSeconds - drawSeconds) * 1000 / n);
        out << line << "stats: " << host->glDescription() << '\n';
        out << "stats: " << tiers->Report() << '\n';
    }
    out.flush();
    return 0;
}

}  // namespace fg
