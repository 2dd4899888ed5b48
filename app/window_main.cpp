// flickgoal-window: the flickgoal command with the window host in its own process, the binary
// that `flickgoal play` and plain `flickgoal` with a display run. Every subcommand works here
// too, so a display that turns out not to open still falls back to autoplay.
#include <iostream>

#include "app/command_line.h"
#include "app/play_command.h"

namespace {

class InProcessWindow : public fg::WindowSide {
public:
    std::optional<std::string> DisplayProblem() override { return fg::DisplayProblem(); }
    int Play(const fg::PlayOptions& options, std::ostream& out, std::ostream& err) override {
        return fg::RunPlay(options, out, err);
    }
};

}  // namespace

int main(int argc, char** argv) {
    InProcessWindow window;
    return fg::RunCommandLine(argc, argv, window);
}
