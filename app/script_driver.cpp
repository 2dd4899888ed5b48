#include "app/script_driver.h"

#include <algorithm>
#include <string_view>

#include "app/script_verbs.h"
#include "app/session.h"
#include "engine/core/scene_library.h"
#include "platform/ui.h"

namespace fg {

namespace {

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

// The operation of that name of a type called `typeName` or derived from it, and whether it
// takes an argument; both null when there is none.
struct FoundOperation {
    const OperationBase* plain = nullptr;
    const OperationWithArgumentBase* withArgument = nullptr;
};
FoundOperation FindOperation(const TypeInfo& type, const std::string& name) {
    return {type.FindOperation(name), type.FindOperationWithArgument(name)};
}

}  // namespace

void CheckCalls(const Script& script, const TypeRegistry& types) {
    for (const ScriptEvent& e : script.events) {
        if (e.verb != ScriptVerb::Call) continue;
        auto error = [&](const std::string& what) {
            return ScriptError(script.file + ":" + std::to_string(e.line) + ": " + what);
        };
        const std::string call = e.name + "." + e.operation;
        std::vector<const TypeInfo*> matching;
        for (const TypeInfo* t : types.all())
            if (t->IsOrExtends(e.name)) matching.push_back(t);
        if (matching.empty()) throw error("unknown component type '" + e.name + "'");
        const OperationWithArgumentBase* withArgument = nullptr;
        bool plain = false;
        for (const TypeInfo* t : matching) {
            FoundOperation op = FindOperation(*t, e.operation);
            plain = plain || op.plain;
            if (op.withArgument) withArgument = op.withArgument;
        }
        if (!plain && !withArgument)
            throw error(e.name + " has no operation '" + e.operation + "'");
        if (!withArgument && e.argument)
            throw error(call + " takes no argument, not '" + *e.argument + "'");
        if (!plain && !e.argument)
            throw error(call + " needs an argument: " + withArgument->parameter());
        if (e.argument && !withArgument->Accepts(*e.argument))
            throw error(call + ": '" + *e.argument + "' is not " + withArgument->parameter());
    }
}

void CheckSceneNames(const Script& script, const SceneLibrary& scenes) {
    for (const ScriptEvent& e : script.events)
        if (e.verb == ScriptVerb::Scene && scenes.IndexOf(e.name) < 0)
            throw ScriptError(script.file + ":" + std::to_string(e.line) + ": no scene named '" +
                              e.name + "' (the build order has " + SceneNames(scenes) + ")");
}

std::string SceneNames(const SceneLibrary& scenes) {
    std::string names;
    for (int i = 0; i < scenes.count(); ++i) names += (i ? ", " : "") + scenes.name(i);
    return names;
}

void ScriptDriver::Frame(double endTime) {
    ++mFrame;
    InputFrame frame;
    bool fingerUsed = ContinueFinger(frame);
    while (mNext < mScript.events.size() && mScript.events[mNext].frame <= mFrame) {
        const ScriptEvent& e = mScript.events[mNext];
        if (e.row->finger) {
            if (fingerUsed) break;
            fingerUsed = true;
        }
        e.row->apply(*this, e, frame);
        ++mNext;
    }
    if (mTouchDown && frame.touches.empty())
        frame.touches.push_back({0, TouchPhase::Stationary, mPointer});
    frame.axes = mAxes;
    frame.pointer = mPointer;
    mSession.Frame(RealSeconds(endTime), frame);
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

void ScriptDriver::StartSwipe(const ScriptEvent& e, InputFrame& frame) {
    Finger(ScriptVerb::FingerDown, e.position, true, frame);
    mSwipe = Swipe{e.position, e.to, mFrame, mFrame + e.frames};
}

void ScriptDriver::StartClick(const ScriptEvent& e, InputFrame& frame) {
    Finger(ScriptVerb::FingerDown, ButtonCentre(e), true, frame);
    mReleasePending = true;
}

// The first live component (enabled, its object shown) of the type or one derived from it.
void ScriptDriver::Call(const ScriptEvent& e) {
    World& world = mSession.world();
    for (const GameObject* o : world.objects()) {
        for (const auto& c : o->components()) {
            if (!c->type().IsOrExtends(e.name) || !c->isActiveAndEnabled()) continue;
            FoundOperation op = FindOperation(c->type(), e.operation);
            if (op.withArgument && e.argument)
                op.withArgument->Call(*c, *e.argument);
            else if (op.plain && !e.argument)
                op.plain->Call(*c);
            else
                throw Error(e, c->type().name + " on " + FullPath(*o) + " has no operation '" +
                                   e.operation + "' for this call");
            return;
        }
    }
    throw Error(e, "no live " + e.name + " in scene " + world.activeScene().name);
}

ScriptError ScriptDriver::Error(const ScriptEvent& e, const std::string& what) const {
    return ScriptError(mScript.file + ":" + std::to_string(e.line) + ": " + what);
}

void ScriptDriver::Finger(ScriptVerb phase, Vector2 p, bool touch, InputFrame& frame) {
    mPointer = p;
    if (phase == ScriptVerb::FingerDown && !mFingerDown) {
        mFingerDown = true;
        frame.pointerEvents.push_back({0, true, p});
    } else if (phase == ScriptVerb::FingerUp && mFingerDown) {
        mFingerDown = false;
        frame.pointerEvents.push_back({0, false, p});
    }
    if (!touch) return;
    switch (phase) {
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
    const PromptQueue& prompts = mSession.engine().ui().prompts();
    std::vector<const GameObject*> named, buttons, shown, waiting;
    for (const GameObject* o : world.objects()) {
        if (!MatchesPath(*o, names)) continue;
        named.push_back(o);
        const Button* button = o->GetComponent<Button>();
        if (!button) continue;
        buttons.push_back(o);
        if (Clickable(*button)) (prompts.Waits(*button) ? waiting : shown).push_back(o);
    }
    const std::string quoted = "'" + e.name + "'";
    if (named.empty()) throw error("no object named " + quoted);
    if (buttons.empty()) throw error(quoted + " is not a button (" + PathList(named) + ")");
    if (shown.empty() && !waiting.empty())
        throw error(quoted + " waits behind a prompt asked before it, not yet answered (" +
                    PathList(waiting) + ")");
    if (shown.empty())
        throw error("no shown button " + quoted + " (hidden: " + PathList(buttons) + ")");
    if (shown.size() > 1)
        throw error(quoted + " names " + std::to_string(shown.size()) + " shown buttons (" +
                    PathList(shown) + "): name one by its path");
    return shown.front()->GetComponent<Button>()->rect.Center();
}

}  // namespace fg
