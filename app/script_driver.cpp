#include "app/script_driver.h"

#include <algorithm>
#include <string_view>

#include "app/session.h"
#include "platform/ui.h"

namespace fg {

namespace {

bool IsFinger(ScriptVerb v) {
    switch (v) {
        case ScriptVerb::FingerDown:
        case ScriptVerb::FingerMove:
        case ScriptVerb::FingerUp:
        case ScriptVerb::Swipe:
        case ScriptVerb::MouseDown:
        case ScriptVerb::MouseMove:
        case ScriptVerb::MouseUp:
        case ScriptVerb::Click:
            return true;
        default:
            return false;
    }
}

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> names;
    for (std::size_t start = 0;;) {
        std::size_t slash = path.find('/', start);
        names.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) return names;
        start = slash + 1;
    }
}

// The object's name is the path's last name, its parent's the one before, and so on up.
bool MatchesPath(const GameObject& object, const std::vector<std::string_view>& names) {
    const GameObject* at = &object;
    for (auto name = names.rbegin(); name != names.rend(); ++name, at = at->parent())
        if (!at || at->name() != *name) return false;
    return true;
}

std::string FullPath(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

std::string PathList(const std::vector<const GameObject*>& objects) {
    std::string list;
    for (const GameObject* o : objects) list += (list.empty() ? "" : ", ") + FullPath(*o);
    return list;
}

bool Clickable(const Button& button) {
    return button.isActiveAndEnabled() && button.raycastTarget;
}

}  // namespace

void ScriptDriver::Frame(double endTime) {
    ++mFrame;
    InputFrame frame;
    bool fingerUsed = ContinueFinger(frame);
    while (mNext < mScript.events.size() && mScript.events[mNext].frame <= mFrame) {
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
    mSession.engine().Frame(RealSeconds(endTime), frame);
}

double ScriptDriver::RealSeconds(double endTime) const {
    const World& world = mSession.world();
    double whole = 1.0 / mScript.fps, scale = world.timeScale(),
           left = endTime - world.clock().time;
    return scale > 0 && left < whole * scale - kTimeSlack ? left / scale : whole;
}

// A click's release or the next step of a swipe; true when the finger is taken this frame.
bool ScriptDriver::ContinueFinger(InputFrame& frame) {
    if (mReleasePending) {
        Finger(ScriptVerb::FingerUp, mPointer, true, frame);
        mReleasePending = false;
        return true;
    }
    if (!mSwipe) return false;
    const Swipe& s = *mSwipe;
    if (mFrame >= s.releaseFrame) {
        Finger(ScriptVerb::FingerUp, s.to, true, frame);
        mSwipe.reset();
        return true;
    }
    float along = float(mFrame - s.pressFrame) / float(s.releaseFrame - s.pressFrame - 1);
    Finger(ScriptVerb::FingerMove, s.from + (s.to - s.from) * along, true, frame);
    return true;
}

void ScriptDriver::Apply(const ScriptEvent& e, InputFrame& frame) {
    switch (e.verb) {
        case ScriptVerb::FingerDown:
        case ScriptVerb::FingerMove:
        case ScriptVerb::FingerUp:
            return Finger(e.verb, e.position, true, frame);
        case ScriptVerb::Swipe:
            Finger(ScriptVerb::FingerDown, e.position, true, frame);
            mSwipe = Swipe{e.position, e.to, mFrame, mFrame + e.frames};
            return;
        case ScriptVerb::MouseDown:
            return Finger(ScriptVerb::FingerDown, e.position, false, frame);
        case ScriptVerb::MouseMove:
            return Finger(ScriptVerb::FingerMove, e.position, false, frame);
        case ScriptVerb::MouseUp:
            return Finger(ScriptVerb::FingerUp, e.position, false, frame);
        case ScriptVerb::Click:
            Finger(ScriptVerb::FingerDown, ButtonCentre(e), true, frame);
            mReleasePending = true;
            return;
        case ScriptVerb::Key:
            frame.keysPressed.push_back(e.key);
            return;
        case ScriptVerb::Axis:
            mAxes[std::size_t(e.axis)] = e.value;
            return;
        case ScriptVerb::TimeScale:
            mSession.world().SetTimeScale(e.value);
            return;
        case ScriptVerb::Pause:
            mSession.engine().Pause(true);
            return;
        case ScriptVerb::Resume:
            mSession.engine().Pause(false);
            return;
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

// The one shown button the click names: a name, or parent names and the name ("Panel/Retry").
Vector2 ScriptDriver::ButtonCentre(const ScriptEvent& e) const {
    World& world = mSession.world();
    auto error = [&](const std::string& what) {
        return ScriptError(mScript.file + ":" + std::to_string(e.line) + ": " + what +
                           " in scene " + world.activeScene().name);
    };
    std::vector<std::string_view> names = SplitPath(e.name);
    std::vector<const GameObject*> named, buttons, shown;
    for (const GameObject* o : world.objects()) {
        if (!MatchesPath(*o, names)) continue;
        named.push_back(o);
        const Button* button = o->GetComponent<Button>();
        if (!button) continue;
        buttons.push_back(o);
        if (Clickable(*button)) shown.push_back(o);
    }
    const std::string quoted = "'" + e.name + "'";
    if (named.empty()) throw error("no object named " + quoted);
    if (buttons.empty()) throw error(quoted + " is not a button (" + PathList(named) + ")");
    if (shown.empty())
        throw error("no shown button " + quoted + " (hidden: " + PathList(buttons) + ")");
    if (shown.size() > 1)
        throw error(quoted + " names " + std::to_string(shown.size()) + " shown buttons (" +
                    PathList(shown) + "): name one by its path");
    return shown.front()->GetComponent<Button>()->rect.Center();
}

}  // namespace fg
