// Draws the shown widgets with Dear ImGui at their screen rectangles, over the scene, and the
// F1 overlay. Needs the window host's ImGui context, between ImGui::NewFrame and ImGui::Render.
//
//   Panel    a filled rectangle of its colour
//   Text     its text in its colour, centred in the rectangle, fontSize screen pixels high
//   Button   a rounded rectangle of its colour with its label centred, in white
//   Image    a picture made at run time (a downloaded one) stretched over the rectangle in its
//            tint; else a shape the game draws ("@star", engine/ui/drawn_sprites.h) in its
//            tint; otherwise a rectangle of its colour (picture files are not loaded yet)
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/letterbox.h"

struct ImFont;

namespace fg {

class Widget;
struct Picture;

struct OverlayInfo {
    double frameMs = 0;            // the last frame's real time
    double fps = 0;                // frames per second over the last second
    std::vector<std::string> log;  // the last lines, oldest first
};

class UiPainter {
public:
    // Adds the font to ImGui's atlas; call once after creating the context, before the first
    // frame. Falls back to ImGui's built-in font when no TrueType font is installed.
    void LoadFonts();
    // Pictures are uploaded as textures the first time they are painted and kept while the
    // picture lives; a texture whose picture is gone is deleted at the next Paint.
    void Paint(const std::vector<Widget*>& shown, const Letterbox& box) const;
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

    ImFont* mFont = nullptr;
    mutable std::unordered_map<const Picture*, Texture> mTextures;
};

}  // namespace fg
