// A defender: waits for Play, then chases the ball along the navigation mesh once it comes
// near and tackles it when close; collapses into a ragdoll on a goal.
#pragma once

#include <vector>

#include "platform/anim.h"
#include "platform/handle.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace fg {

class Player;

class Enemy : public Component {
public:
    static const TypeInfo& Type();

    Handle<fg::Player> Player;                        // the ball to chase, found at start
    Handle<NavMeshAgent> enemy;                       // the agent on this object, found at start
    std::vector<Handle<Rigidbody>> enemyrigidbodies;  // the ragdoll's body parts
    bool startmove = false;                           // released by the Play button

    void Start() override;
    void Update() override;
    // The collapse on a goal: 5 more on the match score, the agent stopped, the animator off,
    // the body parts handed to physics, and the defender removed 3 s later.
    void RagdollOn();

private:
    bool move = false;  // chasing
    Handle<Animator> mAnimator;
};

}  // namespace fg
