/*
 * Turns a look into plain arrays of triangles, seats, boards and lamps, taking the crowd's variety
 * from hashes of the look's seed. BuildStadium lays out four stand frames; for each, Builder
 * appends to the shared arrays, and the seats just added are sorted by take and boxed as one
 * group. The corner towers and the runs of boards follow. Stand carries a depth and a height from
 * row to row, and Strip, Ends and Quad turn that profile into triangles. TakenSeats depends on the
 * sort.
 */
#include "engine/render/stadium_mesh.h"

#include <algorithm>
#include <cmath>

namespace fg {

namespace {

// The stands' fronts from the middle of the field, across and along.
constexpr float kSideFront = 21.5f, kEndFront = 31.0f;
// The stands stop short of each other at the corners: 20.5 m is inside the side stands' front at
// 21.5 m, and 29 m is short of the end stands' front at 31 m. Keep both multiples of kSeatSpacing,
// or the seat gaps, which the shader counts from `along` 0, drift away from the spectators.
constexpr float kSideHalfLength = 29.0f, kEndHalfLength = 20.5f;
constexpr float kFrontWall = 1.2f;      // m high, below the first row
constexpr float kRowDepth = 0.8f;       // m from one row's front to the next
constexpr float kTierGap = 2.6f;        // m of fascia between a lower and an upper tier
constexpr float kRoofClearance = 3.6f;  // m from the top row up to the roof
constexpr float kRoofDepth = 15.0f;     // m the roof reaches from the back towards the pitch
constexpr float kBackWall = 0.5f;       // m thick
constexpr float kSeatSpacing = 0.5f;    // m between seats
constexpr float kSeatFront = 0.35f, kSeatBack = 0.7f, kSeatHeight = 0.45f;  // m in a row
constexpr float kSpectatorAt = 0.55f;  // m from a row's front to where a spectator sits
constexpr float kBoardHeight = 0.9f, kBoardWidth = 6.0f;
constexpr float kBoardSide = 18.5f, kBoardEnd = 28.0f;  // m from the middle

struct Tier {
    int rows;
    float rise;  // m from one row's tread to the next
};

// A stand's frame: its front at ground level in the middle, `out` away from the pitch, `right`
// along it as seen from the pitch.
struct Side {
    // `out` and `right` must be unit vectors, since At scales them by metres.
    Vector3 front, out, right;
    float halfLength;
    std::vector<Tier> tiers;
    bool roof;  // else open to the sky, with floodlight masts on its back wall
};

// A floodlight: a mast and a head of lamps in rows and columns, tilted down towards the pitch.
struct Mast {
    float height, width, headWidth, headHeight;
    int columns, rows;
    float glow;  // m across the head's glow
};
constexpr Mast kCornerTower{36.0f, 1.4f, 7.0f, 4.0f, 4, 3, 16};
constexpr Mast kStandMast{3.5f, 0.4f, 3.2f, 1.6f, 3, 2, 7};

const Vector3 kUp{0, 1, 0};

// Keeps no state between calls, so a seat's number depends on its seed, stand, row and place and
// not on the order of building. The unsigned products are meant to wrap.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= (d + 0x27D4EB2Fu) * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Dropping the low 8 bits leaves 24, which a float holds exactly: the largest hash gives 16777215
// / 16777216, still below 1. Dividing all 32 bits could round up to 1 and leave a seat empty at
// full density.
float Unit(std::uint32_t h) {
    return float(h >> 8) / float(1u << 24);
}

Color Scaled(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a};
}

const Color kShirts[] = {{0.82f, 0.12f, 0.12f, 1}, {0.95f, 0.95f, 0.95f, 1},
                         {0.12f, 0.22f, 0.62f, 1}, {0.95f, 0.8f, 0.12f, 1},
                         {0.14f, 0.14f, 0.15f, 1}, {0.2f, 0.55f, 0.25f, 1},
                         {0.92f, 0.46f, 0.1f, 1},  {0.55f, 0.72f, 0.92f, 1},
                         {0.6f, 0.12f, 0.4f, 1},   {0.5f, 0.34f, 0.22f, 1}};

class Builder {
public:
    Builder(const StadiumLook& look, StadiumGeometry& out) : mLook(look), mOut(out) {}

    void Stand(const Side& side, int sideIndex);
    void Tower(Vector3 foot, Vector3 towardsPitch, const Mast& mast);
    void Boards(Vector3 start, Vector3 right, float length, Vector3 facing, int& next);

private:
    // The point d metres back from the stand's front, h up and a along it: in the +x stand, (0.8,
    // 1.2, 10) is the centre plus (22.3, 1.2, -10).
    Vector3 At(const Side& s, float d, float h, float a) const {
        return s.front + s.out * d + kUp * h + s.right * a;
    }
    void Quad(const Vector3 (&p)[4], Vector3 normal, Color c, const float (&along)[4],
              StadiumSurface surface = StadiumSurface::Plain);
    // The face between profile points (d0, h0) and (d1, h1), along the whole stand.
    void Strip(const Side& s, float d0, float h0, float d1, float h1, Vector3 normal, Color c,
               StadiumSurface surface = StadiumSurface::Plain);
    // The end faces of the stand's profile block from d0 to d1, up to h.
    void Ends(const Side& s, float d0, float d1, float h, Color c);
    // Full light over the front 30% of the depth, then a linear fall to 0.6 at the back. With a
    // depth of 19.2 m the fall starts at 5.76 m, and at 12.48 m the factor is 0.8.
    float Shade(float d, float depth) const {
        return 1.0f - 0.4f * std::clamp((d - 0.3f * depth) / (0.7f * depth), 0.0f, 1.0f);
    }
    void SeatRow(const Side& s, int sideIndex, int row, float d, float h, float depth);

    const StadiumLook& mLook;
    StadiumGeometry& mOut;
};

// The corners go round the quad, split from p[0] to p[2]. The normal is taken as given, so a
// caller that moves corners has to turn it to match.
void Builder::Quad(const Vector3 (&p)[4], Vector3 normal, Color c, const float (&along)[4],
                   StadiumSurface surface) {
    for (int i : {0, 1, 2, 0, 2, 3}) mOut.triangles.push_back({p[i], normal, c, along[i], surface});
}

void Builder::Strip(const Side& s, float d0, float h0, float d1, float h1, Vector3 normal, Color c,
                    StadiumSurface surface) {
    float L = s.halfLength;
    Quad({At(s, d0, h0, -L), At(s, d1, h1, -L), At(s, d1, h1, L), At(s, d0, h0, L)}, normal, c,
         {-L, -L, L, L}, surface);
}

// The faces reach down to the ground, so one call per row closes the stepped side of a stand
// column by column.
void Builder::Ends(const Side& s, float d0, float d1, float h, Color c) {
    for (float sign : {-1.0f, 1.0f}) {
        float a = sign * s.halfLength;
        Quad({At(s, d0, 0, a), At(s, d1, 0, a), At(s, d1, h, a), At(s, d0, h, a)}, s.right * sign,
             c, {0, 0, 0, 0});
    }
}

void Builder::SeatRow(const Side& s, int sideIndex, int row, float d, float h, float depth) {
    // `row` counts on through the tiers, so the second colour falls on rows 3, 7, 11 and so on of
    // the whole stand.
    Color seat = row % 4 == 3 ? mLook.seatColor2 : mLook.seatColor;
    float shade = Shade(d, depth);
    seat = Scaled(seat, shade);
    Strip(s, d + kSeatFront, h, d + kSeatFront, h + kSeatHeight, -s.out, seat,
          StadiumSurface::Seats);
    Strip(s, d + kSeatFront, h + kSeatHeight, d + kSeatBack, h + kSeatHeight, kUp, seat,
          StadiumSurface::Seats);
    // A side stand has 58 / 0.5 = 116 seats a row, from -28.75 m to 28.75 m. The half step below
    // puts each spectator in the middle of a seat, clear of the gaps the shader darkens.
    int count = int(2 * s.halfLength / kSeatSpacing);
    for (int i = 0; i < count; ++i) {
        float a = -s.halfLength + (float(i) + 0.5f) * kSeatSpacing;
        auto seed = std::uint32_t(mLook.seed);
        std::uint32_t h1 =
            Hash(seed, std::uint32_t(sideIndex), std::uint32_t(row), std::uint32_t(i));
        // A second hash keeps phase independent of take. With one number for both, a thin crowd,
        // being the seats of low take, would move nearly in step.
        std::uint32_t h2 = Hash(h1, 7, 11, 13);
        Seat spot;
        spot.position = At(s, d + kSpectatorAt, h + kSeatHeight, a);
        spot.shade = shade;
        spot.take = Unit(h1);
        spot.phase = Unit(h2);
        spot.shirt = kShirts[(h2 & 0xff) % std::size(kShirts)];
        mOut.seats.push_back(spot);
    }
}

// Walks up the profile with d and h as the depth and tread height reached so far. A side stand
// climbs from 1.2 m to 5.6 m in its lower tier, starts the upper one at 8.2 m and ends at 14.25 m,
// 19.2 m back.
void Builder::Stand(const Side& s, int sideIndex) {
    Color concrete = mLook.standColor, dark = Scaled(concrete, 0.8f);
    int rowsInAll = 0;
    for (const Tier& t : s.tiers) rowsInAll += t.rows;
    float depth = float(rowsInAll) * kRowDepth;
    Strip(s, 0, 0, 0, kFrontWall, -s.out, dark);
    Ends(s, 0, kRowDepth, kFrontWall, dark);
    float d = 0, h = kFrontWall;
    int row = 0;
    for (std::size_t t = 0; t < s.tiers.size(); ++t) {
        const Tier& tier = s.tiers[t];
        if (t > 0) {  // the fascia up to the next tier
            Strip(s, d, h, d, h + kTierGap, -s.out, Scaled(concrete, 0.9f * Shade(d, depth)));
            h += kTierGap;
        }
        for (int r = 0; r < tier.rows; ++r, ++row) {
            float shade = Shade(d, depth);
            Strip(s, d, h, d + kRowDepth, h, kUp, Scaled(concrete, shade));
            Ends(s, d, d + kRowDepth, h, dark);
            SeatRow(s, sideIndex, row, d, h, depth);
            d += kRowDepth;
            bool last = r + 1 == tier.rows;
            // A tier's last row has no riser: the fascia or the back wall starts from its tread,
            // so h must stay there.
            if (!last) Strip(s, d, h, d, h + tier.rise, -s.out, Scaled(dark, shade));
            if (!last) h += tier.rise;
        }
    }
    float back = d + kBackWall;
    if (!s.roof) {  // a parapet, and the masts on it
        float top = h + 1.2f;
        Strip(s, d, h, d, top, -s.out, Scaled(dark, 0.8f));
        Strip(s, d, top, back, top, kUp, dark);
        Strip(s, back, 0, back, top, s.out, dark);
        Ends(s, d, back, top, dark);
        for (float a = -15; a <= 15; a += 10)
            Tower(At(s, d + kBackWall / 2, top, a), -s.out, kStandMast);
        return;
    }
    float roof = h + kRoofClearance;
    Strip(s, d, h, d, roof, -s.out, Scaled(dark, 0.6f));
    Strip(s, back, 0, back, roof + 0.8f, s.out, dark);
    Ends(s, d, back, roof + 0.8f, dark);
    // A side stand's back is at 19.7 m, so its roof starts at 4.7 m. The lower limit keeps the
    // roof behind the front wall when a stand is shallower than the roof.
    float roofFront = std::max(0.5f, back - kRoofDepth);
    Strip(s, roofFront, roof, back, roof, -kUp, Scaled(mLook.roofColor, 0.55f));
    Strip(s, roofFront, roof + 0.8f, back, roof + 0.8f, kUp, mLook.roofColor);
    Strip(s, roofFront, roof, roofFront, roof + 0.8f, -s.out, mLook.roofColor);
    // The floodlights along the roof's front edge, just below it.
    for (float a = -s.halfLength + 4; a <= s.halfLength - 4; a += 8) {
        Vector3 c = At(s, roofFront + 0.2f, roof - 0.35f, a);
        Vector3 r = s.right * 0.9f, u = kUp * 0.3f;
        Quad({c - r - u, c + r - u, c + r + u, c - r + u}, -s.out, {0.9f, 0.9f, 0.88f, 1},
             {0, 0, 0, 0}, StadiumSurface::Lamp);
        mOut.lamps.push_back({c - s.out * 0.3f, 4.5f});
    }
}

// `towards` must be a horizontal unit vector: the mast's faces are offset along it unscaled, and a
// vertical one would leave no sideways direction.
void Builder::Tower(Vector3 foot, Vector3 towards, const Mast& mast) {
    Color steel = Scaled(mLook.standColor, 0.85f);
    Vector3 f = towards, r = Vector3::Cross(kUp, f).Normalized();
    float w = mast.width / 2;
    Vector3 sides[4] = {f, r, -f, -r};
    for (int i = 0; i < 4; ++i) {
        Vector3 n = sides[i], t = sides[(i + 1) % 4];
        Vector3 b0 = foot + n * w - t * w, b1 = foot + n * w + t * w;
        Quad({b0, b1, b1 + kUp * mast.height, b0 + kUp * mast.height}, n, steel, {0, 0, 0, 0});
    }
    // The head: a panel of lamps tilted down towards the pitch.
    Vector3 centre = foot + kUp * (mast.height + mast.headHeight / 2) + f * 0.2f;
    Vector3 down = (f * 0.42f - kUp).Normalized();  // the panel's up, tilted back
    Vector3 up = -down, face = Vector3::Cross(r, up).Normalized();
    if (Vector3::Dot(face, f) < 0) face = -face;
    Vector3 hr = r * (mast.headWidth / 2), hu = up * (mast.headHeight / 2);
    Quad({centre - hr - hu, centre + hr - hu, centre + hr + hu, centre - hr + hu}, -face, steel,
         {0, 0, 0, 0});
    Vector3 front = centre + face * 0.15f;
    // The grid is centred on the head: four columns over 7 m lie 1.75 m apart, the outer ones at
    // -2.625 m and 2.625 m. Each lamp fills 76% of its cell, so steel shows between them.
    float cw = mast.headWidth / float(mast.columns), rh = mast.headHeight / float(mast.rows);
    for (int row = 0; row < mast.rows; ++row)
        for (int col = 0; col < mast.columns; ++col) {
            Vector3 c = front + r * ((float(col) - float(mast.columns - 1) / 2) * cw) +
                        up * ((float(row) - float(mast.rows - 1) / 2) * rh);
            Vector3 lr = r * (0.38f * cw), lu = up * (0.38f * rh);
            Quad({c - lr - lu, c + lr - lu, c + lr + lu, c - lr + lu}, face,
                 {0.92f, 0.92f, 0.9f, 1}, {0, 0, 0, 0}, StadiumSurface::Lamp);
        }
    // One glow stands for the whole head, however many lamp quads it has.
    mOut.lamps.push_back({front + face * 0.5f, mast.glow});
}

void Builder::Boards(Vector3 start, Vector3 right, float length, Vector3 facing, int& next) {
    (void)facing;
    int count = std::max(1, int(length / kBoardWidth));
    float width = length / float(count);
    for (int i = 0; i < count; ++i) {
        Board b;
        b.centre = start + right * (width * (float(i) + 0.5f)) + kUp * (kBoardHeight / 2);
        b.right = right;
        b.width = width - 0.1f;
        b.height = kBoardHeight;
        b.text = next++ % int(mLook.boardTexts.size());
        mOut.boards.push_back(b);
    }
}

}  // namespace

StadiumGeometry BuildStadium(const StadiumLook& look) {
    StadiumGeometry g;
    Builder b(look, g);
    const Vector3 c = look.centre;
    std::vector<Tier> two{{12, 0.4f}, {12, 0.55f}}, one{{14, 0.42f}};
    Side sides[] = {
        {c + Vector3{kSideFront, 0, 0}, {1, 0, 0}, {0, 0, -1}, kSideHalfLength, two, true},
        {c + Vector3{-kSideFront, 0, 0}, {-1, 0, 0}, {0, 0, 1}, kSideHalfLength, two, true},
        {c + Vector3{0, 0, kEndFront}, {0, 0, 1}, {1, 0, 0}, kEndHalfLength, one, false},
        {c + Vector3{0, 0, -kEndFront}, {0, 0, -1}, {-1, 0, 0}, kEndHalfLength, one, false}};
    for (int i = 0; i < 4; ++i) {
        SeatGroup group;
        // Kept as an index because Stand's push_back may move the array; the iterators below are
        // taken only after it returns.
        group.first = g.seats.size();
        b.Stand(sides[i], i);
        group.count = g.seats.size() - group.first;
        auto begin = g.seats.begin() + std::ptrdiff_t(group.first), end = g.seats.end();
        // Stable, so seats of equal take keep their building order and the sorted array is the
        // same on each build.
        std::stable_sort(begin, end, [](const Seat& x, const Seat& y) { return x.take < y.take; });
        group.low = group.high = group.count ? begin->position : sides[i].front;
        for (auto it = begin; it != end; ++it) {
            Vector3 p = it->position;
            group.low = {std::min(group.low.x, p.x), std::min(group.low.y, p.y),
                         std::min(group.low.z, p.z)};
            group.high = {std::max(group.high.x, p.x), std::max(group.high.y, p.y),
                          std::max(group.high.z, p.z)};
        }
        group.low = group.low - Vector3{0.5f, 1, 0.5f};  // the spectators around their seats
        group.high = group.high + Vector3{0.5f, 2, 0.5f};
        g.groups.push_back(group);
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            Vector3 foot = c + Vector3{sx * 27.0f, 0, sz * 37.0f};
            Vector3 towards = Vector3{-sx * 27.0f, 0, -sz * 37.0f}.Normalized();
            b.Tower(foot, towards, kCornerTower);
        }
    int next = 0;
    // Along both touchlines and behind both goal lines, read from the pitch.
    b.Boards(c + Vector3{kBoardSide, 0, 24}, {0, 0, -1}, 48, {-1, 0, 0}, next);
    b.Boards(c + Vector3{-kBoardSide, 0, -24}, {0, 0, 1}, 48, {1, 0, 0}, next);
    b.Boards(c + Vector3{-15, 0, kBoardEnd}, {1, 0, 0}, 30, {0, 0, -1}, next);
    b.Boards(c + Vector3{15, 0, -kBoardEnd}, {-1, 0, 0}, 30, {0, 0, 1}, next);
    return g;
}

std::size_t TakenSeats(const std::vector<Seat>& seats, const SeatGroup& group, float density) {
    auto begin = seats.begin() + std::ptrdiff_t(group.first);
    auto end = std::lower_bound(begin, begin + std::ptrdiff_t(group.count), density,
                                [](const Seat& s, float d) { return s.take < d; });
    return std::size_t(end - begin);
}

}  // namespace fg
