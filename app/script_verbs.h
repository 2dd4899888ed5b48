// The script language's verbs as one table: each verb with its argument forms, their help lines,
// its parser and what playing it does; the bounded arguments with their ranges. The script reader
// and the script driver dispatch on it, and `flickgoal sim --help`'s verb list, docs/script.md and
// the script fuzz target's dictionary are made from it, so a new verb is one row here.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/script.h"

namespace fg {

class ScriptDriver;
struct InputFrame;

// One line of a script being read: its file and number for messages, and its words (the time,
// the verb, the arguments).
struct ScriptLine {
    const std::string& file;
    int line;
    std::vector<std::string> words;

    ScriptError Error(const std::string& what) const;
    // Throws "expected 'USAGE'" unless the line has exactly `args` arguments.
    void Expect(std::size_t args, const char* usage) const;
    // A finite number within [lo, hi]; `what` names it in the message.
    double Number(std::size_t i, double lo, double hi, const char* what) const;
    Vector2 Point(std::size_t i) const;  // words i and i + 1, each a coordinate
};

// A way of writing a verb's line: "X Y" after "press", with what it does.
struct ScriptForm {
    std::string_view arguments;  // after the verb: "X Y", "fill NETWORK FORMAT yes|no"
    std::string_view help;
};

struct ScriptVerbRow {
    std::string_view name;  // the line's second word
    std::span<const ScriptForm> forms;
    // Reads the line's arguments into `event` (its time and frame are set); throws ScriptError
    // through `line`.
    void (*parse)(const ScriptLine& line, ScriptEvent& event, int fps);
    // Plays a parsed event of the verb in the driver's current frame, adding its input to
    // `frame`; throws ScriptError (ScriptDriver::Error) for an event that cannot be played.
    void (*apply)(ScriptDriver& driver, const ScriptEvent& event, InputFrame& frame);
    // The verb takes the finger (touch 0 and pointer button 0) in its frame, so a second such
    // event due in the same frame waits for the next one.
    bool finger = false;
};

// A bounded argument: the words the forms call it by, and its range.
struct ScriptArgument {
    std::string_view names;  // "X, Y"
    double min, max;
    std::string_view unit;
};

std::span<const ScriptVerbRow> ScriptVerbs();
const ScriptVerbRow* FindScriptVerb(std::string_view name);
std::span<const ScriptArgument> ScriptArguments();

// The verb list of `flickgoal sim --help`: one "  VERB ARGUMENTS   HELP" line per form, then
// the arguments' ranges.
std::string ScriptVerbsHelp();
// docs/script.md after its marker.
std::string ScriptReference();
// Every verb, action word and bounded word of the forms, as fuzz dictionary entries.
std::vector<std::string> ScriptDictionaryWords();

}  // namespace fg
