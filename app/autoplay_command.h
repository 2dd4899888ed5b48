// `flickgoal autoplay`: a bot that plays levels headless and searches for a flick that scores.
//
// An attempt is a fresh Session at the level's build index (no launch, as `sim --scene`),
// driven by the script
//     1.0 click Play
//     1.5 swipe X1 Y1 X2 Y2 T
// at 60 frames per second for up to 8 s of game time. It ends early once the level-complete or
// the level-failed panel shows, or once the ball has lain still for half a second after the
// release. Every win found replays with `flickgoal sim --scene L --seed S --seconds 8`.
//
// The search first tries sensible flicks: upward from the bottom third of the screen, 200 to
// 900 px long, pressed for 0.12 to 0.5 s. Then two attempts in three perturb one of the closest
// misses so far, by a step that narrows with each try from the same miss, and the third is a
// fresh sensible flick. A miss is measured by the ball centre's closest approach to a goal
// trigger (the box of an object tagged "Goal"). The generator is seeded per level from the seed
// and the build index: the same seed plays the same attempts, whichever other levels run.
//
// Cost: one attempt is one session (the scene files read and checked, the level built, its
// navigation mesh too) and up to 480 frames: 30 to 50 ms on the shipped levels in the release
// build, a third to a half of it the navigation mesh. bench/autoplay_bench.cpp measures it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <limits>
#include <string>

#include "app/session.h"
#include "platform/math.h"

namespace fg {

// The swipe of an attempt: press at `from`, release at `to` (screen pixels, y upwards),
// `seconds` later. Whole pixels and hundredths of a second, so that its line replays exactly.
struct Flick {
    Vector2 from, to;
    double seconds = 0.25;

    // "swipe 540 300 560 800 0.25"
    std::string SwipeLine() const;
    friend bool operator==(const Flick&, const Flick&) = default;
};

struct Attempt {
    Flick flick;
    bool won = false;     // the level-complete panel showed
    bool failed = false;  // the level-failed panel showed (the ball left the pitch)
    double miss = std::numeric_limits<double>::infinity();  // m, ball centre to goal box; 0 won
    double endTime = 0;                                     // s of game time when the attempt ended
};

struct LevelOutcome {
    int buildIndex = 0;
    std::string name;
    bool won = false;
    int attempts = 0;  // played, the winning one included
    Attempt best;      // the winning attempt, or the closest miss
};

// Attempts at one level. Not thread-safe: a session resets process-wide game state.
class FlickSearch {
public:
    // `session`: the scenes folder, the settings and the game's seed of every attempt.
    FlickSearch(SessionOptions session, int buildIndex);

    // Plays one attempt in a fresh session. Throws std::runtime_error when the level cannot be
    // played: no ball (a Player component) or no Play button (ScriptError); SceneError for a
    // bad scenes folder.
    Attempt Play(const Flick& flick) const;

    // Plays up to `maxAttempts` (at least 1) attempts, stopping at the first win. `progress` is
    // called after every attempt with the number played so far and the best attempt.
    using Progress = std::function<void(int played, const Attempt& best)>;
    LevelOutcome Solve(int maxAttempts, std::uint64_t seed, const Progress& progress = {}) const;

private:
    SessionOptions mSession;
    int mBuildIndex;
};

struct AutoplayOptions {
    std::string levels;            // "A-B" or "A", build indices; empty: 1 to the last
    int attempts = 200;            // per level
    std::uint64_t seed = 1;        // the search's and the game's
    std::filesystem::path scenes;  // empty: the shipped scenes
    enum class Progress { None, Dots, Counter };
    // Dots: a '.' per 10 attempts; Counter: a line rewritten after every attempt (a terminal).
    Progress progress = Progress::Dots;
    // Levels played at once, each in a process of its own (app/level_workers.h); the output
    // is the same for any number.
    int jobs = 1;
};

// Prints one line per level on `out`:
//     level 1 level01: won after 3 attempts with swipe 540 300 560 800 0.25
//     level 5 level05: not won in 200 attempts; closest swipe 540 300 560 800 0.25 missed by 0.42 m
// and the progress on `err`. Exit codes: 0 every level won, 1 otherwise, 2 a bad option or
// scenes folder (one message on `err`).
int RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace fg
