// The stadium as a frame draws it: the scene's Stadium (platform/stadium.h) read from the world,
// with the drawing's own clock for the crowd's motion and the moment of its latest cheer. The
// simulation never reads any of it. StadiumRenderer (stadium_renderer.h) draws it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/stadium.h"

namespace fg {

class World;

// What the stadium is made of: everything its meshes, crowd and boards are generated from.
// Two equal looks give the same stadium.
struct StadiumLook {
    Vector3 centre;  // the middle of the field of play, on the ground
    Color standColor, seatColor, seatColor2, roofColor, boardColor, boardTextColor;
    float crowdDensity = 0;  // 0..1, as the scene asks (the quality tier applies apart)
    Stadium::TimeOfDay timeOfDay = Stadium::TimeOfDay::Day;
    std::vector<std::string> boardTexts;  // never empty
    int seed = 1;
    friend bool operator==(const StadiumLook&, const StadiumLook&) = default;
};

struct StadiumDraw {
    StadiumLook look;
    float time = 0;         // s of game time the stadium has been seen, for the idle motion
    float sinceCheer = -1;  // s since the latest cheer began; negative before the first
};

// Reads the first Stadium on an active object each frame.
class StadiumWatch {
public:
    // The stadium of this frame, `dt` seconds of game time after the last; nothing when the
    // scene has none. A new stadium (another scene) starts its clock and cheer afresh.
    std::optional<StadiumDraw> Build(const World& world, float dt);

    // The look of `stadium` placed at `centre`; its board texts, when it names none, are
    // `productName` and `promotedTitle` (those that are not blank).
    static StadiumLook LookOf(const Stadium& stadium, Vector3 centre,
                              const std::string& productName, const std::string& promotedTitle);

private:
    Handle<Stadium> mStadium;
    StadiumDraw mDraw;
    bool mCheerShown = false;  // cheerOn was active at the last frame
};

}  // namespace fg
