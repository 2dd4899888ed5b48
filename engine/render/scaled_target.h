// A framebuffer of its own for drawing the 3D view at fewer pixels than it fills on screen
// (a quality tier's resolutionScale), stretched onto the screen with linear filtering before
// the UI is drawn at full size over it. Needs a current GL context from construction to
// destruction; main thread only.
#pragma once

namespace fg {

class ScaledTarget {
public:
    ScaledTarget() = default;
    ~ScaledTarget();
    ScaledTarget(const ScaledTarget&) = delete;
    ScaledTarget& operator=(const ScaledTarget&) = delete;

    // Binds a colour and depth framebuffer of `width` x `height` pixels (made or remade when the
    // size changes), its viewport the whole of it. Throws RenderError when the driver cannot
    // make it.
    void Begin(int width, int height);
    // Back to the window's framebuffer, the target stretched over the window's rectangle at
    // (x, y), width x height pixels. The viewport is the caller's to set.
    void End(int x, int y, int width, int height) const;

private:
    void Free();

    int mWidth = 0, mHeight = 0;
    unsigned mFramebuffer = 0, mColor = 0, mDepth = 0;
};

}  // namespace fg
