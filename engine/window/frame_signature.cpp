#include "engine/window/frame_signature.h"

#include <imgui.h>

#include "engine/render/crowd.h"
#include "engine/render/draw_list.h"

namespace fg {

void FrameSignature::Add(const void* bytes, std::size_t size) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) mHash = (mHash ^ b[i]) * 1099511628211ull;
}

namespace {
void AddVector(FrameSignature& s, Vector3 v) {
    s.AddValue(v.x);
    s.AddValue(v.y);
    s.AddValue(v.z);
}
void AddColor(FrameSignature& s, Color c) {
    s.AddValue(c.r);
    s.AddValue(c.g);
    s.AddValue(c.b);
    s.AddValue(c.a);
}
}  // namespace

void FrameSignature::Add(const DrawList& list) {
    const SceneCamera& cam = list.camera;
    AddVector(*this, cam.position);
    AddVector(*this, cam.forward);
    AddValue(cam.fovY);
    AddValue(cam.nearPlane);
    AddValue(cam.farPlane);
    AddValue(list.groundHeight);
    AddValue(list.goalLineZ);
    for (const DrawItem& item : list.items) {
        AddValue(item.shape);
        AddValue(item.material);
        Add(item.model.m.data(), sizeof(float) * item.model.m.size());
        AddColor(*this, item.color);
    }
    for (const ParticleDraw& p : list.particles) {
        AddVector(*this, p.position);
        AddVector(*this, p.axis);
        AddColor(*this, p.color);
    }
    // A figure's mesh is fixed with him; his bones, colours and number change what is drawn.
    for (const FigureDraw& figure : list.figures) {
        for (const Mat4& bone : figure.bones) Add(bone.m.data(), sizeof(float) * bone.m.size());
        for (const Color& c : figure.colors) AddColor(*this, c);
        AddValue(figure.number);
    }
    if (!list.trails.empty()) Add(list.trails.data(), sizeof(TrailVertex) * list.trails.size());
    // The stadium's look is fixed with its scene; a cheering crowd moves every frame (its idle
    // sway alone does not draw a frame again).
    if (list.stadium) {
        AddValue(list.stadium->look.timeOfDay);
        float cheer = CheerAmount(list.stadium->sinceCheer);
        AddValue(cheer);
        if (cheer > 0) AddValue(list.stadium->time);
    }
}

void FrameSignature::Add(const ImDrawData& data) {
    AddValue(data.DisplaySize.x);
    AddValue(data.DisplaySize.y);
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        for (const ImDrawVert& v : list.VtxBuffer) {
            AddValue(v.pos.x);
            AddValue(v.pos.y);
            AddValue(v.uv.x);
            AddValue(v.uv.y);
            AddValue(v.col);
        }
        Add(list.IdxBuffer.Data, sizeof(ImDrawIdx) * std::size_t(list.IdxBuffer.Size));
        for (const ImDrawCmd& c : list.CmdBuffer) {
            AddValue(c.ClipRect.x);
            AddValue(c.ClipRect.y);
            AddValue(c.ClipRect.z);
            AddValue(c.ClipRect.w);
            AddValue(c.TextureId);
            AddValue(c.ElemCount);
            AddValue(c.VtxOffset);
            AddValue(c.IdxOffset);
        }
    }
}

}  // namespace fg
