// The collapse shared by the defenders and the keeper: the agent stopped, the animator off, the
// listed body parts handed to physics, and the character removed after a delay.
#pragma once

#include <vector>

#include "platform/anim.h"
#include "platform/handle.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace fg {

constexpr float kRagdollRemoveDelay = 3;  // s after the collapse

// Parts not in `bodies` freeze in their last pose; a missing agent or animator is skipped.
inline void Collapse(GameObject& character, const Handle<NavMeshAgent>& agent,
                     const Handle<Animator>& animator,
                     const std::vector<Handle<Rigidbody>>& bodies) {
    if (agent) agent->SetStopped(true);
    if (animator) animator->SetEnabled(false);
    for (auto& body : bodies)
        if (body) body->SetKinematic(false);
    character.world().Destroy(character, kRagdollRemoveDelay);
}

}  // namespace fg
