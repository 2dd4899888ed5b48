#include "match/Enemy.h"

#include "match/InGameUi.h"
#include "match/Player.h"
#include "match/Ragdoll.h"
#include "platform/log.h"
#include "platform/world.h"

namespace fg {

namespace {
constexpr float kTackleRange = 4;  // m, strict
constexpr float kChaseRange = 10;  // m, strict
constexpr int kScorePerDefender = 5;
}  // namespace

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
    enemy = GetComponent<NavMeshAgent>();
    mAnimator = GetComponent<Animator>();
}

// Within 4 m the defender tackles and stops chasing (its agent walks on to the last
// destination); from 4 to 10 m it takes up the chase; once chasing it follows the ball anywhere,
// but a ball last seen within 4 m that is then 10 m or more away is not chased.
void Enemy::Update() {
    if (!startmove || !Player) return;
    float d = Vector3::Distance(transform().position(), Player->transform().position());
    if (d < kTackleRange) {
        if (mAnimator) {
            mAnimator->SetBool("Run", false);
            mAnimator->SetBool("soccer", true);
        }
        move = false;
        return;
    }
    if (d < kChaseRange) {
        world().log().Info("etstst");
        move = true;
    }
    if (move) {
        if (mAnimator) mAnimator->SetBool("Run", true);
        if (enemy) enemy->SetDestination(Player->transform().position());
    }
}

void Enemy::RagdollOn() {
    if (auto* ui = world().FindObjectOfType<InGameUi>()) ui->Score += kScorePerDefender;
    Collapse(gameObject(), enemy, mAnimator, enemyrigidbodies);
}

}  // namespace fg
