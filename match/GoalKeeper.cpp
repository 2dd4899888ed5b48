#include "match/GoalKeeper.h"

#include "match/Player.h"
#include "match/Ragdoll.h"
#include "platform/world.h"

namespace fg {

namespace {
constexpr float kReach = 10;         // m, strict
constexpr float kDiveSpeed = 18;     // m/s, moved directly, not through the agent
constexpr float kDiveLength = 0.5f;  // s
}  // namespace

const Operation<GoalKeeper> GoalKeeper::kStopFollow{"stopfollow", &GoalKeeper::stopfollow};

const TypeInfo& GoalKeeper::Type() {
    static const TypeInfo type =
        TypeBuilder<GoalKeeper>("GoalKeeper", "The goalkeeper: dives at a ball within reach, once.")
            .Field("enemyrigidbodies", &GoalKeeper::enemyrigidbodies, "the ragdoll's body parts")
            .Operation(kStopFollow)
            .Build();
    return type;
}

void GoalKeeper::Start() {
    Player = world().FindObjectOfType<fg::Player>();
    enemy = GetComponent<NavMeshAgent>();
    mAnimator = GetComponent<Animator>();
}

// The first stopfollow fires 0.5 s after the first frame in reach and locks the keeper for the
// rest of the level, so a dive covers at most about 9 m, towards a ball in the air too.
void GoalKeeper::Update() {
    if (!Player || i != 0) return;
    Vector3 ball = Player->transform().position();
    if (Vector3::Distance(transform().position(), ball) >= kReach) return;
    if (mAnimator) mAnimator->SetBool("goalkeeper", true);
    transform().SetPosition(
        Vector3::MoveTowards(transform().position(), ball, kDiveSpeed * world().deltaTime()));
    Invoke(kStopFollow, kDiveLength);
}

void GoalKeeper::stopfollow() {
    i = 1;
}

void GoalKeeper::RagdollOn() {
    Collapse(gameObject(), enemy, mAnimator, enemyrigidbodies);
}

}  // namespace fg
