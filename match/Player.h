// The kicker: sits on the ball. A flick on the screen kicks the ball, a long press steers it,
// a kicking leg that touches it launches it; the goal and border triggers end the level.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/handle.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace fg {

class Enemy;

class Player : public Component {
public:
    static const TypeInfo& Type();

    enum class Direction : std::int32_t {
        right = 0,
        left = 1,
        forward = 2,
        backward = 3,
        none = 4
    };

    Handle<Rigidbody> Rb;                // the ball's body, on this object; found at start
    float PlayerSpeed = 15;              // steering gain
    Vector3 startpos1;                   // pointer at the last press, px (z = 0)
    Vector3 endpos1;                     // pointer at the last release, px
    Vector3 direction;                   // startpos1 - endpos1 at the last release
    float touchtimestart = 0;            // game time of the last press, s
    float touchtimefinish = 0;           // game time of the last release, s
    float timeintervel = 0;              // press duration of the last release, s
    float throughforceinxandy = 1;       // gain of the sideways and upward kick
    float throughforceinz = 100;         // numerator of the forward kick
    Direction input = Direction::right;  // the last classified touch swipe; gates the kick
    bool kick = false;                   // a leg-contact push is running
    float wait = 10;                     // countdown of a held press before steering starts
    Vector2 firstPressPos, secondPressPos, currentSwipe;  // Swipe2's press, release, direction
    Vector2 fp, lp;                     // first and last moved position of the current touch, px
    Vector3 Kickdirection;              // ball minus touching leg at the last leg contact
    std::vector<Handle<Enemy>> enemuy;  // the defenders found when the goal is scored

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

    // Ends the leg-contact push; scheduled 4 s after every push step, never cancelled.
    void stopkickforce();
    // A pointer-based swipe classifier that nothing calls; a scene may bind it.
    void Swipe2();

private:
    void TouchSwipe();
    void Release(const PointerEdge& release);
    void Steer();
    void LegPush();
    void Goal();
    void Border(GameObject& trigger);
    Vector3 mVelocityBeforeStep;  // the ball's, at this step's start: a hit's loudness
};

}  // namespace fg
