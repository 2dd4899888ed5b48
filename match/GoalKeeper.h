// The goalkeeper: dives at a ball within reach; collapses on a goal.
#pragma once

#include <vector>

#include "platform/handle.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace fg {

class GoalKeeper : public Component {
public:
    static const TypeInfo& Type();

    std::vector<Handle<Rigidbody>> enemyrigidbodies;  // the ragdoll's body parts

    // The collapse on a goal, without score: body parts to physics, removed 3 s later.
    void RagdollOn();
};

}  // namespace fg
