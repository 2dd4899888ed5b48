// `flickgoal play`: the window host. Shows the game's portrait screen in a window, feeds it the
// mouse, the fingers and the keys in real time, and draws each frame; or, with --frames or
// --script, runs a fixed number of frames of 1/60 s with scripted input (repeatable) and can
// write the last frame as a PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/data_dir.h"
#include "engine/ui/prompt_queue.h"
#include "engine/window/device_overlay.h"

namespace fg {

class SdkStandIns;

struct PlayOptions {
    std::string size = "540x960";      // window size, WxH
    std::optional<int> frames;         // run this many frames, then quit
    std::filesystem::path screenshot;  // write the last frame here (needs frames)
    std::filesystem::path script;      // scripted input instead of the window's
    std::optional<int> scene;          // start at this build index, skipping the launch
    std::filesystem::path settings;    // empty: the shipped default
    std::string prefs;  // empty: ":memory:" when scripted, else the user's data folder
    std::uint64_t seed = 1;
    std::filesystem::path scenes;  // empty: the shipped scenes
    bool stats = false;            // print frame rate and frame times at the end
    bool vsync = true;
    // Frames a second at most; 0: no cap. Unset: the display's refresh rate for a live window,
    // no cap for scripted runs (which run as fast as they can).
    std::optional<double> fpsCap;
    float volume = 0.8f;     // of the sounds, 0..1; live windows only (scripted runs are silent)
    bool pushPanel = false;  // the push debug panel shows from the start (F3 shows or hides it)
    // The drawing's quality tier: "auto" (chosen by frame time) or a tier's name or index
    // (engine/render/quality_tier.h). Empty: auto for a live window, the best for scripted runs
    // (their pictures and frame times are to be comparable from run to run).
    std::string tier;
};

// Exit codes: 0 done, 2 a bad option, script, settings file or scene, or no display (one
// message on `err`), 1 no window could be opened on the display, or a failure while running.
// The log goes to `out` from its first line on, the preferences' warnings included.
int RunPlay(const PlayOptions& options, std::ostream& out, std::ostream& err);

// What the device's SDKs show at game time `now`: the banners, the first full-screen ad, the
// toast and the dialog answered next, unless it waits in the game's line of prompts.
DeviceScreen SeenOnDevice(const SdkStandIns& sdks, const PromptQueue& prompts, double now);
// Does what the player pressed, or an ad's countdown asked, on the device's SDKs.
void CarryOut(SdkStandIns& sdks, const std::vector<DeviceCommand>& commands);

// Why no window could be shown here (no display, or one that cannot be opened), or nothing.
std::optional<std::string> DisplayProblem();

// "540x960" -> {540, 960}; nothing for anything else or a side outside 64..8192.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text);

}  // namespace fg
