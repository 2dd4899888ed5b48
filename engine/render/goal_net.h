// The goal's net as a box: the scene's Net is the back of the goal, standing behind the goal
// line; the drawing closes it to the line with a roof and two sides of the same cords (drawn
// only: the goal's colliders stay as the scene has them). Each face gives where the drawn ball
// strikes it and springs back (NetSprings).
#pragma once

#include <vector>

#include "platform/math.h"

namespace fg {

struct DrawItem;
struct DrawList;

// Adds a roof and two sides to every Net box of `list` that stands wholly behind (or in front
// of) its goal line (list.goalLineZ), reaching from the net's back to the line: the roof along
// the net's top, the sides along its left and right edges, as thick as the back.
void CloseNets(DrawList& list);

// The give of the net's faces: every Net box of a list is a panel, a grid of nodes about
// kTile apart tied at its edges, each free to move across the panel on springs to its rest and
// to its four neighbours, damped so that a struck panel settles within about a second. The
// drawn ball striking a panel (its surface coming within reach of the panel's plane, inside
// its edges, moving towards it) kicks the nodes round the point it meets outwards, more for a
// faster ball. A panel in motion is drawn as tiles that follow its nodes; at rest, as the box
// it is. Drawing only: the ball's path is the rules'; the springs are the drawing's own state.
class NetSprings {
public:
    static constexpr float kTile = 0.4f;               // m between nodes, about
    static constexpr float kStepSeconds = 1.0f / 120;  // the springs' own step
    static constexpr float kMaxGive = 0.6f;            // m: no node goes further from its rest

    // Moves the springs on by `dt` seconds of game time after the drawn ball (its centre and
    // radius; null when there is none) struck any panel, then puts each panel in motion into
    // `list` as its tiles. Call after CloseNets, once a frame.
    void Update(DrawList& list, const Vector3* ball, float ballRadius, float dt);
    // How far the furthest node of any panel is from its rest, m.
    float give() const;

private:
    struct Panel {
        Vector3 centre, u, v, normal;  // u, v: its edges; normal: unit
        float thick = 0;
        int cols = 2, rows = 2;
        std::vector<float> offset, speed;  // per node, along normal; empty until struck
        std::vector<float> before;         // a step's offsets as it began
        bool touching = false;
        bool moving = false;
    };
    static Panel PanelOf(const DrawItem& box);
    static bool SamePlace(const Panel& a, const Panel& b);
    void Strike(Panel& p, Vector3 ball, float radius, Vector3 velocity);
    void Step(Panel& p, float h);
    void Tiles(const Panel& p, const DrawItem& box, std::size_t at, DrawList& list) const;

    std::vector<Panel> mPanels;  // by the order of the list's Net boxes
    Vector3 mLastBall;
    bool mHadBall = false;
    float mOwed = 0;  // seconds not yet stepped
};

}  // namespace fg
