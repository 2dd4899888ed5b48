/*
 * Decides whether a window can be tried and, if so, replaces this process with the window host's
 * binary.
 */
#include "app/window_launcher.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/data_dir.h"

namespace fg {

namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return value && *value;
}

}  // namespace

std::filesystem::path WindowHostBinary() {
    return ExecutableDir() / "flickgoal-window";
}

std::optional<std::string> WindowLauncher::DisplayProblem() {
    if (!Set("SDL_VIDEODRIVER") && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY"))
        return "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    std::string host = WindowHostBinary().string();
    if (access(host.c_str(), X_OK) != 0)
        return "no window host (" + host + ": " + std::strerror(errno) + ")";
    return std::nullopt;
}

int WindowLauncher::Play(const PlayOptions&, std::ostream& out, std::ostream& err) {
    std::string host = WindowHostBinary().string();
    // A successful execv discards this process's memory, so output still buffered here would be
    // lost without these flushes.
    out.flush();
    std::cout.flush();
    std::cerr.flush();
    // Success never returns, so the lines below run only on failure.
    execv(host.c_str(), mArgv);
    err << "flickgoal play: cannot start the window host " << host << ": " << std::strerror(errno)
        << "\n";
    return 2;
}

}  // namespace fg
