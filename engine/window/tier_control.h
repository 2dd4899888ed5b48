// Keeps a window's drawing at the quality tier its frames can afford: each frame's own time goes
// to a TierChooser (engine/render/tier_chooser.h), whose choice the host draws at from the next
// frame on; or one tier pinned. Keeps the changes for --stats. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/tier_chooser.h"

namespace fg {

class WindowHost;

class TierControl {
public:
    // `pinned`: that tier (an index of kQualityTiers) always; none: chosen from the best one
    // down, to hold frames of `budgetSeconds`. Sets the host's tier; `host` must outlive this.
    TierControl(WindowHost& host, std::optional<int> pinned, double budgetSeconds);

    // After each frame, with its own time in seconds (the game's and the drawing's, not a wait
    // for the next frame's slot).
    void Frame(double seconds);

    // For --stats: "quality tier high (pinned)", or "quality tier low (chosen by frame time;
    // high to medium at frame 95, medium to low at frame 160)", or "... (chosen by frame time;
    // no change)".
    std::string Report() const;

private:
    struct Change {
        int frame, from, to;
    };
    WindowHost& mHost;
    TierChooser mChooser;
    int mFrame = 0;
    std::vector<Change> mChanges;
};

// The tier a --tier option names: "auto" (none: chosen by frame time) or TierByName's names.
// Throws std::invalid_argument naming the choices for anything else.
std::optional<int> PinnedTierOf(const std::string& option);

}  // namespace fg
