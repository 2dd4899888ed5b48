// The engine's input: takes each frame's raw input from the host, serves the frame view to
// Update and the latched step view to FixedUpdate (see platform/input.h for the table).
#pragma once

#include <array>
#include <deque>
#include <optional>
#include <vector>

#include "platform/input.h"

namespace fg {

class Ui;

struct PointerEvent {
    int button = 0;
    bool down = true;
    Vector2 position;
};

// What a host hands the engine for one frame.
struct InputFrame {
    std::vector<PointerEvent> pointerEvents;  // in the order they happened
    std::optional<Vector2> pointer;           // pointer position at the end; none: unmoved
    std::vector<Touch> touches;               // one entry per finger, with this frame's phase
    std::vector<Key> keysPressed;             // keys that went down during the frame
    std::array<bool, std::size_t(Key::Count)> keysHeld{};
    // Axis values the host sets; "Mouse X"/"Mouse Y" left empty follow the pointer travel.
    std::array<std::optional<float>, std::size_t(Axis::Count)> axes{};
};

class InputSystem final : public Input {
public:
    explicit InputSystem(float mouseSensitivity) : mSensitivity(mouseSensitivity) {}

    // Step 1 of the frame, at game time `now`. `ui` judges whether points are over the user
    // interface; each edge keeps that verdict, its position and `now`.
    void Poll(const InputFrame& frame, const Ui& ui, float now);
    // Around each physics step: the step view holds the next latched edges.
    void BeginStep();
    void EndStep() { mCurrent = &mFrameView; }

    bool GetMouseButtonDown(int button) const override;
    bool GetMouseButtonUp(int button) const override;
    bool GetMouseButton(int button) const override;
    std::optional<PointerEdge> GetMouseButtonDownEdge(int button) const override;
    std::optional<PointerEdge> GetMouseButtonUpEdge(int button) const override;
    Vector2 mousePosition() const override { return mPointer; }
    std::span<const Touch> touches() const override { return mCurrent->touches; }
    bool GetKeyDown(Key key) const override { return mCurrent->keyDown[std::size_t(key)]; }
    bool GetKey(Key key) const override { return mKeyHeld[std::size_t(key)]; }
    float GetAxis(Axis axis) const override { return mAxes[std::size_t(axis)]; }
    bool IsPointerOverUi() const override { return mCurrent->overUi; }

    static constexpr int kButtons = 3;

private:
    struct View {
        std::array<std::optional<PointerEdge>, kButtons> down{}, up{};
        std::vector<Touch> touches;
        std::array<bool, std::size_t(Key::Count)> keyDown{};
        bool overUi = false;
    };
    struct Edge {
        bool down;
        PointerEdge moment;
    };

    float mSensitivity;
    View mFrameView, mStepView;
    const View* mCurrent = &mFrameView;
    std::array<bool, kButtons> mHeld{};
    Vector2 mPointer;
    bool mHasPointer = false;
    std::array<bool, std::size_t(Key::Count)> mKeyHeld{};
    std::array<float, std::size_t(Axis::Count)> mAxes{};
    // Latched for the next step: edges per button, touch phases and key presses since the last.
    std::array<std::deque<Edge>, kButtons> mPendingEdges;
    std::vector<Touch> mPendingTouches;
    std::vector<Key> mPendingKeys;
    bool mPendingOverUi = false;
    bool mFreshFrame = false;  // no step has run since the last Poll
};

}  // namespace fg
