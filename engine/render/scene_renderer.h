// Draws a DrawList with OpenGL 3.3 core: one shader for every material, four unit meshes (box,
// sphere, cylinder, square), a directional light and blob shadows. Needs a current GL context
// from construction to destruction; main thread only.
#pragma once

#include <stdexcept>

#include "engine/render/draw_list.h"

namespace fg {

struct MeshData;

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A rectangle of the framebuffer in pixels, origin at the bottom left (as glViewport takes it).
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

class SceneRenderer {
public:
    // Compiles the shader and uploads the meshes. Throws RenderError with the driver's message.
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the framebuffer of `framebufferW` x `framebufferH` pixels to black (the bars), then
    // draws the list into `view`: sky, opaque items, shadows.
    void Draw(const DrawList& list, int framebufferW, int framebufferH, Viewport view);

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    Mesh Upload(const MeshData& data);
    void DrawMesh(const Mesh& mesh, const Mat4& model, Material material, Color color);

    unsigned mProgram = 0;
    int mModelLoc = -1, mViewProjLoc = -1, mMaterialLoc = -1, mColorLoc = -1, mGoalLoc = -1, mLightLoc = -1;
    Mesh mBox, mSphere, mCylinder, mSquare;
};

}  // namespace fg
