// The desktop window: an SDL2 window with an OpenGL 3.3 core context and Dear ImGui, showing the
// game's portrait screen letterboxed into it. Main thread only; one at a time.
//
// Each frame the host is used in this order: Poll (events into the input mapper), then, from
// the engine's draw hook, Draw, optionally ReadFrame, and Present.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/render/image_file.h"
#include "engine/render/letterbox.h"
#include "engine/window/device_screen.h"
#include "engine/window/screen_edges.h"
#include "engine/window/ui_painter.h"
#include "platform/immediate_gui.h"

namespace fg {

class InputMapper;
struct InputFrame;
class World;
class UiSystem;

class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// No display can be reached: the host behaves as on a machine without one.
class NoDisplayError : public WindowError {
public:
    using WindowError::WindowError;
};

struct WindowOptions {
    std::string title = "Flick Goal";
    int width = 540, height = 960;                // window pixels
    int screenWidth = 1080, screenHeight = 1920;  // the game's screen
    bool vsync = true;
    // A window taller than the screen, up to this many times as high as wide, shows the world
    // from edge to edge above and below the screen, whose widgets and input keep their
    // letterbox (engine/render/letterbox.h's FillTall); 0: bars. The window and the page share
    // the default: every portrait phone up to 9:21 without bars, landscape letterboxed.
    float fillTallest = kTallestFilled;
};

// What Poll saw besides input.
struct WindowEvents {
    bool quit = false;        // the window was closed
    bool minimized = false;   // it was minimised during this poll
    bool restored = false;    // it came back from minimised
    bool overlayKey = false;  // F1 went down
    bool muteKey = false;     // M went down: sound off or on again
    bool panelKey = false;    // F3 went down: the push debug panel shows or hides
};

class WindowHost {
public:
    // Opens the window. Throws NoDisplayError with DisplayProblem's text when there is no
    // display, WindowError naming what else failed (the window, no GL 3.3).
    explicit WindowHost(const WindowOptions& options);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Why no window could be shown, or nothing when one can: neither DISPLAY nor WAYLAND_DISPLAY
    // is set, or no display they name can be opened (SDL's offscreen and dummy drivers, which
    // show nothing, are not fallen back to). A driver chosen through SDL_VIDEODRIVER is the
    // user's call and is only started. Opens and closes SDL's video, a few milliseconds on a
    // local display.
    static std::optional<std::string> DisplayProblem();
    // Seconds of a monotonic clock with the best resolution the system has.
    static double Now();

    // Handles the pending events; input goes to `mapper` unless it is null (scripted runs).
    WindowEvents Poll(InputMapper* mapper);
    // Waits up to `ms` for an event (while minimised nothing is drawn).
    void Wait(int ms);
    bool minimized() const { return mMinimized; }
    // What asks the next Poll (within Wait's time while minimised) to restore and raise the
    // window, as a notification the player opens does. Callable on any thread, and harmless
    // once the window is gone.
    std::function<void()> Raiser() const {
        return [asked = mRaiseAsked] { *asked = true; };
    }
    // The refresh rate of the display the window is on, in Hz; 60 when the display does not say.
    double refreshRate() const;

    // Draws the world, the shown widgets and what the device shows over them into the back
    // buffer, with the overlay and a debug panel (engine/window/debug_panel.h) if given; ImGui
    // runs only for frames that show any of them.
    // Unless `force` is set, a frame that would show exactly what the last drawn one showed, on
    // a window that needs no repaint, is not drawn: it returns false, and there is nothing to
    // present or read.
    bool Draw(const World& world, const UiSystem& ui, const std::vector<DeviceItem>& device,
              const OverlayInfo* overlay, bool force,
              const std::function<void(ImmediateGui&)>& panel = {});
    // The frame's input, for the debug panel's buttons; before the frame.
    void PanelPointer(const InputFrame& input);
    // The back buffer as drawn, rows top first.
    RgbaImage ReadFrame() const;
    void Present();
    // Waits until the GPU has carried out everything drawn so far. The first frame's shaders
    // and pipelines are compiled there (in a browser, in another process): waiting for them
    // once keeps them from delaying the frames after it.
    void Finish();

    // The frames after this one are drawn at tier `tier` of kQualityTiers
    // (engine/render/quality_tier.h), the first of them whatever the last one showed. Throws
    // RenderError when the driver cannot make what the tier needs.
    void SetTier(int tier);
    int tier() const;

    // The letterbox in window pixels (input, widgets).
    Letterbox letterbox() const;
    // How far the filled window reaches beyond the letterbox, in screen pixels: where widgets
    // anchored to the top or bottom edge go (UiSystem::SetScreenEdges).
    ScreenEdges screenEdges() const;
    // Text widths in the font the device's items are painted in (DeviceOverlay's layout).
    TextMeasure textMeasure() const;
    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 / llvmpipe": for the log.
    std::string glDescription() const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    bool mMinimized = false;
    std::shared_ptr<std::atomic<bool>> mRaiseAsked = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace fg
