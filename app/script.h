// Scripts of the headless host: one input event per line, "TIME VERB ARGS", '#' starts a
// comment. Times are game-time seconds; lines may come in any order (stable by time).
//
//   press X Y / move X Y / release X Y   a finger: touch 0 and pointer button 0 together
//   swipe X1 Y1 X2 Y2 SECONDS            press, a move every frame, release
//   mouse-press X Y / mouse-move X Y / mouse-release X Y   the mouse alone, no touch
//   key NAME                             a key pressed and let go within one frame
//   click OBJECT                         a finger pressed and released at a button's centre
//   axis NAME VALUE                      a named axis held at VALUE until changed
//   timescale V                          game time runs V times as fast from then on
//   pause / resume                       the app goes to the background and back
// Screen positions are pixels of the game's screen, y upwards.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace fg {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ScriptVerb {
    FingerDown, FingerMove, FingerUp, MouseDown, MouseMove, MouseUp,
    Key, Click, Axis, TimeScale, Pause, Resume,
};

struct ScriptEvent {
    double time = 0;
    ScriptVerb verb = ScriptVerb::FingerDown;
    Vector2 position;
    std::string name;  // Click: object name
    Key key = Key::Space;
    Axis axis = Axis::Horizontal;
    float value = 0;   // Axis value, TimeScale
    int line = 0;      // source line, for messages
};

struct Script {
    std::string file;  // as named, for messages
    std::vector<ScriptEvent> events;  // in time order; a swipe is already split into events

    // Parses script text; `fps` spaces a swipe's moves one frame apart. Throws ScriptError
    // naming the file and line.
    static Script Parse(const std::string& text, const std::string& file, int fps);
    static Script Load(const std::filesystem::path& path, int fps);
};

}  // namespace fg
