// Defenders chase after Play within the strict ranges; the keeper dives once; both collapse.
#include <gtest/gtest.h>

#include "match/Enemy.h"
#include "match/GoalKeeper.h"
#include "platform/anim.h"
#include "platform/nav.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

// Checks how a defender and a keeper react to the distance of the ball. A headless world holds a
// ball, a defender with a navigation agent at z 20 and a keeper at x 30; the tests move the ball
// by hand, run frames of 0.02 s and read positions, animator flags and the log. The line "etstst"
// marks the start of a chase, so its count tells a chase from a tackle. Defenders idle until
// startmove is set, which the tests do directly.
std::string Scene(const std::string& extra = "") {
    return R"({"objects": [
        {"name": "Ground", "components": [{"type": "PlaneCollider"}, {"type": "NavMeshSurface", "size": [50, 50]}]},
        {"name": "Ball", "position": [0, 0.25, 0], "components": [{"type": "Player"}]},
        {"name": "Defender", "position": [0, 0, 20], "components": [
            {"type": "NavMeshAgent"}, {"type": "Animator"}, {"type": "Enemy", "enemyrigidbodies": ["Part"]}],
         "children": [{"name": "Part", "position": [0, 1, 0], "components": [
            {"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [0.3, 0.3, 0.3]}]}]},
        {"name": "Keeper", "position": [30, 0, 0], "components": [
            {"type": "Animator"}, {"type": "GoalKeeper"}]})" +
           extra + "]}";
}

class Opponents : public ::testing::Test {
protected:
    HeadlessGame game{Scene()};
    void SetUp() override { game.Frame(); }
    // The scene gives the ball no Rigidbody, so a test can hold it in mid-air or jump it 30 m
    // between two frames.
    void PutBall(Vector3 p) { game.Get("Ball").transform().SetPosition(p); }
    Enemy& defender() { return game.Get<Enemy>("Defender"); }
    Animator& defenderAnim() { return game.Get<Animator>("Defender"); }
    int Logged(const std::string& text) {
        int n = 0;
        for (auto& t : game.LogTexts()) n += t == text;
        return n;
    }
};

TEST_F(Opponents, ADefenderWaitsForPlayEvenWithTheBallAtItsFeet) {
    PutBall({0, 0.25, 19});
    game.Frames(30);
    Vector3 at = game.Get("Defender").transform().position();
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.z, 20);
    EXPECT_NEAR(at.y, 0, 0.05);  // on the mesh
    EXPECT_EQ(Logged("etstst"), 0);
    EXPECT_TRUE(defenderAnim().parameters().empty());
}

TEST_F(Opponents, TheTackleRangeIsStrictAtFourAndTheChaseRangeAtTen) {
    defender().startmove = true;
    // Height 0 keeps the gap on the limit: 20 - 10 = 10. At the usual 0.25 the straight distance
    // would be about 10.003 and the boundary would go untested.
    PutBall({0, 0, 10});  // exactly 10 m: no chase begins
    game.Frame();
    EXPECT_EQ(Logged("etstst"), 0);
    EXPECT_FALSE(game.Get<NavMeshAgent>("Defender").hasPath());
    PutBall({0, 0, 16});  // exactly 4 m: still a chase, not a tackle
    game.Frame();
    EXPECT_EQ(Logged("etstst"), 1);
    EXPECT_TRUE(defenderAnim().GetBool("Run"));
    EXPECT_FALSE(defenderAnim().GetBool("soccer"));
}

TEST_F(Opponents, ABallThatCameNearAndRolledFarAwayIsStillChased) {
    defender().startmove = true;
    PutBall({0, 0.25, 12});
    game.Frame();
    PutBall({0, 0.25, -18});  // 30 m further
    game.Frames(50);
    // Fifty more frames of chasing add no second line, and the 10 m limit applies to beginning a
    // chase, not to keeping it up.
    EXPECT_EQ(Logged("etstst"), 1);
    EXPECT_LT(game.Get("Defender").transform().position().z, 18.0f);  // on its way
    EXPECT_NEAR(game.Get<NavMeshAgent>("Defender").destination().z, -18, 0.5);
}

TEST_F(Opponents, CloseToTheBallTheDefenderTacklesAndStopsChasing) {
    defender().startmove = true;
    PutBall({0, 0.25, 17});
    game.Frame();
    // At about 3 m the ball is inside both ranges, and the tackle has to win over the chase.
    EXPECT_TRUE(defenderAnim().GetBool("soccer"));
    EXPECT_FALSE(defenderAnim().GetBool("Run"));
    EXPECT_EQ(Logged("etstst"), 0);
    PutBall({0, 0.25, 40});  // 20 m away after a tackle: not chased
    game.Frames(5);
    EXPECT_EQ(Logged("etstst"), 0);
    EXPECT_TRUE(defenderAnim().GetBool("soccer"));  // never set back
}

TEST_F(Opponents, TheKeepersDiveCoversAboutNineMetresAndLocksAfterwards) {
    PutBall({39, 4, 0});  // 9.85 m away and in the air
    game.Frames(60);
    Vector3 keeper = game.Get("Keeper").transform().position();
    float covered = Vector3::Distance(keeper, {30, 0, 0});
    EXPECT_GT(covered, 8.5f);
    EXPECT_LE(covered, 9.0f + 0.4f);
    EXPECT_GT(keeper.y, 1.0f);  // towards a ball in the air
    EXPECT_TRUE(game.Get<Animator>("Keeper").GetBool("goalkeeper"));
    // Two metres is well within reach, so it takes the lock to keep the keeper at exactly the same
    // spot.
    PutBall(keeper + Vector3{2, 0, 0});
    game.Frames(10);
    EXPECT_EQ(game.Get("Keeper").transform().position(), keeper);
}

TEST_F(Opponents, AKeeperThatSawTheBallBrieflyIsLockedWhenItComesBack) {
    PutBall({39, 0.25, 0});
    game.Frames(5);  // 0.1 s in reach
    PutBall({0, 0.25, 0});
    game.Frames(40);
    // The position is read after the ball has been away for 0.8 s, so that motion started by the
    // brief sight is over before the comparison.
    Vector3 keeper = game.Get("Keeper").transform().position();
    PutBall({38, 0.25, 0});
    game.Frames(10);
    EXPECT_EQ(game.Get("Keeper").transform().position(), keeper);
}

TEST_F(Opponents, ACollapseHandsTheBodyToPhysicsAndRemovesTheCharacterThreeSecondsLater) {
    defender().startmove = true;
    defender().RagdollOn();
    game.Get<GoalKeeper>("Keeper").RagdollOn();
    EXPECT_FALSE(game.Get<Rigidbody>("Part").isKinematic);
    EXPECT_TRUE(game.Get<NavMeshAgent>("Defender").isStopped());
    EXPECT_FALSE(defenderAnim().enabled());
    // 149 frames are 2.98 s, one step short of the removal; two more make 3.02 s, which leaves a
    // step of slack on either side.
    game.Frames(149);
    EXPECT_TRUE(game.Exists("Defender"));
    game.Frames(2);
    EXPECT_FALSE(game.Exists("Defender"));
    EXPECT_FALSE(game.Exists("Part"));
    EXPECT_FALSE(game.Exists("Keeper"));
}

}  // namespace
}  // namespace fg::test
