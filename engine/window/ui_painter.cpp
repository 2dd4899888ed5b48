#include "engine/window/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>

#include "engine/render/gl.h"
#include "engine/ui/drawn_sprites.h"
#include "engine/ui/ui_style.h"
#include "engine/window/device_painter.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace fg {

namespace {

constexpr float kFontPixels = 64;  // the atlas size; texts scale from it
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

ImU32 Colour(const Color& c, float fade = 1) {
    auto byte = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * fade));
}

Color Lighter(Color c, float towardsWhite) {
    c.r += (1 - c.r) * towardsWhite;
    c.g += (1 - c.g) * towardsWhite;
    c.b += (1 - c.b) * towardsWhite;
    return c;
}

// Fitted lines centred in `r` (window pixels), the block centred vertically.
void PaintLines(ImDrawList& draw, ImFont* font, const FittedText& fitted, float scale,
                const Rect& r, ImU32 colour) {
    float size = fitted.size * scale;
    if (size <= 0) return;
    float line = size * kLineSpacing;
    float y = r.y + (r.height - line * float(fitted.lines.size())) / 2;
    for (const std::string& text : fitted.lines) {
        ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, text.c_str());
        ImVec2 at{r.x + (r.width - extent.x) / 2, y + (line - extent.y) / 2};
        draw.AddText(font, size, at, colour, text.c_str());
        y += line;
    }
}

// A card: a soft shadow falling below it, then its face with rounded corners.
void PaintCard(ImDrawList& draw, ImVec2 lo, ImVec2 hi, ImU32 face, float radius, float scale,
               float shadowAlpha) {
    using namespace ui_style;
    constexpr int kShadowRings = 4;
    for (int i = kShadowRings; i >= 1; --i) {
        float grow = kShadowSpread * scale * float(i) / kShadowRings;
        float drop = kShadowDrop * scale;
        float alpha = shadowAlpha * 0.5f / kShadowRings;
        draw.AddRectFilled({lo.x - grow, lo.y - grow + drop}, {hi.x + grow, hi.y + grow + drop},
                           IM_COL32(0, 0, 0, int(alpha * 255)), radius + grow);
    }
    draw.AddRectFilled(lo, hi, face, radius);
}

void PaintDrawnSprite(ImDrawList& draw, const DrawnSprite& sprite, const Rect& screen,
                      const Letterbox& box, ImU32 colour) {
    auto at = [&](Vector2 unit) {
        Vector2 p = box.ToWindow(PlaceInRect(unit, screen));
        return ImVec2{p.x, p.y};
    };
    ImVec2 centre = at(sprite.centre);
    const auto& o = sprite.outline;
    for (std::size_t i = 0; i < o.size(); ++i)
        draw.AddTriangleFilled(centre, at(o[i]), at(o[(i + 1) % o.size()]), colour);
}

}  // namespace

UiPainter::~UiPainter() {
    for (auto& [key, texture] : mTextures) glDeleteTextures(1, &texture.id);
}

unsigned UiPainter::TextureOf(const std::shared_ptr<const Picture>& picture) const {
    auto found = mTextures.find(picture.get());
    if (found != mTextures.end() && !found->second.picture.expired()) return found->second.id;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture->width, picture->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, picture->rgba.data());
    if (found != mTextures.end()) glDeleteTextures(1, &found->second.id);
    mTextures[picture.get()] = {picture, id};
    return id;
}

void UiPainter::DropUnused() const {
    std::erase_if(mTextures, [](auto& entry) {
        if (!entry.second.picture.expired()) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

namespace {
// The first of kFontFiles installed, added to `atlas`; null when none is.
ImFont* AddGameFont(ImFontAtlas& atlas) {
    for (const char* file : kFontFiles)
        if (std::filesystem::exists(file))
            if (ImFont* font = atlas.AddFontFromFileTTF(file, kFontPixels)) return font;
    return nullptr;
}
}  // namespace

void UiPainter::LoadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->AddFontDefault();  // the overlay's
    mFont = AddGameFont(*io.Fonts);
    mMeasure = FontTextMeasure(mFont);
}

TextMeasure GameFontMeasure() {
    static ImFontAtlas atlas;
    static ImFont* const font = [] {
        ImFont* f = AddGameFont(atlas);
        if (!f) f = atlas.AddFontDefault();
        atlas.Build();
        return f;
    }();
    return [](std::string_view text, float size) {
        return font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
    };
}

double UiPainter::Appeared(const Widget* w, double now) const {
    auto [at, added] = mAppeared.try_emplace(w, now);
    return at->second;
}

void UiPainter::ForgetHidden(const std::vector<Widget*>& shown) const {
    std::erase_if(mAppeared, [&](const auto& entry) {
        return std::find(shown.begin(), shown.end(), entry.first) == shown.end();
    });
}

void UiPainter::Paint(const std::vector<Widget*>& shown, const Letterbox& box,
                      const GameClock& clock, ScreenEdges edges) const {
    DropUnused();
    ForgetHidden(shown);
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    ImFont* font = mFont ? mFont : ImGui::GetFont();
    const TextMeasure& measure = mMeasure ? mMeasure : (mMeasure = FontTextMeasure(mFont));
    double now = clock.time;
    bool still = clock.timeScale <= 0;  // game time stands: nothing would ever arrive
    draw.PushClipRect({box.x, box.y - edges.above * box.scale},
                      {box.x + box.width(), box.y + box.height() + edges.below * box.scale}, true);
    for (const Widget* w : shown) {
        float progress = still ? 1.0f : AppearProgress(now - Appeared(w, now));
        Rect placed = PlacedRect(*w, edges);
        Rect r = box.ToWindow(placed);
        r.y += (1 - progress) * ui_style::kAppearRise * box.scale;
        PaintWidget(draw, font, measure, *w, {placed, r}, box, progress);
    }
    draw.PopClipRect();
}

void UiPainter::PaintWidget(ImDrawList& draw, ImFont* font, const TextMeasure& measure,
                            const Widget& w, const WidgetPlace& place, const Letterbox& box,
                            float fade) const {
    using namespace ui_style;
    const Rect& r = place.window;
    ImVec2 lo{r.x, r.y}, hi{r.x + r.width, r.y + r.height};
    if (auto* panel = dynamic_cast<const Panel*>(&w)) {
        // A panel as wide as the screen is a backdrop, not a card: square, no shadow.
        bool backdrop = w.rect.width >= box.screenWidth;
        if (panel->color.a > 0 && backdrop)
            draw.AddRectFilled(lo, hi, Colour(panel->color, fade));
        else if (panel->color.a > 0)
            PaintCard(draw, lo, hi, Colour(panel->color, fade), kPanelRadius * box.scale, box.scale,
                      fade * panel->color.a);
    } else if (auto* text = dynamic_cast<const Text*>(&w)) {
        PaintLines(draw, font, FitTextWidget(*text, measure), box.scale, r,
                   Colour(text->color, fade));
    } else if (auto* caption = dynamic_cast<const Caption*>(&w)) {
        PaintLines(draw, font, FitTextWidget(*caption, measure), box.scale, r,
                   Colour(caption->color, fade));
    } else if (auto* button = dynamic_cast<const Button*>(&w)) {
        PaintButton(draw, font, measure, *button, r, box.scale, fade);
    } else if (auto* image = dynamic_cast<const Image*>(&w)) {
        if (image->picture) {
            ImTextureID texture =
                reinterpret_cast<ImTextureID>(std::uintptr_t(TextureOf(image->picture)));
            draw.AddImage(texture, lo, hi, {0, 0}, {1, 1}, Colour(image->color, fade));
        } else if (auto drawn = FindDrawnSprite(image->sprite)) {
            Rect placed = place.screen;
            placed.y -= (1 - fade) * kAppearRise;
            PaintDrawnSprite(draw, *drawn, placed, box, Colour(image->color, fade));
        } else {
            draw.AddRectFilled(lo, hi, Colour(image->color, fade));
        }
    }
}

void UiPainter::PaintButton(ImDrawList& draw, ImFont* font, const TextMeasure& measure,
                            const Button& button, const Rect& r, float scale, float fade) const {
    using namespace ui_style;
    Color face = button.color;
    if (!button.interactable) face.a *= 0.4f;
    if (face.a > 0) {
        ImVec2 lo{r.x, r.y}, hi{r.x + r.width, r.y + r.height};
        float radius = r.height * kButtonRadiusPart;
        PaintCard(draw, lo, hi, Colour(face, fade), radius, scale * 0.6f, fade * face.a);
        // The upper half a shade lighter: the face looks raised, not flat.
        draw.AddRectFilled(lo, {hi.x, lo.y + r.height / 2}, Colour(Lighter(face, 0.14f), fade),
                           radius, ImDrawFlags_RoundCornersTop);
    }
    Color ink{1, 1, 1, button.interactable ? 1.0f : 0.6f};
    PaintLines(draw, font, FitButtonLabel(button, measure), scale, r, Colour(ink, fade));
}

void UiPainter::PaintOverlay(const OverlayInfo& info) const {
    ImGui::SetNextWindowPos({8, 8});
    ImGui::SetNextWindowBgAlpha(0.7f);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                             ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                             ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin("overlay", nullptr, flags)) {
        ImGui::Text("frame %.2f ms   %.0f fps", info.frameMs, info.fps);
        ImGui::Separator();
        for (const std::string& line : info.log) ImGui::TextUnformatted(line.c_str());
    }
    ImGui::End();
}

}  // namespace fg
