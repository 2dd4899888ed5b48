/*
 * Turns raw host input into two views, one for the current frame and one for the physics step.
 * Poll rebuilds the frame view and also queues edges, touches and key presses; BeginStep moves
 * queued input into the step view and points mCurrent at it until EndStep. The queues survive a
 * frame without a step, so a short press still reaches the next step. Held buttons, pointer
 * position and axes are shared by both views.
 */
#include "engine/input/input_system.h"

#include "platform/ui.h"

namespace fg {

namespace {
bool Over(const Ui& ui, Vector2 p) {
    return ui.WidgetAt(p) != nullptr;
}
bool InRange(int button) {
    return button >= 0 && button < InputSystem::kButtons;
}
}  // namespace

void InputSystem::Poll(const InputFrame& frame, const Ui& ui, float now) {
    Vector2 travel;
    if (frame.pointer) {
        // The first known position yields no travel, so the mouse axes do not jump.
        if (mHasPointer) travel = *frame.pointer - mPointer;
        mPointer = *frame.pointer;
        mHasPointer = true;
    }

    mFrameView.down.fill(std::nullopt);
    mFrameView.up.fill(std::nullopt);
    mFrameView.keyDown.fill(false);
    mFrameView.overUi = Over(ui, mPointer);
    for (const PointerEvent& e : frame.pointerEvents) {
        if (!InRange(e.button)) continue;
        // Judged at the event's own position, as the pointer may end the frame elsewhere.
        PointerEdge moment{e.position, Over(ui, e.position), now};
        (e.down ? mFrameView.down : mFrameView.up)[e.button] = moment;
        // The last event wins: a press and release in one frame leave the button not held, while
        // both edges stay queued.
        mHeld[e.button] = e.down;
        mPendingEdges[e.button].push_back({e.down, moment});
    }
    mFrameView.touches = frame.touches;
    for (const Touch& t : frame.touches)
        if (t.phase != TouchPhase::Stationary) {
            mPendingTouches.push_back(t);
            mPendingOverUi = mPendingOverUi || mFrameView.overUi;
        }
    for (Key k : frame.keysPressed) {
        mFrameView.keyDown[std::size_t(k)] = true;
        mPendingKeys.push_back(k);
    }
    mKeyHeld = frame.keysHeld;

    for (std::size_t a = 0; a < mAxes.size(); ++a) mAxes[a] = frame.axes[a].value_or(0);
    // A host value, even 0, takes precedence; otherwise a travel of 10 at sensitivity 0.5 gives 5.
    if (!frame.axes[std::size_t(Axis::MouseX)])
        mAxes[std::size_t(Axis::MouseX)] = travel.x * mSensitivity;
    if (!frame.axes[std::size_t(Axis::MouseY)])
        mAxes[std::size_t(Axis::MouseY)] = travel.y * mSensitivity;
    mFreshFrame = true;
}

void InputSystem::BeginStep() {
    View& v = mStepView;
    v.down.fill(std::nullopt);
    v.up.fill(std::nullopt);
    v.keyDown.fill(false);
    // A press, then its release; a release alone. A press after a release waits a step, so
    // that a handler reading the press before the release never sees the two swapped.
    bool delivered = false, edgesOverUi = false;
    for (int b = 0; b < kButtons; ++b) {
        auto& q = mPendingEdges[b];
        if (q.empty()) continue;
        bool down = q.front().down;
        (down ? v.down : v.up)[b] = q.front().moment;
        delivered = true;
        edgesOverUi = edgesOverUi || q.front().moment.overUi;
        q.pop_front();
        // With press, release, press queued, this step takes the first two and the next step the
        // last.
        if (down && !q.empty() && !q.front().down) {
            v.up[b] = q.front().moment;
            edgesOverUi = edgesOverUi || q.front().moment.overUi;
            q.pop_front();
        }
    }
    // The edges' own verdicts, not the pointer's now: a press made beside a button that the
    // pointer has since reached is still a press beside it.
    v.overUi = delivered ? edgesOverUi : mFrameView.overUi;
    v.touches.clear();
    // Only the first step after a Poll enters here, so a second step in the same frame does not
    // see a key press again.
    if (mFreshFrame) {
        // v.touches was just cleared, so the swap also empties the pending list.
        std::swap(v.touches, mPendingTouches);
        for (Key k : mPendingKeys) v.keyDown[std::size_t(k)] = true;
        mPendingKeys.clear();
        if (!delivered) v.overUi = v.overUi || mPendingOverUi;
        mPendingOverUi = false;
        mFreshFrame = false;
    } else {
        // A finger that began this frame shows as Began in the first step and as Stationary in
        // later ones; ended fingers are left out.
        for (const Touch& t : mFrameView.touches)
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
                v.touches.push_back({t.fingerId, TouchPhase::Stationary, t.position});
    }
    mCurrent = &mStepView;
}

bool InputSystem::GetMouseButtonDown(int button) const {
    return InRange(button) && mCurrent->down[button];
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return InRange(button) && mCurrent->up[button];
}
std::optional<PointerEdge> InputSystem::GetMouseButtonDownEdge(int button) const {
    return InRange(button) ? mCurrent->down[button] : std::nullopt;
}
std::optional<PointerEdge> InputSystem::GetMouseButtonUpEdge(int button) const {
    return InRange(button) ? mCurrent->up[button] : std::nullopt;
}
bool InputSystem::GetMouseButton(int button) const {
    return InRange(button) && mHeld[button];
}

}  // namespace fg
