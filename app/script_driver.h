// Plays a script into the engine, frame by frame, as a phone would deliver it: a finger is
// touch 0 and pointer button 0 together, and it reports at most one phase per frame, so a
// second finger event due in the same frame waits for the next one.
//
// Frame n ends n / fps s of real time after launch and runs the events due by then. A click
// and a swipe hold the finger over several frames, and finger events due meanwhile wait:
//
//   frame        click at a button        swipe of k frames (k >= 2)
//   p            press at its centre      press at the start point
//   p+1 .. p+k-1 -                        a move each, evenly on to the end point (the last on it)
//   p+1          release                  -
//   p+k          -                        release at the end point
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include "app/script.h"
#include "engine/core/type_registry.h"
#include "engine/input/input_system.h"

namespace fg {

class Session;
class SceneLibrary;

// Checks each `call` line against the component types before the run: the type (or a type
// derived from it), the operation and its argument. Throws ScriptError naming the line.
void CheckCalls(const Script& script, const TypeRegistry& types);
// Checks each `scene` line's name against the build order before the run; throws ScriptError
// naming the line and the known names.
void CheckSceneNames(const Script& script, const SceneLibrary& scenes);
// "loading, level01, ..., TestMyAds": the build order's names, for messages.
std::string SceneNames(const SceneLibrary& scenes);

class ScriptDriver {
public:
    ScriptDriver(Session& session, Script script) : mSession(session), mScript(std::move(script)) {}

    // Runs the next frame with the script events due in it: 1/fps s of real time, shortened
    // when that would take game time (at the scale the frame's events leave) past `endTime`.
    // Throws ScriptError for an event that cannot be played: a click on no single shown
    // button, closing or watching an ad when none shows, answering no dialog, a call with no
    // live component of its type.
    void Frame(double endTime = std::numeric_limits<double>::infinity());
    std::int64_t frame() const { return mFrame; }
    double realTime() const { return double(mFrame) / mScript.fps; }

    // The hands the verbs' rows play their events with (app/script_verbs.h), inside Frame.
    Session& session() { return mSession; }
    // The finger's phase at `p`: as touch 0 and pointer button 0 together when `touch`, else as
    // the pointer alone.
    void Finger(ScriptVerb phase, Vector2 p, bool touch, InputFrame& frame);
    // Presses at the swipe's start; the moves and the release follow in the next frames.
    void StartSwipe(const ScriptEvent& e, InputFrame& frame);
    // Presses at the centre of the one shown button `e` names; the release follows next frame.
    void StartClick(const ScriptEvent& e, InputFrame& frame);
    // The axis keeps `value` in every frame from this one on.
    void HoldAxis(Axis axis, float value) { mAxes[std::size_t(axis)] = value; }
    // Calls the operation on the first live component of the type or one derived from it.
    void Call(const ScriptEvent& e);
    // "FILE:LINE: WHAT" of the event's line.
    ScriptError Error(const ScriptEvent& e, const std::string& what) const;

private:
    struct Swipe {
        Vector2 from, to;
        std::int64_t pressFrame = 0, releaseFrame = 0;
    };

    bool ContinueFinger(InputFrame& frame);
    double RealSeconds(double endTime) const;
    Vector2 ButtonCentre(const ScriptEvent& e) const;

    Session& mSession;
    Script mScript;
    std::size_t mNext = 0;
    std::int64_t mFrame = 0;  // frames run
    bool mFingerDown = false;
    bool mTouchDown = false;
    Vector2 mPointer;
    bool mReleasePending = false;  // a click's release, due next frame
    std::optional<Swipe> mSwipe;   // pressed, not yet released
    std::array<std::optional<float>, std::size_t(Axis::Count)> mAxes{};
};

}  // namespace fg
