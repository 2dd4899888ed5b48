// A defender: waits for Play, then chases the ball and tackles it; collapses on a goal.
#pragma once

#include <vector>

#include "platform/handle.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace fg {

class Player;

class Enemy : public Component {
public:
    static const TypeInfo& Type();

    Handle<fg::Player> Player;  // the ball to chase, found at start
    std::vector<Handle<Rigidbody>> enemyrigidbodies;  // the ragdoll's body parts
    bool startmove = false;  // released by the Play button

    void Start() override;
    // The collapse on a goal: adds 5 to the match score, hands the body parts to physics and
    // removes the defender 3 s later.
    void RagdollOn();

private:
    bool move = false;
};

}  // namespace fg
