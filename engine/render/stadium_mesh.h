// The stadium's geometry, generated on the CPU from its look (stadium.h) without touching
// OpenGL: the four stands (two tiers of stepped rows with a strip of seats on each, under a
// roof), the floodlight towers at the corners, the seats the crowd sits on, the advertising
// boards and the floodlights' lamps. The same look gives the same geometry.
//
// The field of play is 30 m by 48 m about the look's centre (x across, z along, the goal at
// +z); the stands begin beyond the run-off and the apron: at 21.5 m from the middle across, 31 m
// along. Everything is in world metres.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/stadium.h"
#include "platform/math.h"

namespace fg {

// How a stadium vertex is shaded.
enum class StadiumSurface : std::uint8_t {
    Plain,  // lit in its colour
    Seats,  // lit, with dark gaps between seats 0.5 m apart along `along`
    Lamp,   // lit, and glowing at night
};

struct StadiumVertex {
    Vector3 position, normal;  // normal unit
    Color color;               // display colour, its darkening under the roof baked in
    float along = 0;           // m along the row (the seats' pattern)
    StadiumSurface surface = StadiumSurface::Plain;
};

// One seat of the crowd: where a spectator sits (the seat's top), which way the pitch is, and
// how much of the sky's light the roof leaves him.
struct Seat {
    Vector3 position;
    float shade = 1;  // 0..1, baked darkening
    float take = 0;   // [0, 1): the seat is taken when its take is below the crowd's density
    float phase = 0;  // [0, 1): his own moment in the idle motion and the jumps
    Color shirt;      // display colour
};

// An advertising board: a quad facing the pitch showing one text.
struct Board {
    Vector3 centre, right;  // right: unit, along the board as its text reads
    float width = 0, height = 0;
    int text = 0;  // index into the look's board texts
};

// A light's head: where it shines from, for its glow.
struct Lamp {
    Vector3 position;
    float size = 0;  // m across its glow
};

// The seats of one stand: seats[first, first + count), by ascending take, so that the crowd of
// any density is a prefix of them; and the box they lie in.
struct SeatGroup {
    std::size_t first = 0, count = 0;
    Vector3 low, high;
};

struct StadiumGeometry {
    std::vector<StadiumVertex> triangles;  // three a triangle
    std::vector<Seat> seats;               // stand by stand (groups)
    std::vector<SeatGroup> groups;
    std::vector<Board> boards;
    std::vector<Lamp> lamps;
};

StadiumGeometry BuildStadium(const StadiumLook& look);

// How many of a group's seats are taken at `density` (0..1).
std::size_t TakenSeats(const std::vector<Seat>& seats, const SeatGroup& group, float density);

}  // namespace fg
