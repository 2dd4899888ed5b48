// The stadium around the pitch: scene data that only the window host reads
// (engine/render/stadium.h builds and draws it). The simulation never reads it, and nothing of it
// collides, so a `sim` run is the same with or without it.
//
// Stands on the four sides of the pitch, two tiers of rows of seats each under a roof, a crowd
// on a share of the seats (`crowdDensity`, lowered further by the drawing's quality tier when a
// device cannot hold its frame rate), advertising boards along the touchlines and behind the
// goals, and a floodlight tower at each corner. The crowd rises and jumps for a few seconds each
// time `cheerOn` becomes active (the goal's celebration). At Night the floodlights light the
// pitch under a dark sky with stars; at Dusk the sun is low and warm.
#pragma once

#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/scene.h"

namespace fg {

class Stadium : public Component {
public:
    static const TypeInfo& Type();

    enum class TimeOfDay { Day, Dusk, Night };

    Color standColor{0.58f, 0.59f, 0.62f, 1};  // the concrete of the stands and towers
    Color seatColor{0.12f, 0.3f, 0.7f, 1};     // the seats
    Color seatColor2{0.92f, 0.92f, 0.95f, 1};  // the seats of every fourth row
    Color roofColor{0.82f, 0.83f, 0.86f, 1};
    float crowdDensity = 0.7f;  // the share of seats taken, 0..1
    TimeOfDay timeOfDay = TimeOfDay::Day;
    // The boards' texts in turn along each board line; none: the app's product name and the
    // title it promotes.
    std::vector<std::string> boardTexts;
    Color boardColor{0.05f, 0.12f, 0.35f, 1};  // the boards' ground
    Color boardTextColor{1, 1, 1, 1};          // their letters
    Handle<GameObject> cheerOn;                // the crowd cheers each time it becomes active
    int seed = 1;                              // the same seed, the same crowd
};

}  // namespace fg
