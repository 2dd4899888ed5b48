#include "engine/window/window_host.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>  // emscripten_vibrate
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/frame_passes.h"
#include "engine/render/gl.h"
#include "engine/ui/ui_system.h"
#include "engine/window/debug_panel.h"
#include "engine/window/device_painter.h"
#include "engine/window/frame_signature.h"
#include "engine/window/input_mapper.h"
#include "platform/world.h"

namespace fg {

namespace {

Key KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_w:
            return Key::W;
        case SDLK_a:
            return Key::A;
        case SDLK_s:
            return Key::S;
        case SDLK_d:
            return Key::D;
        case SDLK_F1:
            return Key::F1;
        case SDLK_F2:
            return Key::F2;
        default:
            return Key::Count;
    }
}

// SDL's finger coordinates are fractions of the window.
Vector2 FingerPoint(const SDL_TouchFingerEvent& f, SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {f.x * float(w), f.y * float(h)};
}

int WindowHeight(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return h;
}

std::string EnvText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The displays the environment names ("DISPLAY=:1", "DISPLAY=:1 and WAYLAND_DISPLAY=wayland-0")
// and SDL's drivers for them, in SDL's own order of preference.
struct NamedDisplays {
    std::string names;
    std::string drivers;
};
NamedDisplays DisplaysInEnvironment() {
    NamedDisplays found;
    for (auto [name, driver] :
         {std::pair{"DISPLAY", "x11"}, std::pair{"WAYLAND_DISPLAY", "wayland"}}) {
        std::string value = EnvText(name);
        if (value.empty()) continue;
        if (!found.names.empty()) {
            found.names += " and ";
            found.drivers += ',';
        }
        found.names.append(name).append("=").append(value);
        found.drivers += driver;
    }
    return found;
}

// Starts SDL's video on a display that shows the window, or gives why not. Unless the user
// chose a driver, SDL may try only those of the named displays: it would otherwise fall back to
// its offscreen or dummy driver, which shows nothing and renders in software at full speed.
std::optional<std::string> StartVideo() {
    std::string chosen = EnvText("SDL_VIDEODRIVER");
    NamedDisplays named = DisplaysInEnvironment();
    if (chosen.empty()) {
        if (named.names.empty()) return "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, named.drivers.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return std::nullopt;
    // SDL's own message names only the last driver tried, and not always legibly.
    if (!chosen.empty())
        return "no display (the video driver SDL_VIDEODRIVER=" + chosen + " cannot start)";
    return "no display (" + named.names + " cannot be opened)";
}

}  // namespace

struct WindowHost::Impl {
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool video = false;  // SDL's video is started
    bool imgui = false;
    std::unique_ptr<FramePasses> renderer;
    int tier = kBestTier;
    DrawListBuilder drawList;
    UiPainter painter;
    DebugPanel panel;
    std::optional<std::uint64_t> lastSignature;  // of the last frame drawn
    bool exposed = true;                         // the window's content must be drawn again

    ~Impl() {
        renderer.reset();
        if (imgui) {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::optional<std::string> WindowHost::DisplayProblem() {
    std::optional<std::string> problem = StartVideo();
    if (!problem) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return problem;
}

double WindowHost::Now() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

WindowHost::WindowHost(const WindowOptions& options) : mImpl(std::make_unique<Impl>()) {
    Impl& m = *mImpl;
    m.options = options;
    if (std::optional<std::string> problem = StartVideo()) throw NoDisplayError(*problem);
    m.video = true;
#ifdef __EMSCRIPTEN__  // WebGL2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    const char* glslVersion = "#version 300 es";
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const char* glslVersion = "#version 330 core";
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    m.window = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
        options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m.window) throw WindowError(std::string("cannot open the window: ") + SDL_GetError());
    m.context = SDL_GL_CreateContext(m.window);
    if (!m.context) throw WindowError(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(m.window, m.context);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    m.painter.LoadFonts();
    ImGui_ImplSDL2_InitForOpenGL(m.window, m.context);
    ImGui_ImplOpenGL3_Init(glslVersion);
    m.imgui = true;
    // The widgets' shaders and font atlas now rather than in the first frame that shows a
    // widget, which they would hold up by tens of milliseconds.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    try {
        m.renderer = std::make_unique<FramePasses>();
    } catch (const RenderError& e) {
        throw WindowError(e.what());
    }
}

WindowHost::~WindowHost() = default;

Letterbox WindowHost::letterbox() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(mImpl->window, &w, &h);
    return Letterbox::Fit(float(w), float(h), float(mImpl->options.screenWidth),
                          float(mImpl->options.screenHeight));
}

ScreenEdges WindowHost::screenEdges() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(mImpl->window, &w, &h);
    return ScreenEdgesOf(letterbox(), float(h), mImpl->options.fillTallest);
}

TextMeasure WindowHost::textMeasure() const {
    return FontTextMeasure(mImpl->painter.font());
}

std::string WindowHost::glDescription() const {
    auto str = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return "OpenGL " + str(GL_VERSION) + " / " + str(GL_RENDERER);
}

WindowEvents WindowHost::Poll(InputMapper* mapper) {
    WindowEvents out;
    if (mapper) mapper->SetLetterbox(letterbox());
    if (mRaiseAsked->exchange(false)) {
        SDL_RestoreWindow(mImpl->window);
        SDL_RaiseWindow(mImpl->window);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED ||
                    e.window.event == SDL_WINDOWEVENT_SHOWN)
                    mImpl->exposed = true;
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !mMinimized) {
                    mMinimized = out.minimized = true;
                } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED ||
                            e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                           mMinimized) {
                    mMinimized = false;
                    out.restored = true;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mapper) {
                    mapper->ReleaseAll();
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && mapper) {
                    mapper->SetLetterbox(letterbox());
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F1 && !e.key.repeat) out.overlayKey = true;
                if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) out.panelKey = true;
                if (e.key.keysym.sym == SDLK_m && !e.key.repeat) out.muteKey = true;
                if (mapper) mapper->KeyDown(KeyOf(e.key.keysym.sym), e.key.repeat != 0);
                break;
            case SDL_KEYUP:
                if (mapper) mapper->KeyUp(KeyOf(e.key.keysym.sym));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (mapper && e.button.button == SDL_BUTTON_LEFT) {
                    Vector2 p{float(e.button.x), float(e.button.y)};
                    bool fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
                    e.type == SDL_MOUSEBUTTONDOWN ? mapper->MouseDown(p, fromTouch)
                                                  : mapper->MouseUp(p, fromTouch);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mapper)
                    mapper->MouseMove({float(e.motion.x), float(e.motion.y)},
                                      e.motion.which == SDL_TOUCH_MOUSEID);
                break;
            case SDL_FINGERDOWN:
                if (mapper)
                    mapper->FingerDown(std::int64_t(e.tfinger.fingerId),
                                       FingerPoint(e.tfinger, mImpl->window));
                break;
            case SDL_FINGERMOTION:
                if (mapper)
                    mapper->FingerMove(std::int64_t(e.tfinger.fingerId),
                                       FingerPoint(e.tfinger, mImpl->window));
                break;
            case SDL_FINGERUP:
                if (mapper)
                    mapper->FingerUp(std::int64_t(e.tfinger.fingerId),
                                     FingerPoint(e.tfinger, mImpl->window));
                break;
            default:
                break;
        }
    }
    return out;
}

void WindowHost::Wait(int ms) {
    SDL_WaitEventTimeout(nullptr, ms);
}

double WindowHost::refreshRate() const {
    constexpr double kUnknownRefreshHz = 60;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(mImpl->window, &mode) != 0 || mode.refresh_rate <= 0)
        return kUnknownRefreshHz;
    return mode.refresh_rate;
}

void WindowHost::PanelPointer(const InputFrame& input) {
    mImpl->panel.TakePointer(input);
}

bool WindowHost::Draw(const World& world, const UiSystem& ui, const std::vector<DeviceItem>& device,
                      const OverlayInfo* overlay, bool force,
                      const std::function<void(ImmediateGui&)>& panel) {
    Impl& m = *mImpl;
    int fbW = 0, fbH = 0;
    SDL_GL_GetDrawableSize(m.window, &fbW, &fbH);
    const DrawList& list = m.drawList.Build(world);
#ifdef __EMSCRIPTEN__
    if (list.kick) emscripten_vibrate(40);  // a device without a vibrator ignores it
#endif
    FrameSignature signature;
    signature.AddValue(fbW);
    signature.AddValue(fbH);
    signature.AddValue(m.tier);
    signature.Add(list);
    // Idle costs nothing: with nothing over the scene there is no ImGui frame at all.
    bool widgets = !ui.shown().empty() || !device.empty() || overlay || panel;
    if (widgets) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        m.painter.Paint(ui.shown(), letterbox(), world.clock(), ui.screenEdges());
        PaintDevice(device, letterbox(), float(WindowHeight(m.window)), m.painter.font());
        if (panel) m.panel.Paint(letterbox(), m.painter.font(), panel);
        if (overlay) m.painter.PaintOverlay(*overlay);
        ImGui::Render();
        signature.Add(*ImGui::GetDrawData());
    }
    if (!force && !m.exposed && m.lastSignature == signature.value()) return false;
    m.lastSignature = signature.value();
    m.exposed = false;

    Letterbox px = Letterbox::Fit(float(fbW), float(fbH), float(m.options.screenWidth),
                                  float(m.options.screenHeight));
    WorldArea area = FillTall(px, float(fbH), m.options.fillTallest);
    // The banner hides no part of the flick area: the world ends above it.
    float toFramebuffer = px.scale / std::max(letterbox().scale, 1e-6f);
    area = KeepClearBelow(area, float(fbH), BannerHeight(device, letterbox()) * toFramebuffer);
    Viewport view{int(area.x + 0.5f), int(float(fbH) - area.y - area.height + 0.5f),
                  int(area.width + 0.5f), int(area.height + 0.5f)};
    m.renderer->Draw(list, fbW, fbH, view, area.heightScale);
    if (list.goalView) {  // the collapse, above the panel that a goal shows, on the screen
        Viewport screen{int(px.x + 0.5f), int(float(fbH) - px.y - px.height() + 0.5f),
                        int(px.width() + 0.5f), int(px.height() + 0.5f)};
        int w = screen.width * 3 / 5, h = w * 3 / 5;
        Viewport inset{screen.x + (screen.width - w) / 2,
                       screen.y + screen.height - h - screen.height / 30, w, h};
        m.renderer->DrawInset(list, *list.goalView, inset);
    }
    if (widgets) {
        glViewport(0, 0, fbW, fbH);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
    return true;
}

void WindowHost::SetTier(int tier) {
    Impl& m = *mImpl;
    tier = std::clamp(tier, kBestTier, kWorstTier);
    if (tier == m.tier) return;
    m.renderer->SetTier(kQualityTiers[size_t(tier)]);
    m.tier = tier;
}

int WindowHost::tier() const {
    return mImpl->tier;
}

RgbaImage WindowHost::ReadFrame() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mImpl->window, &w, &h);
    RgbaImage image{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h) * 4)};
    std::vector<std::uint8_t> rows(image.pixels.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    std::size_t stride = std::size_t(w) * 4;
    for (int y = 0; y < h; ++y)  // OpenGL's rows start at the bottom
        std::copy_n(&rows[std::size_t(h - 1 - y) * stride], stride,
                    &image.pixels[std::size_t(y) * stride]);
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;  // the window is opaque
    return image;
}

void WindowHost::Present() {
    SDL_GL_SwapWindow(mImpl->window);
}

void WindowHost::Finish() {
    // A read waits for the drawing before it everywhere; a browser's glFinish need not.
    std::uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

}  // namespace fg
