#include "engine/render/goal_net.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/draw_list.h"

namespace fg {

namespace {

float AxisLength(const Mat4& m, int c) {
    return Vector3{m.at(0, c), m.at(1, c), m.at(2, c)}.Length();
}

DrawItem NetBox(const DrawItem& back, Vector3 centre, Vector3 size) {
    DrawItem item = back;
    item.model = Mat4::Translation(centre) * Mat4::Scale(size);
    return item;
}

Vector3 Column(const Mat4& m, int c) {
    return {m.at(0, c), m.at(1, c), m.at(2, c)};
}

Mat4 FromColumns(Vector3 x, Vector3 y, Vector3 z, Vector3 at) {
    Mat4 m;
    const Vector3 cols[4] = {x, y, z, at};
    for (int c = 0; c < 4; ++c) {
        m.at(0, c) = cols[c].x;
        m.at(1, c) = cols[c].y;
        m.at(2, c) = cols[c].z;
    }
    return m;
}

// The springs, per second squared: to the node's rest, and to its neighbours (per metre of
// difference, over the grid); the damping per second. A struck panel's swing shrinks by e^-4
// (to a fiftieth) within a second.
constexpr float kAnchor = 150, kCouple = 400, kDamp = 8;
// A panel with every node nearer its rest than this and slower than kRestSpeed is at rest: a
// few millimetres, too little to see.
constexpr float kRestOffset = 4e-3f, kRestSpeed = 0.05f;  // m, m/s
// What a strike gives: the share of the ball's speed into the panel that its nodes take,
// falling off to nothing kStrikeRadius from the point struck; the least speed that strikes.
constexpr float kGive = 0.6f, kStrikeRadius = 1.0f, kLeastStrike = 0.5f;  // -, m, m/s
// The ball's surface this near the panel touches it.
constexpr float kReach = 0.03f;  // m
// A frame's springs step for this long at most: a stall must not step them for long.
constexpr float kMaxFrame = 0.1f;  // s
constexpr int kMaxNodes = 24;      // a side

}  // namespace

void CloseNets(DrawList& list) {
    if (list.goalLineZ > 1e5f) return;
    std::vector<DrawItem> added;
    for (const DrawItem& back : list.items) {
        if (back.material != Material::Net || back.shape != Shape::Box) continue;
        Vector3 c = Centre(back);
        Vector3 size{AxisLength(back.model, 0), AxisLength(back.model, 1),
                     AxisLength(back.model, 2)};
        float depth = c.z - list.goalLineZ;
        if (std::abs(depth) <= size.z / 2) continue;  // it stands across the line
        float thick = size.z, midZ = (c.z + list.goalLineZ) / 2, length = std::abs(depth);
        added.push_back(NetBox(back, {c.x, c.y + size.y / 2, midZ}, {size.x, thick, length}));
        for (float side : {-1.0f, 1.0f})
            added.push_back(
                NetBox(back, {c.x + side * size.x / 2, c.y, midZ}, {thick, size.y, length}));
    }
    list.items.insert(list.items.end(), added.begin(), added.end());
}

NetSprings::Panel NetSprings::PanelOf(const DrawItem& box) {
    Vector3 c[3] = {Column(box.model, 0), Column(box.model, 1), Column(box.model, 2)};
    int thin = 0;
    for (int i = 1; i < 3; ++i)
        if (c[i].Length() < c[thin].Length()) thin = i;
    Panel p;
    p.centre = Centre(box);
    p.u = c[(thin + 1) % 3];
    p.v = c[(thin + 2) % 3];
    p.thick = c[thin].Length();
    p.normal = c[thin].Normalized();
    auto nodes = [](Vector3 edge) {
        return std::clamp(int(std::lround(edge.Length() / kTile)), 2, kMaxNodes);
    };
    p.cols = nodes(p.u);
    p.rows = nodes(p.v);
    return p;
}

bool NetSprings::SamePlace(const Panel& a, const Panel& b) {
    return Vector3::Distance(a.centre, b.centre) < 1e-3f && Vector3::Distance(a.u, b.u) < 1e-3f &&
           Vector3::Distance(a.v, b.v) < 1e-3f;
}

void NetSprings::Strike(Panel& p, Vector3 ball, float radius, Vector3 velocity) {
    Vector3 rel = ball - p.centre;
    float across = Vector3::Dot(rel, p.normal);
    float lu = p.u.Length(), lv = p.v.Length();
    float s = Vector3::Dot(rel, p.u) / (lu * lu) + 0.5f,
          t = Vector3::Dot(rel, p.v) / (lv * lv) + 0.5f;
    bool within = s >= 0 && s <= 1 && t >= 0 && t <= 1;
    bool touching = within && std::abs(across) < radius + p.thick / 2 + kReach;
    bool fresh = touching && !p.touching;
    p.touching = touching;
    float side = across >= 0 ? 1.0f : -1.0f;
    float into = -side * Vector3::Dot(velocity, p.normal);
    if (!fresh || into < kLeastStrike) return;
    std::size_t n = std::size_t((p.cols + 1) * (p.rows + 1));
    if (p.offset.size() != n) {
        p.offset.assign(n, 0);
        p.speed.assign(n, 0);
    }
    for (int j = 1; j < p.rows; ++j)
        for (int i = 1; i < p.cols; ++i) {
            float du = (float(i) / float(p.cols) - s) * lu,
                  dv = (float(j) / float(p.rows) - t) * lv;
            float d2 = (du * du + dv * dv) / (kStrikeRadius * kStrikeRadius);
            if (d2 >= 1) continue;
            float w = (1 - d2) * (1 - d2);
            p.speed[std::size_t(j * (p.cols + 1) + i)] -= side * into * kGive * w;
        }
    p.moving = true;
}

void NetSprings::Step(Panel& p, float h) {
    int w = p.cols + 1;
    float most = 0, fastest = 0;
    p.before = p.offset;
    const std::vector<float>& before = p.before;
    for (int j = 1; j < p.rows; ++j)
        for (int i = 1; i < p.cols; ++i) {
            std::size_t k = std::size_t(j * w + i);
            float d = before[k];
            float around = before[k - 1] + before[k + 1] + before[k - std::size_t(w)] +
                           before[k + std::size_t(w)] - 4 * d;
            float& v = p.speed[k];
            v += (-kAnchor * d + kCouple * around - kDamp * v) * h;
            p.offset[k] = std::clamp(d + v * h, -kMaxGive, kMaxGive);
            most = std::max(most, std::abs(p.offset[k]));
            fastest = std::max(fastest, std::abs(v));
        }
    if (most < kRestOffset && fastest < kRestSpeed) {
        std::fill(p.offset.begin(), p.offset.end(), 0.0f);
        std::fill(p.speed.begin(), p.speed.end(), 0.0f);
        p.moving = false;
    }
}

// The panel's cells as boxes through their four nodes, the first in the box's place in the
// list, the rest after the list's items.
void NetSprings::Tiles(const Panel& p, const DrawItem& box, std::size_t at, DrawList& list) const {
    int w = p.cols + 1;
    Vector3 corner = p.centre - p.u * 0.5f - p.v * 0.5f;
    auto node = [&](int i, int j) {
        return corner + p.u * (float(i) / float(p.cols)) + p.v * (float(j) / float(p.rows)) +
               p.normal * p.offset[std::size_t(j * w + i)];
    };
    DrawItem tile = box;
    bool first = true;
    for (int j = 0; j < p.rows; ++j)
        for (int i = 0; i < p.cols; ++i) {
            Vector3 a = node(i, j), b = node(i + 1, j), c = node(i, j + 1), d = node(i + 1, j + 1);
            Vector3 eu = ((b - a) + (d - c)) * 0.5f, ev = ((c - a) + (d - b)) * 0.5f;
            tile.model = FromColumns(eu, ev, p.normal * p.thick, (a + b + c + d) * 0.25f);
            if (first)
                list.items[at] = tile;
            else
                list.items.push_back(tile);
            first = false;
        }
}

void NetSprings::Update(DrawList& list, const Vector3* ball, float radius, float dt) {
    std::vector<std::size_t> nets;
    for (std::size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i].material == Material::Net && list.items[i].shape == Shape::Box)
            nets.push_back(i);
    mPanels.resize(nets.size());
    for (std::size_t k = 0; k < nets.size(); ++k) {
        Panel fresh = PanelOf(list.items[nets[k]]);  // no nodes yet: nothing allocated
        if (!SamePlace(mPanels[k], fresh)) mPanels[k] = std::move(fresh);
    }
    if (ball && mHadBall && dt > 0)
        for (Panel& p : mPanels) Strike(p, *ball, radius, (*ball - mLastBall) / dt);
    mHadBall = ball != nullptr;
    if (ball) mLastBall = *ball;
    mOwed += std::clamp(dt, 0.0f, kMaxFrame);
    int steps = int(mOwed / kStepSeconds);
    mOwed -= float(steps) * kStepSeconds;
    for (std::size_t k = 0; k < nets.size(); ++k) {
        Panel& p = mPanels[k];
        for (int n = 0; n < steps && p.moving; ++n) Step(p, kStepSeconds);
        if (p.moving) Tiles(p, DrawItem(list.items[nets[k]]), nets[k], list);
    }
}

float NetSprings::give() const {
    float most = 0;
    for (const Panel& p : mPanels)
        for (float d : p.offset) most = std::max(most, std::abs(d));
    return most;
}

}  // namespace fg
