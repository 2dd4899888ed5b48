#include "match/GoalKeeper.h"

#include "platform/world.h"

namespace fg {

const TypeInfo& GoalKeeper::Type() {
    static const TypeInfo type =
        TypeBuilder<GoalKeeper>("GoalKeeper", "The goalkeeper: dives at a ball within reach.")
            .Field("enemyrigidbodies", &GoalKeeper::enemyrigidbodies, "the ragdoll's body parts")
            .Build();
    return type;
}

// The dive, the agent and the animator arrive with navigation and animation.
void GoalKeeper::RagdollOn() {
    for (auto& body : enemyrigidbodies)
        if (body) body->SetKinematic(false);
    world().Destroy(gameObject(), 3);
}

}  // namespace fg
