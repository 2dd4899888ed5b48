// A character that walks by collide-and-slide: an upright capsule that game code moves with
// Move, stopped by walls and standing on the ground, with no rigid body of its own.
//
// Move works at once, when it is called, against the colliders as they are at that moment
// (game code's moves since the last physics step included). What blocks the capsule: every
// non-trigger collider of other objects, static, kinematic or dynamic. Nothing is pushed: a
// dynamic body in the way (the ball) stops the character as a wall would and feels no force;
// a dynamic body that moves into the character is not stopped by it, unless the character's
// object has colliders and a kinematic Rigidbody of its own. The colliders of the character's
// own object and of its children are never obstacles.
//
// One Move, in this order:
//   1. out of any overlap: a capsule that starts inside geometry is pushed out first;
//   2. up: by the upward part of the displacement, plus stepOffset when it moves sideways
//      (to climb steps), as far as a ceiling allows;
//   3. sideways: the horizontal part, sliding along what it hits, up to 3 sweeps; a surface
//      steeper than slopeLimit is a wall (slid along horizontally, never climbed), a gentler one
//      is slid up;
//   4. down: by what step 2 lifted for the step plus the downward part of the displacement,
//      sliding down what is steeper than slopeLimit, up to 3 sweeps.
// The capsule ends at least skinWidth away from every surface it touched.
#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace fg {

class CharacterController : public Component {
public:
    static const TypeInfo& Type();

    float radius = 0.3f;         // m, of the capsule
    float height = 1.8f;         // m, of the capsule, caps included
    Vector3 center{0, 0.9f, 0};  // m, centre of the capsule in the object's frame (rotated)
    float slopeLimit = 45;       // degrees, the steepest ground it stands and walks on
    float stepOffset = 0.3f;     // m, the highest step it climbs by walking into it
    float skinWidth = 0.02f;     // m, the gap it keeps from what it touches

    // Moves the object by `displacement` (world, m) at once, colliding and sliding as above.
    // Scale and the object's rotation never tilt the capsule: it stays upright, unscaled.
    void Move(Vector3 displacement);
    // The downward part of the last Move was stopped by ground (a surface no steeper than
    // slopeLimit). False before the first Move.
    bool isGrounded() const { return mGrounded; }

private:
    bool mGrounded = false;
};

}  // namespace fg
