// The goalkeeper: needs no release; dives at a ball that comes within reach, once; collapses
// into a ragdoll on a goal.
#pragma once

#include <vector>

#include "platform/anim.h"
#include "platform/handle.h"
#include "platform/nav.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace fg {

class Player;

class GoalKeeper : public Component {
public:
    static const TypeInfo& Type();

    Handle<fg::Player> Player;                        // the ball to dive at, found at start
    Handle<NavMeshAgent> enemy;                       // the agent on this object; only ever stopped
    std::vector<Handle<Rigidbody>> enemyrigidbodies;  // the ragdoll's body parts

    void Start() override;
    void Update() override;
    // The collapse on a goal, without score.
    void RagdollOn();

private:
    static const Operation<GoalKeeper> kStopFollow;
    void stopfollow();  // locks the dive; scheduled 0.5 s after each dive frame, never cancelled

    int i = 0;  // 0 while the keeper may still dive, 1 once the dive has ended
    Handle<Animator> mAnimator;
};

}  // namespace fg
