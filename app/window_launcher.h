// The headless binary's way to a window: `flickgoal play`, and plain `flickgoal` with a display,
// replace the process with the window host's binary, `flickgoal-window` beside this one, given
// the same arguments. So only that binary links SDL2, OpenGL and Dear ImGui, and `flickgoal sim`,
// `autoplay`, `demo` and `docs` load none of them.
#pragma once

#include <filesystem>

#include "app/command_line.h"

namespace fg {

// The window host's binary: `flickgoal-window` in the running executable's folder.
std::filesystem::path WindowHostBinary();

class WindowLauncher : public WindowSide {
public:
    // `argv` is the process's own, null-terminated, and outlives the launcher.
    explicit WindowLauncher(char** argv) : mArgv(argv) {}

    // From the environment alone, as far as it tells without opening a display: no DISPLAY or
    // WAYLAND_DISPLAY (and no SDL_VIDEODRIVER chosen), or no window host's binary. A display
    // that is named but cannot be opened is the window host's to find; it then runs autoplay.
    std::optional<std::string> DisplayProblem() override;
    // Execs the window host's binary with this process's arguments: returns only when that
    // fails, with exit code 2 and the reason on `err`. The options are parsed there again.
    int Play(const PlayOptions& options, std::ostream& out, std::ostream& err) override;

private:
    char** mArgv;
};

}  // namespace fg
