// Levels of `flickgoal autoplay` played side by side. A session resets process-wide game
// state, so two levels never share a process: each runs in a forked copy of this one, which
// sends its progress and its line back through a pipe. The caller sees the same calls in the
// same order as when the levels are played one after another in this process, so the output
// does not depend on how many run at once.
#pragma once

#include <functional>
#include <string>

namespace fg {

// What one level's search ends with: the line it prints, and whether it was won.
struct LevelLine {
    bool won = false;
    std::string text;
};

struct LevelWork {
    // Plays `level`, calling `progress` after every attempt with the attempts played so far
    // and the closest miss (m, infinite while there is none). Runs in a child process; it
    // must not throw.
    using Progress = std::function<void(int played, double closest)>;
    std::function<LevelLine(int level, const Progress& progress)> play;
    // In this process, in level order: each level's progress, then its line.
    std::function<void(int level, int played, double closest)> progress;
    std::function<void(int level, const LevelLine& line)> done;
};

// Plays levels `first` to `last`, at most `jobs` at once; `jobs` 1 plays them here, one after
// another. Forks only while this process runs no other thread, and never in the browser build.
// A child that dies gives its level a line saying so.
void PlayLevels(int first, int last, int jobs, const LevelWork& work,
                const std::function<std::string(int level)>& label);

}  // namespace fg
