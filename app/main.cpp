// flickgoal: the game's command, headless. It links no window library: `play`, and plain
// `flickgoal` with a display, hand the command line over to flickgoal-window (app/window_main.cpp).
#include "app/command_line.h"
#include "app/window_launcher.h"

int main(int argc, char** argv) {
    fg::WindowLauncher window(argv);
    return fg::RunCommandLine(argc, argv, window);
}
