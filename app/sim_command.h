// `flickgoal sim`: the headless host. Runs the game with a fixed frame time, a seeded random
// generator and scripted input, prints the log as "TIME LEVEL TEXT" and writes the report.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace fg {

struct SimOptions {
    std::filesystem::path script;          // empty: no input
    double seconds = 10;                   // game time to run
    std::optional<int> scene;              // start at this build index, skipping the launch
    std::optional<std::string> sceneName;  // the same by the scene's name
    std::filesystem::path settings;        // empty: the shipped default
    std::string prefs = ":memory:";
    std::uint64_t seed = 1;
    int fps = 60;
    std::filesystem::path report;       // empty: none written
    std::filesystem::path scenes;       // empty: the shipped scenes
    std::string trace;                  // "forces,calls,scenes,nav,anim"
    bool summary = false;               // print the level's result at the end (the demo)
    std::optional<std::int64_t> clock;  // the wall clock at launch, s since 1970 (else settings)
};

// Exit codes: 0 done, 2 a bad option, script, settings file or scene (one message on `err`),
// 1 a failure while running.
int RunSim(const SimOptions& options, std::ostream& out, std::ostream& err);

}  // namespace fg
