#include "match/Enemy.h"

#include "match/InGameUi.h"
#include "match/Player.h"
#include "platform/world.h"

namespace fg {

namespace {
constexpr float kRemoveDelay = 3;  // s after the collapse
}

const TypeInfo& Enemy::Type() {
    static const TypeInfo type =
        TypeBuilder<Enemy>("Enemy", "A defender: chases the ball after Play, collapses on a goal.")
            .Field("enemyrigidbodies", &Enemy::enemyrigidbodies, "the ragdoll's body parts")
            .Field("startmove", &Enemy::startmove, "released by the Play button")
            .Build();
    return type;
}

void Enemy::Start() {
    startmove = false;
    Player = world().FindObjectOfType<fg::Player>();
    move = false;
}

// The chase along the navigation mesh, the agent and the animator arrive with navigation.
void Enemy::RagdollOn() {
    if (auto* ui = world().FindObjectOfType<InGameUi>()) ui->Score += 5;
    for (auto& body : enemyrigidbodies)
        if (body) body->SetKinematic(false);
    world().Destroy(gameObject(), kRemoveDelay);
}

}  // namespace fg
