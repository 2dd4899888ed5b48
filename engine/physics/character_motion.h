// Collide-and-slide of an upright capsule through the Bullet world, for CharacterController
// (platform/character.h says what one move does). Internal to engine/physics.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace fg {

class GameObject;

struct CapsuleMove {
    const GameObject* self = nullptr;  // its colliders and its children's are no obstacles
    float radius = 0.3f;               // m
    float height = 1.8f;               // m, caps included
    float slopeLimit = 45;             // degrees
    float stepOffset = 0.3f;           // m
    float skinWidth = 0.02f;           // m
};

struct CapsuleMoveResult {
    btVector3 center;  // the capsule's centre after the move
    bool grounded = false;
};

// Moves a capsule centred at `center` by `displacement`, at once, against the world's bodies as
// they are now.
CapsuleMoveResult MoveCapsule(btCollisionWorld& world, const CapsuleMove& move, btVector3 center,
                              btVector3 displacement);

}  // namespace fg
