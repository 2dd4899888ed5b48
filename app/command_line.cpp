#include "app/command_line.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <iostream>
#include <limits>
#include <thread>

#include "app/autoplay_command.h"
#include "app/check_command.h"
#include "app/data_dir.h"
#include "app/fuzz_dictionaries.h"
#include "app/game_types.h"
#include "app/prefs_docs.h"
#include "app/reminders_command.h"
#include "app/scene_docs.h"
#include "app/script_verbs.h"
#include "app/session.h"
#include "app/sim_command.h"
#include "app/utc_time.h"
#include "config/RecordTable.h"
#include "engine/core/outside_text.h"
#include "engine/host/outputs.h"
#include "engine/host/settings_table.h"

namespace fg {

namespace {

// A whole number of type T, at least `min`, checked on the text: CLI11 alone would wrap "-1"
// into an unsigned type and saturate what overflows.
template <class T>
CLI::Validator WholeNumber(T min) {
    auto check = [min](std::string& text) -> std::string {
        T value{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc() && end == text.data() + text.size() && value >= min) return "";
        return "'" + text + "' is not a whole number from " + std::to_string(min) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    };
    return CLI::Validator(check, "");
}

const CLI::Validator kFileName(
    [](std::string& text) {
        return text.empty() ? std::string("an empty name is not a file (give a file, or :memory:)")
                            : "";
    },
    "");

void AddSimOptions(CLI::App& cmd, SimOptions& o) {
    cmd.add_option("--script", o.script,
                   "input script: one 'TIME VERB ARGS' per line (the verbs below)")
        ->check(CLI::ExistingFile);
    cmd.add_option(
           "--seconds", o.seconds,
           "game time to run, in seconds (0 to 1000000); the run also ends once real time has "
           "passed the end of the script's last event by as much, which only a time scale below 1 "
           "reaches first")
        ->capture_default_str();
    CLI::Option* scene =
        cmd.add_option("--scene", o.scene, "start at this build index, skipping the launch")
            ->check(WholeNumber(0));
    cmd.add_option("--scene-name", o.sceneName,
                   "start at the scene of this name in build.json (TestMyAds, level03, ...), "
                   "skipping the launch")
        ->excludes(scene);
    cmd.add_option("--settings", o.settings,
                   "deployment settings file (default: settings/default.json)")
        ->check(CLI::ExistingFile);
    cmd.add_option("--prefs", o.prefs, "preferences database file, or :memory:")
        ->capture_default_str()
        ->check(kFileName);
    cmd.add_option("--seed", o.seed, "seed of the random generator")
        ->capture_default_str()
        ->check(WholeNumber<std::uint64_t>(0));
    cmd.add_option("--fps", o.fps, "frames per second of real time, 1 to 1000")
        ->capture_default_str()
        ->check(WholeNumber(1));
    cmd.add_option("--report", o.report, "write the JSON report to this file");
    cmd.add_option("--scenes", o.scenes,
                   "folder with build.json and the scene files (default: scenes/)")
        ->check(CLI::ExistingDirectory);
    cmd.add_option("--trace", o.trace,
                   "extra 'trace' lines: a list of forces, calls, scenes, nav, anim");
    cmd.add_option_function<std::string>(
        "--clock",
        [&o](const std::string& text) {
            o.clock = ParseUtc(text);
            if (!o.clock)
                throw CLI::ValidationError("--clock", "'" + text +
                                                          "' is not a UTC time "
                                                          "(2026-12-23T14:45:00Z) or seconds "
                                                          "since 1970, up to 9999");
        },
        "the wall clock at launch: UTC as 2026-12-23T14:45:00Z, or seconds since 1970 "
        "(default: the settings' startTime)");
}

void AddPlayOptions(CLI::App& cmd, PlayOptions& o) {
    cmd.add_option("--size", o.size, "window size WIDTHxHEIGHT in pixels")->capture_default_str();
    cmd.add_option("--frames", o.frames,
                   "run this many frames of 1/60 s, then quit (repeatable runs)")
        ->check(WholeNumber(1));
    cmd.add_option("--screenshot", o.screenshot,
                   "write the last frame as a PNG file (with --frames)");
    cmd.add_option("--script", o.script,
                   "scripted input instead of the mouse and keys (frames of 1/60 s)")
        ->check(CLI::ExistingFile);
    cmd.add_option("--scene", o.scene, "start at this build index, skipping the launch")
        ->check(WholeNumber(0));
    cmd.add_option("--settings", o.settings,
                   "deployment settings file (default: settings/default.json)")
        ->check(CLI::ExistingFile);
    cmd.add_option("--prefs", o.prefs,
                   "preferences database file, or :memory: (default: in the user's data "
                   "folder; in memory for scripted runs)")
        ->check(kFileName);
    cmd.add_option("--seed", o.seed, "seed of the random generator")
        ->capture_default_str()
        ->check(WholeNumber<std::uint64_t>(0));
    cmd.add_option("--scenes", o.scenes,
                   "folder with build.json and the scene files (default: scenes/)")
        ->check(CLI::ExistingDirectory);
    cmd.add_option("--fps-cap", o.fpsCap,
                   "frames a second at most, 0 for no cap (default: the display's refresh "
                   "rate, 60 when unknown; no cap for scripted runs)")
        ->check(CLI::Range(0.0, 1000.0));
    cmd.add_option("--volume", o.volume,
                   "loudness of the sounds, 0 to 1 (M mutes and unmutes in the window)")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 1.0));
    cmd.add_flag("--stats", o.stats,
                 "print frames per second and the frame time's median and 99th percentile "
                 "at the end (turns vsync off)");
    cmd.add_flag("--push-panel", o.pushPanel,
                 "show the push debug panel from the start (F3 shows or hides it)");
}

// The documents `flickgoal docs` prints besides the component reference, each made from its
// table and held equal to its file by a test.
struct GeneratedDoc {
    const char* flag;
    const char* help;
    std::string (*text)();
};
const GeneratedDoc kGeneratedDocs[] = {
    {"--record", "print instead the configuration record's table of docs/record.md",
     &RecordReference},
    {"--settings", "print instead the deployment settings' table of docs/settings.md",
     &SettingsReference},
    {"--outputs", "print instead the output kinds' table of docs/outputs.md", &OutputsReference},
    {"--prefs", "print instead the preference keys' table of docs/prefs.md", &PrefsReference},
    {"--script", "print instead the script verbs' table of docs/script.md", &ScriptReference},
};

struct DocsChoice {
    bool chosen[std::size(kGeneratedDocs)] = {};
    std::string dictionary;  // a fuzz target's name
};

CLI::App* AddDocsCommand(CLI::App& app, DocsChoice& choice) {
    CLI::App* cmd = app.add_subcommand(
        "docs",
        "Print the component reference of docs/scenes.md, generated from the component tables.");
    for (std::size_t i = 0; i < std::size(kGeneratedDocs); ++i)
        cmd->add_flag(kGeneratedDocs[i].flag, choice.chosen[i], kGeneratedDocs[i].help);
    cmd->add_option("--dict", choice.dictionary,
                    "print instead the fuzz dictionary of a fuzz target (settings, script)")
        ->check([](const std::string& name) {
            return FuzzDictionary(name) ? "" : "no generated dictionary for '" + name + "'";
        });
    return cmd;
}

// A dictionary first, then the first document chosen in the table's order.
std::string DocsText(const DocsChoice& choice) {
    if (!choice.dictionary.empty()) return *FuzzDictionary(choice.dictionary);
    for (std::size_t i = 0; i < std::size(kGeneratedDocs); ++i)
        if (choice.chosen[i]) return kGeneratedDocs[i].text();
    return ComponentReference(AllTypes());
}
}  // namespace

int RunCommandLine(int argc, char** argv, WindowSide& window) {
    CLI::App app{"Flick Goal: flick the ball past the defenders into the goal.", "flickgoal"};
    app.require_subcommand(0, 1);

    SimOptions sim;
    CLI::App* simCmd = app.add_subcommand(
        "sim",
        "Run the game headless: fixed frame time, scripted input, log on standard output, "
        "JSON report. Exit code 2 for a bad option, script, settings file or scene.");
    AddSimOptions(*simCmd, sim);
    simCmd->footer(
        "Script lines are \"TIME VERB ARGS\" ('#' starts a comment). TIME is seconds of real "
        "time since\nlaunch; positions are pixels of the 1080 x 1920 screen, y upwards. A number "
        "out of its range\nor not finite is an error at its line:\n" +
        ScriptVerbsHelp() +
        R"(Log lines: "TIME LEVEL TEXT" (game time, info/warning/error/trace). The report is one JSON object:
scene, time, objects (name, tag, active, position; velocity and kinematic for rigid bodies, text
for texts, animator for animated characters), config, prefs, outputs, push (the push status
line and tags), log.)");

    PlayOptions play;
    CLI::App* playCmd = app.add_subcommand(
        "play",
        "Play in a window (the default when a display is available): the mouse is a finger, "
        "Space, arrows and WASD are keys, F1 shows frame times and the log, F2 opens the ad test "
        "page, F3 the push debug panel.");
    AddPlayOptions(*playCmd, play);

    SimOptions demo;
    demo.script = DefaultScenesDir() / "demo" / "level01.txt";
    demo.seconds = 8;
    demo.scene = 1;
    demo.summary = true;
    CLI::App* demoCmd = app.add_subcommand(
        "demo", "Play a scripted match of level 1 headless and print its log and result.");
    demoCmd->add_option("--seed", demo.seed, "seed of the random generator")
        ->capture_default_str()
        ->check(WholeNumber<std::uint64_t>(0));

    AutoplayOptions autoplay;
    autoplay.progress = isatty(STDERR_FILENO) ? AutoplayOptions::Progress::Counter
                                              : AutoplayOptions::Progress::Dots;
    CLI::App* autoplayCmd = app.add_subcommand(
        "autoplay",
        "Play levels headless (the default without a display), searching each for a flick "
        "that scores: one line per level (won or not, attempts, the swipe). Exit code 0 "
        "when every level was won, 1 otherwise, 2 for a bad option.");
    autoplayCmd->add_option("--levels", autoplay.levels,
                            "build indices A-B or A (default: 1 to the last)");
    autoplayCmd->add_option("--attempts", autoplay.attempts, "attempts per level at most")
        ->capture_default_str()
        ->check(WholeNumber(1));
    autoplayCmd->add_option("--seed", autoplay.seed, "seed of the search and of the game")
        ->capture_default_str()
        ->check(WholeNumber<std::uint64_t>(0));
    autoplay.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    autoplayCmd
        ->add_option("--jobs", autoplay.jobs,
                     "levels played at once, each in a process of its own (default: the "
                     "number of cores); the output is the same for any number")
        ->check(WholeNumber(1));
    autoplayCmd
        ->add_option("--scenes", autoplay.scenes,
                     "folder with build.json and the scene files "
                     "(default: scenes/)")
        ->check(CLI::ExistingDirectory);

    DocsChoice docs;
    CLI::App* docsCmd = AddDocsCommand(app, docs);

    CheckOptions check;
    CLI::App* checkCmd = app.add_subcommand(
        "check",
        "Read a game-data document, common document or title-data reply with the game's own "
        "rules: row by row applied, ignored or a fault, the resulting record beside the "
        "defaults, and what a player will then see. Exit code 0 when the game would apply it "
        "whole, 1 otherwise, 2 when it cannot be fetched.");
    checkCmd->add_option("source", check.source, "a file, a shipped document's name, or https://")
        ->required();
    checkCmd->add_flag("--common", check.common, "read it as the common document");
    checkCmd->add_flag("--title-data", check.titleData, "read it as a title-data reply");
    checkCmd->add_flag("--json", check.json, "print one JSON object, for tools");
    checkCmd
        ->add_option("--settings", check.settings,
                     "deployment settings file, for the web client's limits (default: "
                     "settings/default.json)")
        ->check(CLI::ExistingFile);

    std::string remindersPrefs;
    CLI::App* remindersCmd = app.add_subcommand(
        "reminders",
        "List the local reminders scheduled and not yet delivered: due time (UTC), id, title, "
        "message.");
    remindersCmd
        ->add_option("--prefs", remindersPrefs,
                     "preferences database file (default: in the user's data folder)")
        ->check(kFileName);

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {  // --help
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string command = "flickgoal";  // and the subcommand whose options were being read
        for (const CLI::App* sub : app.get_subcommands()) command += " " + sub->get_name();
        std::cerr << command << ": " << PrintableLine(e.what()) << " (see " << command
                  << " --help)\n";
        return 2;
    }
    if (*simCmd) return RunSim(sim, std::cout, std::cerr);
    if (*playCmd) return window.Play(play, std::cout, std::cerr);
    if (*docsCmd) {
        std::cout << DocsText(docs);
        return 0;
    }
    if (*demoCmd) return RunSim(demo, std::cout, std::cerr);
    if (*checkCmd) return RunCheck(check, std::cout, std::cerr);
    if (*remindersCmd)
        return RunReminders(remindersPrefs.empty() ? UserPrefsPath() : remindersPrefs, std::cout,
                            std::cerr);
    if (*autoplayCmd) return RunAutoplay(autoplay, std::cout, std::cerr);
    std::optional<std::string> noDisplay = window.DisplayProblem();
    if (!noDisplay) return window.Play(play, std::cout, std::cerr);
    std::cout << "flickgoal: " << *noDisplay
              << ", so autoplay plays every level; flickgoal --help for more\n";
    return RunAutoplay(autoplay, std::cout, std::cerr);
}

}  // namespace fg
