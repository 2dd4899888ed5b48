// Levels played in forked workers reach the caller as if played one after another here, and a
// worker that dies mid-level gives that level a line saying so.
#include "app/level_workers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace fg::test {
namespace {

TEST(LevelWorkers, CallsComeInLevelOrderAndADeadWorkerIsNamed) {
    const pid_t parent = getpid();
    std::vector<std::string> calls;
    LevelWork work;
    // This runs in a forked worker, whose memory is a copy, so anything it added to `calls` would
    // be lost to the test. The recording is therefore done by the two callbacks below.
    work.play = [parent](int level, const LevelWork::Progress& progress) -> LevelLine {
        progress(1, level * 0.25);
        if (level == 3) {
            // If level 3 were played in the test's own process, _exit would end the whole test
            // program. The returned line makes the comparison fail instead.
            if (getpid() != parent) _exit(3);  // only a worker dies
            return {false, "played here"};
        }
        // Infinity here and the line break in the text below must both reach the caller unchanged.
        progress(2, std::numeric_limits<double>::infinity());
        return {level % 2 == 1, "line of " + std::to_string(level) + "\nwith a break"};
    };
    work.progress = [&](int level, int played, double closest) {
        calls.push_back("progress " + std::to_string(level) + " " + std::to_string(played) + " " +
                        (std::isinf(closest) ? "inf" : std::to_string(closest)));
    };
    work.done = [&](int level, const LevelLine& line) {
        calls.push_back("done " + std::to_string(level) + (line.won ? " won: " : " lost: ") +
                        line.text);
    };
    // Plays levels 1 to 4; the function passed last supplies the "level 3" that opens the dead
    // worker's line.
    PlayLevels(1, 4, 3, work, [](int level) { return "level " + std::to_string(level); });
    // Level 3 keeps the progress it reported before dying, and level 4 is still played after it.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "progress 1 1 0.250000",
                         "progress 1 2 inf",
                         "done 1 won: line of 1\nwith a break",
                         "progress 2 1 0.500000",
                         "progress 2 2 inf",
                         "done 2 lost: line of 2\nwith a break",
                         "progress 3 1 0.750000",
                         "done 3 lost: level 3: cannot be played: its worker process ended "
                         "(exit code 3)",
                         "progress 4 1 1.000000",
                         "progress 4 2 inf",
                         "done 4 lost: line of 4\nwith a break",
                     }));
}

}  // namespace
}  // namespace fg::test
