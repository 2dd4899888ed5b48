#include "app/script_driver.h"

#include "app/session.h"
#include "platform/ui.h"

namespace fg {

namespace {
bool IsFinger(ScriptVerb v) {
    switch (v) {
        case ScriptVerb::FingerDown: case ScriptVerb::FingerMove: case ScriptVerb::FingerUp:
        case ScriptVerb::MouseDown: case ScriptVerb::MouseMove: case ScriptVerb::MouseUp:
        case ScriptVerb::Click: return true;
        default: return false;
    }
}
}  // namespace

void ScriptDriver::Frame(int fps) {
    mRealTime += 1.0 / fps;
    InputFrame frame;
    frame.axes = mAxes;
    bool fingerUsed = false;
    if (mReleasePending) {
        Finger(ScriptVerb::FingerUp, mPointer, true, frame);
        mReleasePending = false;
        fingerUsed = true;
    }
    while (mNext < mScript.events.size() && mScript.events[mNext].time <= mRealTime + 1e-9) {
        const ScriptEvent& e = mScript.events[mNext];
        if (IsFinger(e.verb)) {
            if (fingerUsed) break;
            fingerUsed = true;
        }
        Apply(e, frame);
        ++mNext;
    }
    if (mTouchDown && frame.touches.empty())
        frame.touches.push_back({0, TouchPhase::Stationary, mPointer});
    frame.axes = mAxes;
    frame.pointer = mPointer;
    mSession.engine().Frame(1.0 / fps, frame);
}

void ScriptDriver::Apply(const ScriptEvent& e, InputFrame& frame) {
    switch (e.verb) {
        case ScriptVerb::FingerDown: case ScriptVerb::FingerMove: case ScriptVerb::FingerUp:
            return Finger(e.verb, e.position, true, frame);
        case ScriptVerb::MouseDown: return Finger(ScriptVerb::FingerDown, e.position, false, frame);
        case ScriptVerb::MouseMove: return Finger(ScriptVerb::FingerMove, e.position, false, frame);
        case ScriptVerb::MouseUp: return Finger(ScriptVerb::FingerUp, e.position, false, frame);
        case ScriptVerb::Click:
            Finger(ScriptVerb::FingerDown, ButtonCentre(e), true, frame);
            mReleasePending = true;
            return;
        case ScriptVerb::Key: frame.keysPressed.push_back(e.key); return;
        case ScriptVerb::Axis: mAxes[std::size_t(e.axis)] = e.value; return;
        case ScriptVerb::TimeScale: mSession.world().SetTimeScale(e.value); return;
        case ScriptVerb::Pause: mSession.engine().Pause(true); return;
        case ScriptVerb::Resume: mSession.engine().Pause(false); return;
    }
}

void ScriptDriver::Finger(ScriptVerb verb, Vector2 p, bool touch, InputFrame& frame) {
    mPointer = p;
    if (verb == ScriptVerb::FingerDown && !mFingerDown) {
        mFingerDown = true;
        frame.pointerEvents.push_back({0, true, p});
    } else if (verb == ScriptVerb::FingerUp && mFingerDown) {
        mFingerDown = false;
        frame.pointerEvents.push_back({0, false, p});
    }
    if (!touch) return;
    switch (verb) {
        case ScriptVerb::FingerDown:
            if (mTouchDown) return frame.touches.push_back({0, TouchPhase::Moved, p});
            mTouchDown = true;
            return frame.touches.push_back({0, TouchPhase::Began, p});
        case ScriptVerb::FingerMove:
            if (mTouchDown) frame.touches.push_back({0, TouchPhase::Moved, p});
            return;
        default:
            if (!mTouchDown) return;
            mTouchDown = false;
            return frame.touches.push_back({0, TouchPhase::Ended, p});
    }
}

Vector2 ScriptDriver::ButtonCentre(const ScriptEvent& e) const {
    for (GameObject* o : mSession.world().objects())
        if (o->name() == e.name)
            if (auto* w = o->GetComponent<Widget>()) return w->rect.Center();
    throw ScriptError(mScript.file + ":" + std::to_string(e.line) + ": no user-interface object named '" +
                      e.name + "' in scene " + mSession.world().activeScene().name);
}

}  // namespace fg
