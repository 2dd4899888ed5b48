// The flickgoal command line: its subcommands, their options and help, shared by the headless
// binary and the window host's. Subcommands: play (a window, the default with a display), sim
// (the headless host), autoplay (a bot that plays every level headless, the default without a
// display), demo (a scripted match of level 1 headless) and docs.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/play_command.h"

namespace fg {

// How a binary reaches a window: in its own process (the window host's binary) or by handing
// the command line over to the binary that has one (the headless binary, which loads no window
// library).
class WindowSide {
public:
    virtual ~WindowSide() = default;
    // Why plain `flickgoal` cannot show a window here, or nothing: then Play runs.
    virtual std::optional<std::string> DisplayProblem() = 0;
    // Runs `flickgoal play`, or plain `flickgoal` once DisplayProblem has found none, with the
    // parsed options; the exit code as RunPlay gives it.
    virtual int Play(const PlayOptions& options, std::ostream& out, std::ostream& err) = 0;
};

// Parses argv and runs the subcommand; the process's exit code.
int RunCommandLine(int argc, char** argv, WindowSide& window);

}  // namespace fg
