// The game in a browser page: the window host on SDL2's Emscripten backend (a WebGL2 canvas,
// the page's touches as fingers), one frame per animation frame of the browser through
// emscripten_set_main_loop (the page must return to the browser between frames), in real time.
// The page reads the game's state through fg_page_report (the headless report, as JSON) and its
// frame rate and frame costs through fg_page_frames.
//
// ?demo=N plays level N's demo script (scenes/demo/levelNN.txt) as `flickgoal sim --scene N
// --script ... --seconds 8` does: frames of 1/60 s of game time, one per animation frame, on the
// repeatable clock with preferences in memory; after those 8 s the page holds its last frame.
// ?demo=N&unpaced runs those frames one per turn of the browser's event loop instead, as fast
// as it goes, like a native window without a frame cap.
#include <emscripten/console.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/data_dir.h"
#include "app/play_command.h"
#include "app/report.h"
#include "app/script.h"
#include "app/script_driver.h"
#include "app/session.h"
#include "engine/window/device_overlay.h"
#include "engine/window/frame_stats.h"
#include "engine/window/input_mapper.h"
#include "engine/window/link_opener.h"
#include "engine/window/tier_control.h"
#include "engine/window/window_host.h"
#include "web/page/page_device.h"
#include "web/page/page_sound.h"
#include "web/page/synced_vfs.h"

// Opens `url` in a new tab of the browser, with no handle back to the page.
EM_JS(void, fg_page_open_tab, (const char* url),
      { window.open(UTF8ToString(url), "_blank", "noopener"); });

namespace fg {
namespace {

// A deployment's settings served beside the page (page_env.js), read in place of the packed ones.
constexpr const char* kServedSettings = "/served/settings.json";

constexpr double kMaxFrameSeconds = 0.1;
constexpr int kDemoFps = 60;
constexpr double kDemoSeconds = 8;
constexpr float kVolume = 0.8f;  // as the window's default
// The intervals between animation frames a tier must hold (their median), from which the page
// chooses its drawing's quality tier: a browser paces its frames, so a page at the display's
// rate shows no room to spare and a lowered tier is not raised again.
constexpr double kTierBudgetSeconds = 1.0 / 50;

struct Page {
    std::unique_ptr<PageSound> sound;  // outlives the session, whose last sounds it hears
    std::unique_ptr<Session> session;
    std::unique_ptr<WindowHost> host;
    std::unique_ptr<DeviceOverlay> device;
    std::unique_ptr<TierControl> tiers;
    std::unique_ptr<ScriptDriver> demo;  // with ?demo=N
    InputMapper mapper;
    ScreenKeeper screen;
    bool hidden = false;  // the page is out of view: the app is in the background
    double last = 0, frameSeconds = 0, firstFrame = -1, started = 0;
    double stepSeconds = 0;   // the game time of every frame (?fps=N), or 0: the wall clock's
    bool firstDrawn = false;  // a frame was drawn: the first one ends with the frame's return
    // Frame costs, ms: the whole frame and its drawing (the rest is the engine's).
    double frameMs = 0, drawMs = 0;
    FrameStats intervals;  // between animation frames
    std::string report;    // what fg_page_report or fg_page_frames last returned
    // The log lines echoed since the last flush. The console takes a frame's lines as one
    // message: a message costs a trip through the browser's console (and the DevTools client
    // when one is attached), and a level with defenders logs several lines a frame. The page
    // has no threads: every line comes on the main thread.
    std::string echoed;
};

Page* gPage = nullptr;  // the page's one game, for the browser's callbacks

void FlushLog(Page& p) {
    std::string lines;
    lines.swap(p.echoed);
    if (lines.empty()) return;
    lines.pop_back();  // the last line's newline: the console ends each message with one
    emscripten_console_log(lines.c_str());
}

void PlayFrame() {
    Page& p = *gPage;
    Session& s = *p.session;
    bool demoOver = p.demo && s.world().clock().time >= kDemoSeconds - 1e-9;
    WindowEvents events = p.host->Poll(p.demo ? nullptr : &p.mapper);
    if (demoOver) return;
    if (SdlSpeaker* speaker = p.sound ? p.sound->speaker() : nullptr) {
        if (events.muteKey)
            s.log().Info(speaker->ToggleMute() ? "sound muted (M)" : "sound on (M)");
        if (events.minimized || events.restored) speaker->Hold(p.host->minimized());
        p.sound->Watch();
    }
    if (events.minimized) s.Pause(true);
    if (events.restored) s.Pause(false);
    double now = WindowHost::Now();
    bool counted = p.firstFrame >= 0;  // the frames after the first one drawn
    p.frameSeconds = now - p.last;
    if (counted) {
        p.intervals.Add(p.frameSeconds);
        p.tiers->Frame(p.frameSeconds);
    }
    p.last = now;
    s.engine().ui().SetScreenEdges(p.host->screenEdges());
    if (p.demo) {
        p.frameSeconds = 1.0 / kDemoFps;
        try {
            p.demo->Frame(kDemoSeconds);
        } catch (const std::exception& e) {  // an event of the script that cannot be played
            FlushLog(p);
            std::printf("flickgoal: the demo stops at game time %.3f: %s\n", s.world().clock().time,
                        e.what());
            emscripten_cancel_main_loop();
            return;
        }
    } else {
        InputFrame input = p.mapper.TakeFrame();
        CarryOut(s.sdks(), p.device->Route(input));
        s.Frame(p.stepSeconds > 0 ? p.stepSeconds : std::min(p.frameSeconds, kMaxFrameSeconds),
                input);
        p.screen.Follow(s.world());
    }
    if (counted) p.frameMs += (WindowHost::Now() - now) * 1000;
    if (p.firstDrawn && !counted) {
        // Its shaders and pipelines are compiled now, in the browser's GPU process: waiting for
        // them here keeps them from holding up the frames after it. The intervals begin as the
        // first frame goes to the screen.
        p.host->Finish();
        p.last = WindowHost::Now();
        p.firstFrame = p.last - p.started;
    }
}

void Frame() {
    PlayFrame();
    FlushLog(*gPage);
}

// The page going out of view (another tab or app, the screen off) is the app going to the
// background, as a minimised window is: the game hears the pause at once, the sound holds and
// no frame runs until the page is in view again, which resumes them all.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    Page& p = *gPage;
    bool hidden = event->hidden;
    if (hidden == p.hidden || !p.session) return EM_TRUE;
    p.hidden = hidden;
    if (SdlSpeaker* speaker = p.sound ? p.sound->speaker() : nullptr) speaker->Hold(hidden);
    if (hidden) {
        emscripten_pause_main_loop();
    } else {
        emscripten_resume_main_loop();
        p.last = WindowHost::Now();  // the time away is no frame's
    }
    p.session->Pause(hidden);
    FlushLog(p);
    return EM_TRUE;
}

// The number in the environment variable `name` (set by the page's pre-js), or -1.
int RequestedNumber(const char* name) {
    const char* text = std::getenv(name);
    int number = -1;
    if (!text) return number;
    const char* end = text + std::strlen(text);
    auto [at, error] = std::from_chars(text, end, number);
    return error == std::errc() && at == end ? number : -1;
}

// The build index the page's address asks for (?scene=N, as `flickgoal play --scene N`; the
// page's pre-js hands it over as FLICKGOAL_PAGE_SCENE), or 0: the launch.
int RequestedScene(int count) {
    int scene = RequestedNumber("FLICKGOAL_PAGE_SCENE");
    return scene >= 0 && scene < count ? scene : 0;
}

// The game time of every frame that ?fps=N asks for (1/N s, as `flickgoal sim --fps N`): a
// player's touches then meet the same game frames however long the browser's frames take, as
// the page's tests on a loaded machine need. 0 without it: each frame the wall clock's time.
double StepSeconds() {
    if (!std::getenv("FLICKGOAL_PAGE_FPS")) return 0;
    int fps = RequestedNumber("FLICKGOAL_PAGE_FPS");
    if (fps < 1 || fps > 1000)
        throw std::runtime_error(std::string("?fps=") + std::getenv("FLICKGOAL_PAGE_FPS") +
                                 ": not a whole number of frames a second from 1 to 1000");
    return 1.0 / fps;
}

// Level `level`'s demo script; only a level of the build order names a file.
Script DemoScript(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", level);
    return Script::Load(DefaultScenesDir() / "demo" / name, kDemoFps);
}

void Start() {
    Page& p = *gPage;
    SessionOptions options = ShippedSessionOptions();
    if (std::filesystem::exists(kServedSettings)) options.settings = LoadSettings(kServedSettings);
    int demo = RequestedNumber("FLICKGOAL_PAGE_DEMO");
    p.stepSeconds = StepSeconds();
    options.headlessClock = demo >= 0;
    if (!InstallSyncedVfs()) throw std::runtime_error("SQLite has no file system to build on");
    options.prefsPath = demo >= 0 ? ":memory:" : UserPrefsPath();  // on IndexedDB (page_env.js)
    options.logEcho = [&p](const LogLine& l) { p.echoed.append(PrintedLine(l)).append("\n"); };
    p.session = std::make_unique<Session>(std::move(options));
    Session& s = *p.session;
    WindowOptions window;
    window.screenWidth = s.settings().screenWidth;
    window.screenHeight = s.settings().screenHeight;
    p.host = std::make_unique<WindowHost>(window);
    s.log().Info("web: " + p.host->glDescription() +
                 (s.settings().mail.relayUrl.empty()
                      ? "; mail is unavailable: a page has no sockets for SMTP, and no mail relay"
                        " is configured (setting mail.relayUrl)"
                      : "; mail goes through the relay " + s.settings().mail.relayUrl));
    // A store link becomes the store's web page, as on the desktop; only a web address opens.
    s.app().SetOpener([&s](const std::string& link) {
        std::string url = DesktopLink(link);
        if (url.starts_with("https://") || url.starts_with("http://"))
            fg_page_open_tab(url.c_str());
        else
            s.log().Warning("link " + url +
                            " not opened: a page opens only http:// and https:// links");
    });
    // A demo is silent, as a scripted window is.
    if (demo < 0) {
        p.sound = std::make_unique<PageSound>(kVolume, s.log());
        s.audio().SetSpeaker(p.sound->speaker());
    }
    // ?tier=NAME pins the drawing's quality tier; a demo's is the best unless it says.
    const char* tier = std::getenv("FLICKGOAL_PAGE_TIER");
    p.tiers = std::make_unique<TierControl>(
        *p.host, PinnedTierOf(tier ? tier : (demo >= 0 ? "high" : "auto")), kTierBudgetSeconds);
    p.device = std::make_unique<DeviceOverlay>(p.host->textMeasure());
    p.device->SetScreenSize(float(window.screenWidth), float(window.screenHeight));
    s.engine().SetDrawHook([&p, &s] {
        DeviceScreen shown =
            SeenOnDevice(s.sdks(), s.engine().ui().prompts(), s.world().clock().time);
        if (std::optional<ShownNotification> n = s.notifications().Banner(s.world().clock().time))
            shown.notification =
                ShownNotificationBanner{s.settings().productName, n->title, n->body};
        CarryOut(s.sdks(), p.device->Show(std::move(shown), p.frameSeconds));
        double drawStart = WindowHost::Now();
        if (!p.host->Draw(s.world(), s.engine().ui(), p.device->items(), nullptr, false)) return;
        p.host->Present();
        if (p.firstFrame >= 0)
            p.drawMs += (WindowHost::Now() - drawStart) * 1000;
        else
            p.firstDrawn = true;
    });
    if (demo >= 0) {
        if (demo < 1 || demo >= s.scenes().count())
            throw std::runtime_error("?demo=" + std::to_string(demo) + ": no such level (1 to " +
                                     std::to_string(s.scenes().count() - 1) + ")");
        Script script = DemoScript(demo);
        CheckSceneNames(script, s.scenes());
        s.Launch(demo);
        p.demo = std::make_unique<ScriptDriver>(s, std::move(script));
    } else {
        s.Launch(RequestedScene(s.scenes().count()));
    }
    p.last = WindowHost::Now();
}

}  // namespace
}  // namespace fg

extern "C" {
// The headless report of the game now (scene, objects with their texts, prefs, outputs, log).
EMSCRIPTEN_KEEPALIVE const char* fg_page_report() {
    fg::gPage->report = fg::ReportText(*fg::gPage->session);
    return fg::gPage->report.c_str();
}
// The game time now, s: the clock of the frames' input edges (a press's and a release's time).
EMSCRIPTEN_KEEPALIVE double fg_page_time() {
    return fg::gPage->session ? fg::gPage->session->world().clock().time : 0;
}
// The buttons the device's own screen shows now (a dialog's, an ad's), as JSON: each one's
// text, action ("yes", "no", "close") and rectangle in screen pixels ([x, y, width, height],
// lower-left corner, y upwards), where a tap presses it; none before the page has started, or
// when it could not.
EMSCRIPTEN_KEEPALIVE const char* fg_page_device_buttons() {
    static const std::vector<fg::DeviceItem> kNoItems;
    fg::Page& p = *fg::gPage;
    nlohmann::json buttons = nlohmann::json::array();
    for (const fg::DeviceItem& item : p.device ? p.device->items() : kNoItems) {
        if (item.action == fg::DeviceAction::None) continue;
        const char* action = item.action == fg::DeviceAction::AnswerYes  ? "yes"
                             : item.action == fg::DeviceAction::AnswerNo ? "no"
                                                                         : "close";
        buttons.push_back(
            {{"text", item.text},
             {"action", action},
             {"rect", {item.rect.x, item.rect.y, item.rect.width, item.rect.height}}});
    }
    p.report = buttons.dump();
    return p.report.c_str();
}
// Where the game's screen is on the canvas, as JSON: its top-left corner ("x", "y", canvas
// pixels), canvas pixels per screen pixel ("scale"), and its size in screen pixels ("width",
// "height"); a tap at canvas point (x + sx * scale, y + (height - sy) * scale) is screen point
// (sx, sy).
EMSCRIPTEN_KEEPALIVE const char* fg_page_screen() {
    fg::Page& p = *fg::gPage;
    fg::Letterbox box = p.host ? p.host->letterbox() : fg::Letterbox{};
    p.report = nlohmann::json{{"x", box.x},
                              {"y", box.y},
                              {"scale", box.scale},
                              {"width", box.screenWidth},
                              {"height", box.screenHeight}}
                   .dump();
    return p.report.c_str();
}
// The page goes (closed, reloaded or left: the browser's pagehide). A page cannot wait, so this
// is as far as a quit goes here: the feedback mails still in their second are posted now, and
// the log says what is in flight, which the browser finishes after the page (its POSTs are
// fetched with keepalive).
EMSCRIPTEN_KEEPALIVE void fg_page_quit() {
    fg::Page& p = *fg::gPage;
    if (!p.session) return;
    p.session->Quit();
    fg::FlushLog(p);
}
// Seconds from the start of main to the first frame drawn; negative before it.
EMSCRIPTEN_KEEPALIVE double fg_page_first_frame() {
    return fg::gPage->firstFrame;
}
// The frames after the first one, as JSON: how many, the rate and the intervals between them
// (median, 99th percentile, worst, ms), and the mean cost of a frame in the page: the whole,
// its drawing (WebGL calls), and the engine's (the rest); and the quality tier drawn at, with
// its changes ("tier", TierControl's Report). A demo's count stops with it.
EMSCRIPTEN_KEEPALIVE const char* fg_page_frames() {
    fg::Page& p = *fg::gPage;
    fg::FrameSummary f = p.intervals.Summary();
    double n = f.frames > 0 ? f.frames : 1;
    nlohmann::json frames{{"frames", f.frames},
                          {"fps", f.fps},
                          {"medianMs", f.medianMs},
                          {"p99Ms", f.p99Ms},
                          {"worstMs", f.worstMs},
                          {"frameMs", p.frameMs / n},
                          {"drawMs", p.drawMs / n},
                          {"engineMs", (p.frameMs - p.drawMs) / n},
                          {"tier", p.tiers ? p.tiers->Report() : std::string()}};
    p.report = frames.dump();
    return p.report.c_str();
}
}

int main() {
    static fg::Page page;
    fg::gPage = &page;
    page.started = fg::WindowHost::Now();
    try {
        fg::Start();
        fg::FlushLog(page);
    } catch (const std::exception& e) {  // settings, scenes, preferences, the demo's script
        fg::FlushLog(page);
        std::printf("flickgoal: the page cannot start: %s\n", e.what());
        return 1;
    }
    emscripten_set_visibilitychange_callback(nullptr, false, fg::OnVisibility);
    emscripten_set_main_loop(fg::Frame, 0, false);
    if (page.demo && fg::RequestedNumber("FLICKGOAL_PAGE_UNPACED") == 1)
        emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}
