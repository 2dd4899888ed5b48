#include "engine/window/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>

#include "engine/render/gl.h"
#include "engine/ui/drawn_sprites.h"
#include "platform/ui.h"

namespace fg {

namespace {

constexpr float kFontPixels = 64;  // the atlas size; texts scale from it
const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

ImU32 Colour(const Color& c) {
    auto byte = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

void CentredText(ImDrawList& draw, ImFont* font, float size, const Rect& r, ImU32 colour,
                 const std::string& text) {
    if (text.empty() || size <= 0) return;
    ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, text.c_str());
    ImVec2 at{r.x + (r.width - extent.x) / 2, r.y + (r.height - extent.y) / 2};
    draw.AddText(font, size, at, colour, text.c_str());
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

void UiPainter::LoadFonts() {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->AddFontDefault();  // the overlay's
    for (const char* file : kFontFiles)
        if (std::filesystem::exists(file)) {
            mFont = io.Fonts->AddFontFromFileTTF(file, kFontPixels);
            if (mFont) break;
        }
}

void UiPainter::Paint(const std::vector<Widget*>& shown, const Letterbox& box) const {
    DropUnused();
    ImDrawList& draw = *ImGui::GetBackgroundDrawList();
    ImFont* font = mFont ? mFont : ImGui::GetFont();
    draw.PushClipRect({box.x, box.y}, {box.x + box.width(), box.y + box.height()}, true);
    for (const Widget* w : shown) {
        Rect r = box.ToWindow(w->rect);
        ImVec2 lo{r.x, r.y}, hi{r.x + r.width, r.y + r.height};
        if (auto* panel = dynamic_cast<const Panel*>(w)) {
            draw.AddRectFilled(lo, hi, Colour(panel->color));
        } else if (auto* text = dynamic_cast<const Text*>(w)) {
            CentredText(draw, font, text->fontSize * box.scale, r, Colour(text->color), text->text);
        } else if (auto* button = dynamic_cast<const Button*>(w)) {
            Color face = button->color;
            if (!button->interactable) face.a *= 0.4f;
            draw.AddRectFilled(lo, hi, Colour(face), 18 * box.scale);
            float size = std::min(r.height * 0.45f, 64 * box.scale);
            CentredText(draw, font, size, r, IM_COL32_WHITE, button->label);
        } else if (auto* image = dynamic_cast<const Image*>(w)) {
            if (image->picture) {
                ImTextureID texture =
                    reinterpret_cast<ImTextureID>(std::uintptr_t(TextureOf(image->picture)));
                draw.AddImage(texture, lo, hi, {0, 0}, {1, 1}, Colour(image->color));
            } else if (auto drawn = FindDrawnSprite(image->sprite))
                PaintDrawnSprite(draw, *drawn, w->rect, box, Colour(image->color));
            else
                draw.AddRectFilled(lo, hi, Colour(image->color));
        }
    }
    draw.PopClipRect();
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
