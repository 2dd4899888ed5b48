// CharacterController's table; its moves are the PhysicsScene's
// (engine/physics/character_motion.h).
#include "engine/physics/physics_scene.h"
#include "platform/character.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace fg {

// The table is built on the first call and shared by later ones. Each range stands alone, so
// nothing here ties height to radius. The capsule mover settles that case by clamping the straight
// part at zero: radius 0.5 with height 0.6 moves as a sphere 1 m high.
const TypeInfo& CharacterController::Type() {
    static const TypeInfo type =
        TypeBuilder<CharacterController>(
            "CharacterController",
            "An upright capsule that game code moves with Move: it slides along walls, stands on "
            "ground no steeper than slopeLimit and climbs steps up to stepOffset. Not a rigid "
            "body: it stops at dynamic bodies without pushing them.")
            .Field("radius", &CharacterController::radius, "radius of the capsule", "m",
                   Between(0, 100))
            .Field("height", &CharacterController::height, "height of the capsule, caps included",
                   "m", Between(0, 100))
            .Field("center", &CharacterController::center,
                   "centre of the capsule in the object's frame", "m", Between(-1e5, 1e5))
            .Field("slopeLimit", &CharacterController::slopeLimit,
                   "steepest ground it stands and walks on", "deg", Between(0, 90))
            .Field("stepOffset", &CharacterController::stepOffset,
                   "highest step it climbs by walking into it", "m", Between(0, 100))
            .Field("skinWidth", &CharacterController::skinWidth,
                   "gap it keeps from what it touches", "m", Between(0, 10))
            .Build();
    return type;
}

// The controller must be in a world, whose physics scene does the move. The grounded flag is
// replaced, not accumulated, so after two calls in one frame it holds the second one's answer.
void CharacterController::Move(Vector3 displacement) {
    mGrounded = world().physics().MoveCharacter(*this, displacement);
}

}  // namespace fg
