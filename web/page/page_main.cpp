// The game in a browser page: the window host on SDL2's Emscripten backend (a WebGL2 canvas,
// the page's touches as fingers), one frame per animation frame of the browser through
// emscripten_set_main_loop (the page must return to the browser between frames), in real time.
// The page reads the game's state through fg_page_report (the headless report, as JSON).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/data_dir.h"
#include "app/play_command.h"
#include "app/report.h"
#include "app/session.h"
#include "engine/window/device_overlay.h"
#include "engine/window/input_mapper.h"
#include "engine/window/window_host.h"
#include "web/page/synced_vfs.h"

namespace fg {
namespace {

constexpr double kMaxFrameSeconds = 0.1;

struct Page {
    std::unique_ptr<Session> session;
    std::unique_ptr<WindowHost> host;
    std::unique_ptr<DeviceOverlay> device;
    InputMapper mapper;
    double last = 0, frameSeconds = 0, firstFrame = -1, started = 0;
    std::string report;  // what fg_page_report last returned
};

Page* gPage = nullptr;  // the page's one game, for the browser's callbacks

void Frame() {
    Page& p = *gPage;
    Session& s = *p.session;
    WindowEvents events = p.host->Poll(&p.mapper);
    if (events.minimized) s.Pause(true);
    if (events.restored) s.Pause(false);
    double now = WindowHost::Now();
    p.frameSeconds = now - p.last;
    p.last = now;
    InputFrame input = p.mapper.TakeFrame();
    CarryOut(s.sdks(), p.device->Route(input));
    s.Frame(std::min(p.frameSeconds, kMaxFrameSeconds), input);
}

// The build index the page's address asks for (?scene=N, as `flickgoal play --scene N`; the
// page's pre-js hands it over as FLICKGOAL_PAGE_SCENE), or 0: the launch.
int RequestedScene(int count) {
    const char* text = std::getenv("FLICKGOAL_PAGE_SCENE");
    int scene = 0;
    if (text) std::from_chars(text, text + std::strlen(text), scene);
    return scene >= 0 && scene < count ? scene : 0;
}

void Start() {
    Page& p = *gPage;
    SessionOptions options = ShippedSessionOptions();
    options.headlessClock = false;
    if (!InstallSyncedVfs()) throw std::runtime_error("SQLite has no file system to build on");
    options.prefsPath = UserPrefsPath();  // on IndexedDB (page_env.js)
    options.logEcho = [](const LogLine& l) {
        std::string_view level = LogLevelName(l.level);
        std::printf("%.3f %.*s %s\n", l.time, int(level.size()), level.data(), l.text.c_str());
    };
    p.session = std::make_unique<Session>(std::move(options));
    Session& s = *p.session;
    WindowOptions window;
    window.screenWidth = s.settings().screenWidth;
    window.screenHeight = s.settings().screenHeight;
    p.host = std::make_unique<WindowHost>(window);
    s.log().Info("web: " + p.host->glDescription() +
                 "; mail is unavailable in the browser (a page cannot open an SMTP connection)"
                 "; the browser build has no notification service yet: reminders and pushes show"
                 " only as the game's banner");
    p.device = std::make_unique<DeviceOverlay>(p.host->textMeasure());
    p.device->SetScreenSize(float(window.screenWidth), float(window.screenHeight));
    s.engine().SetDrawHook([&p, &s] {
        DeviceScreen shown = SeenOnDevice(s.sdks(), s.world().clock().time);
        if (std::optional<ShownNotification> n = s.notifications().Banner(s.world().clock().time))
            shown.notification =
                ShownNotificationBanner{s.settings().productName, n->title, n->body};
        CarryOut(s.sdks(), p.device->Show(std::move(shown), p.frameSeconds));
        if (!p.host->Draw(s.world(), s.engine().ui(), p.device->items(), nullptr, false)) return;
        p.host->Present();
        if (p.firstFrame < 0) p.firstFrame = WindowHost::Now() - p.started;
    });
    s.Launch(RequestedScene(s.scenes().count()));
    p.last = WindowHost::Now();
}

}  // namespace
}  // namespace fg

extern "C" {
// The headless report of the game now (scene, objects with their texts, prefs, outputs, log).
EMSCRIPTEN_KEEPALIVE const char* fg_page_report() {
    fg::gPage->report = fg::Report(*fg::gPage->session).dump();
    return fg::gPage->report.c_str();
}
// Seconds from the start of main to the first frame drawn; negative before it.
EMSCRIPTEN_KEEPALIVE double fg_page_first_frame() {
    return fg::gPage->firstFrame;
}
}

int main() {
    static fg::Page page;
    fg::gPage = &page;
    page.started = fg::WindowHost::Now();
    try {
        fg::Start();
    } catch (const std::exception& e) {
        std::printf("flickgoal: the page cannot start: %s\n", e.what());
        return 1;
    }
    emscripten_set_main_loop(fg::Frame, 0, false);
    return 0;
}
