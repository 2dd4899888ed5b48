// Plays a script into the engine, frame by frame, as a phone would deliver it: a finger is
// touch 0 and pointer button 0 together, and it reports at most one phase per frame, so a
// second finger event due in the same frame waits for the next one.
#pragma once

#include <cstddef>

#include "app/script.h"
#include "engine/input/input_system.h"

namespace fg {

class Session;

class ScriptDriver {
public:
    ScriptDriver(Session& session, Script script) : mSession(session), mScript(std::move(script)) {}

    // Runs one frame of 1/fps s of real time with the script events due by its end. Throws
    // ScriptError for an event that cannot be played (a click on an object without a widget).
    void Frame(int fps);
    double realTime() const { return mRealTime; }

private:
    void Apply(const ScriptEvent& e, InputFrame& frame);
    void Finger(ScriptVerb verb, Vector2 p, bool touch, InputFrame& frame);
    Vector2 ButtonCentre(const ScriptEvent& e) const;

    Session& mSession;
    Script mScript;
    std::size_t mNext = 0;
    double mRealTime = 0;
    bool mFingerDown = false;
    bool mTouchDown = false;
    Vector2 mPointer;
    bool mReleasePending = false;  // a click's release, due next frame
    std::array<std::optional<float>, std::size_t(Axis::Count)> mAxes{};
};

}  // namespace fg
