// Draws the shown widgets with Dear ImGui at their screen rectangles, over the scene, and the
// F1 overlay. Needs the window host's ImGui context, between ImGui::NewFrame and ImGui::Render.
//
//   Panel    a card of its colour: rounded corners and a soft shadow (engine/ui/ui_style.h)
//   Text     its text in its colour, centred in the rectangle, fontSize screen pixels high,
//            wrapped or made smaller when it would not fit (FitTextWidget); a Caption alike
//   Button   a raised card of its colour with its label centred in white, fitted inside it
//            (FitButtonLabel)
//   Image    a picture made at run time (a downloaded one) stretched over the rectangle in its
//            tint; else a shape the game draws ("@star", engine/ui/drawn_sprites.h) in its
//            tint; otherwise a rectangle of its colour (picture files are not loaded yet)
//
// A widget that appears fades in and rises into place over ui_style::kAppearSeconds of game
// time. Only its drawing moves: it takes clicks at its rectangle from the frame it is shown.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/letterbox.h"
#include "engine/ui/text_fit.h"
#include "engine/ui/ui_system.h"

struct ImFont;
struct ImDrawList;

namespace fg {
struct GameClock;
}

namespace fg {

class Widget;
class Button;
struct Picture;

struct OverlayInfo {
    double frameMs = 0;            // the last frame's real time
    double fps = 0;                // frames per second over the last second
    std::vector<std::string> log;  // the last lines, oldest first
};

// Text widths in the game's font as UiPainter draws it, without a window or an ImGui context:
// for checking layouts. Loads the font once, on the first call.
TextMeasure GameFontMeasure();

class UiPainter {
public:
    // Adds the font to ImGui's atlas; call once after creating the context, before the first
    // frame. Falls back to ImGui's built-in font when no TrueType font is installed.
    void LoadFonts();
    // Pictures are uploaded as textures the first time they are painted and kept while the
    // picture lives; a texture whose picture is gone is deleted at the next Paint.
    // `clock`: the game's, whose time paces the widgets' entrances (the same in every run of a
    // script; while it stands still widgets show at once).
    // `edges`: how far the window shows beyond the letterbox above and below, where anchored
    // widgets go (PlacedRect).
    void Paint(const std::vector<Widget*>& shown, const Letterbox& box, const GameClock& clock,
               ScreenEdges edges) const;
    ~UiPainter();
    void PaintOverlay(const OverlayInfo& info) const;
    // The game's font, or null for ImGui's built-in one.
    ImFont* font() const { return mFont; }

private:
    struct Texture {
        std::weak_ptr<const Picture> picture;
        unsigned id = 0;  // GL texture name
    };
    unsigned TextureOf(const std::shared_ptr<const Picture>& picture) const;
    void DropUnused() const;
    // When `w` was first painted in its current showing (game time, seconds).
    double Appeared(const Widget* w, double now) const;
    void ForgetHidden(const std::vector<Widget*>& shown) const;
    // Where a widget is drawn this frame: in screen pixels placed by its anchor, and in window
    // pixels with its entrance's rise.
    struct WidgetPlace {
        Rect screen, window;
    };
    // `fade`: how far into its entrance.
    void PaintWidget(ImDrawList& draw, ImFont* font, const TextMeasure& measure, const Widget& w,
                     const WidgetPlace& place, const Letterbox& box, float fade) const;
    void PaintButton(ImDrawList& draw, ImFont* font, const TextMeasure& measure,
                     const Button& button, const Rect& r, float scale, float fade) const;

    ImFont* mFont = nullptr;
    mutable std::unordered_map<const Picture*, Texture> mTextures;
    // Keys are only compared: a widget hidden is forgotten at the next Paint.
    mutable std::unordered_map<const Widget*, double> mAppeared;
    mutable TextMeasure mMeasure;  // the font's, made at the first Paint
};

}  // namespace fg
