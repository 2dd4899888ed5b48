// Scripts of the headless host: one input event per line, "TIME VERB ARGS", '#' starts a
// comment. Times are seconds of real (unscaled) time since launch; lines may come in any order
// (stable by time).
//
// The verbs (argument forms, parsers, what playing each does) and the arguments' ranges are one
// table (app/script_verbs.h), from which `flickgoal sim --help`'s verb list and docs/script.md
// are made.
// Screen positions are pixels of the game's screen, y upwards.
//
// Every number is checked against the limits below, so that no script can ask for unbounded
// work: a script of N lines holds at most N events.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/host/ad_settings.h"
#include "platform/input.h"
#include "platform/math.h"

namespace fg {

struct ScriptVerbRow;

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptLimits {
    static constexpr double kMaxTime = 1e6;          // seconds since launch
    static constexpr double kMaxCoordinate = 10000;  // pixels either way from the origin
    static constexpr double kMaxSwipeSeconds = 60;
    static constexpr double kMaxAxisValue = 1e6;  // either way
    static constexpr double kMaxTimeScale = 100;
    static constexpr double kMaxAdLatency = 3600;  // seconds
    static constexpr int kMaxFps = 1000;
    static constexpr std::int64_t kMaxClockStep = 10LL * 366 * 86400;  // seconds
};

enum class ScriptVerb {
    FingerDown,
    FingerMove,
    FingerUp,
    Swipe,
    MouseDown,
    MouseMove,
    MouseUp,
    Key,
    Click,
    Axis,
    TimeScale,
    Pause,
    Resume,
    AdFill,
    AdLatency,
    AdClose,
    AdWatch,
    Dialog,
    Call,
    Scene,
    Clock,
    PushReceive,
    PushOpen,
};

struct ScriptEvent {
    double time = 0;
    std::int64_t frame = 1;  // the frame it is due in: the first whose end time >= time
    ScriptVerb verb = ScriptVerb::FingerDown;
    Vector2 position;         // Swipe: the start point
    Vector2 to;               // Swipe: the end point
    std::int64_t frames = 0;  // Swipe: frames from the press to the release (at least 2)
    // Click: an object name, or parent names and the name, '/'-separated; Call: the type;
    // Scene: the scene's name
    std::string name;
    std::string operation;                // Call
    std::optional<std::string> argument;  // Call, when the line gives one
    Key key = Key::Space;
    Axis axis = Axis::Horizontal;
    float value = 0;                           // Axis value, TimeScale, AdLatency
    std::optional<AdNetwork> network;          // AdFill, AdLatency; AdClose, AdWatch when named
    AdFormat format = AdFormat::Interstitial;  // AdFill, AdLatency
    bool yes = false;                          // AdFill: fills; Dialog: the positive button
    std::int64_t seconds = 0;                  // Clock: how far the wall clock moves
    // PushReceive, PushOpen: the notification's body, additional data and pressed button
    std::string body;
    std::optional<std::string> data;
    std::string button;
    int line = 0;                        // source line, for messages
    const ScriptVerbRow* row = nullptr;  // its verb's row (app/script_verbs.h), set by the parser
};

struct Script {
    std::string file;                 // as named, for messages
    int fps = 60;                     // the frame rate the due frames are counted in
    std::vector<ScriptEvent> events;  // in time order

    // Parses script text to be played at `fps` frames per second (1 to kMaxFps). Never reads
    // anything but `text`; throws ScriptError naming the file and line.
    static Script Parse(const std::string& text, const std::string& file, int fps);
    static Script Load(const std::filesystem::path& path, int fps);
};

// The number of the first frame that ends at or after `seconds`, frame n ending at n / fps
// (exactly as that division rounds, so a time that is a whole number of frames lands on its
// frame). 0 for a time <= 0.
std::int64_t FramesToReach(double seconds, int fps);

}  // namespace fg
