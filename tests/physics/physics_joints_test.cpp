// Character joints: an arm hung from a fixed shoulder swings down to its limit and stays on
// its pivot through handovers and rebuilds, lets go when a side leaves, and never collides with
// what it is joined to; a whole ragdoll falls, lies on the ground and keeps its bones together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "tests/physics/physics_probe.h"

namespace fg::test {
namespace {

constexpr float kRadToDeg = 57.29578f;

// --- One arm on a fixed shoulder
// ------------------------------------------------------------------

// A kinematic shoulder at (0, 2, 0); the arm's joint is at the shoulder's origin and its capsule
// reaches 0.6 m along +x, horizontal: gravity swings it down about z.
std::string Shoulder() {
    return R"({"name": "Shoulder", "position": [0, 2, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true},
        {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]})";
}
std::string Arm(const std::string& rigidbody, const std::string& joint, Vector3 at = {0, 2, 0}) {
    return R"({"name": "Arm", "position": )" + Vec(at) + R"(, "components": [
        {"type": "Rigidbody", "mass": 3, "angularDrag": 3)" +
           rigidbody + R"(},
        {"type": "CapsuleCollider", "radius": 0.05, "height": 0.6, "direction": 0,
         "center": [0.3, 0, 0]},
        {"type": "CharacterJoint", "connectedBody": "Shoulder")" +
           joint + "}]}";
}

// Degrees of the arm's length below the horizontal.
float Droop(PhysicsGame& game) {
    Vector3 along = game.Get("Arm").transform().right();
    return std::asin(std::clamp(-along.y, -1.0f, 1.0f)) * kRadToDeg;
}

class SwingLimit : public ::testing::TestWithParam<float> {};

TEST_P(SwingLimit, StopsTheHangingArmAtItsAngle) {
    float limit = GetParam();
    PhysicsGame game({Shoulder(), Arm("", R"(, "swingLimit": )" + std::to_string(limit))});
    game.Frames(150);
    EXPECT_NEAR(Droop(game), limit, 3.0f);
    EXPECT_LT(Vector3::Distance(game.position("Arm"), {0, 2, 0}), 0.01f) << "on its pivot";
    EXPECT_LT(game.body("Arm").angularVelocity().Length(), 0.05f) << "at rest on the limit";
}

INSTANTIATE_TEST_SUITE_P(Degrees, SwingLimit, ::testing::Values(15.0f, 45.0f, 70.0f));

// Hanging straight down from the pivot, the arm's twist axis (its local up) is the arm. Game
// code turns it 60 degrees about its length: a joint of a smaller twist limit turns it back
// within it, one of a larger limit leaves it.
class TwistLimit : public ::testing::TestWithParam<float> {};

TEST_P(TwistLimit, BoundsTheTurnOfTheArmAboutItself) {
    float limit = GetParam();
    PhysicsGame game({Shoulder(), R"({"name": "Arm", "position": [0, 2, 0], "components": [
        {"type": "Rigidbody", "mass": 3, "useGravity": false, "angularDrag": 5},
        {"type": "CapsuleCollider", "radius": 0.05, "height": 0.6, "center": [0, -0.3, 0]},
        {"type": "CharacterJoint", "connectedBody": "Shoulder", "twistLimit": )" +
                                      std::to_string(limit) + "}]}"});
    game.Frame();
    game.Get("Arm").transform().SetRotation(Quaternion::AngleAxis(60, {0, 1, 0}));
    game.Frames(100);
    Vector3 forward = game.Get("Arm").transform().forward();
    float turned = std::acos(std::clamp(forward.z, -1.0f, 1.0f)) * kRadToDeg;
    EXPECT_NEAR(turned, std::min(limit, 60.0f), 3.0f);
    EXPECT_LT(Vector3::Distance(game.position("Arm"), {0, 2, 0}), 0.01f) << "on its pivot";
}

INSTANTIATE_TEST_SUITE_P(Degrees, TwistLimit, ::testing::Values(20.0f, 30.0f, 90.0f));

// The arm stays on its pivot however the joint came to hold.
struct HoldCase {
    const char* name;
    bool kinematicAtFirst;                   // handed to physics after the first frames
    std::function<void(PhysicsGame&)> then;  // after 10 frames
};

class JointHolds : public ::testing::TestWithParam<HoldCase> {};

TEST_P(JointHolds, TheArmOnItsPivot) {
    const HoldCase& c = GetParam();
    PhysicsGame game({Shoulder(), Arm(c.kinematicAtFirst ? R"(, "isKinematic": true)" : "", "")});
    game.Frames(10);
    c.then(game);
    game.Frames(60);
    EXPECT_LT(Vector3::Distance(game.position("Arm"), {0, 2, 0}), 0.01f);
    EXPECT_GT(Droop(game), 30.0f) << "and swinging";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, JointHolds,
    ::testing::Values(HoldCase{"FromTheStart", false, [](PhysicsGame&) {}},
                      HoldCase{"AfterTheHandover", true,
                               [](PhysicsGame& g) { g.body("Arm").SetKinematic(false); }},
                      HoldCase{"AfterTheFieldIsWritten", true,
                               [](PhysicsGame& g) { g.body("Arm").isKinematic = false; }},
                      HoldCase{"AfterItsBodyIsRebuilt", false,
                               [](PhysicsGame& g) {
                                   auto* capsule = g.Get("Arm").GetComponent<CapsuleCollider>();
                                   capsule->SetEnabled(false);
                                   g.Frame();
                                   capsule->SetEnabled(true);
                               }},
                      HoldCase{"AfterTheConnectedBodyIsRebuilt", false,
                               [](PhysicsGame& g) {
                                   g.body("Shoulder").SetEnabled(false);
                                   g.body("Shoulder").SetEnabled(true);
                               }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(JointHolds, FromThePoseOfTheHandover) {
    // Both kinematic: the joint does nothing, and game code moves the arm 0.5 m away.
    PhysicsGame game({Shoulder(), Arm(R"(, "isKinematic": true)", "")});
    game.Frames(5);
    game.Get("Arm").transform().SetPosition({0.5f, 2, 0});
    game.Frames(5);
    EXPECT_EQ(game.position("Arm"), (Vector3{0.5f, 2, 0}));
    game.body("Arm").SetKinematic(false);
    game.Frames(60);
    EXPECT_LT(Vector3::Distance(game.position("Arm"), {0.5f, 2, 0}), 0.01f);
}

struct LetGoCase {
    const char* name;
    std::function<void(PhysicsGame&)> leave;
};

class JointLetsGo : public ::testing::TestWithParam<LetGoCase> {};

TEST_P(JointLetsGo, AndTheArmFalls) {
    PhysicsGame game({Shoulder(), Arm("", "")});
    game.Frames(10);
    GetParam().leave(game);
    game.Frames(30);
    EXPECT_LT(game.position("Arm").y, 2 - 1.0f);  // free fall: 1.77 m in 0.6 s
}

INSTANTIATE_TEST_SUITE_P(
    Leaving, JointLetsGo,
    ::testing::Values(LetGoCase{"ConnectedDestroyed",
                                [](PhysicsGame& g) { g.world().Destroy(g.Get("Shoulder")); }},
                      LetGoCase{"ConnectedDeactivated",
                                [](PhysicsGame& g) { g.Get("Shoulder").SetActive(false); }},
                      LetGoCase{"ConnectedRigidbodyDisabled",
                                [](PhysicsGame& g) { g.body("Shoulder").SetEnabled(false); }},
                      LetGoCase{"JointDisabled",
                                [](PhysicsGame& g) {
                                    g.Get("Arm").GetComponent<CharacterJoint>()->SetEnabled(false);
                                }}),
    [](const auto& p) { return std::string(p.param.name); });

// Six arms on six shoulders, 2 m apart: ArmI hangs from ShoulderI at (2 I, 2, 0).
constexpr int kArms = 6;
std::vector<std::string> SixArms() {
    std::vector<std::string> objects;
    for (int i = 0; i < kArms; ++i) {
        std::string n = std::to_string(i), x = std::to_string(2 * i);
        objects.push_back(R"({"name": "Shoulder)" + n + R"(", "position": [)" + x +
                          R"(, 2, 0], "components": [{"type": "Rigidbody", "isKinematic": true},
            {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]})");
        objects.push_back(R"({"name": "Arm)" + n + R"(", "position": [)" + x +
                          R"(, 2, 0], "components": [{"type": "Rigidbody", "mass": 3},
            {"type": "CapsuleCollider", "radius": 0.05, "height": 0.6, "direction": 0,
             "center": [0.3, 0, 0]},
            {"type": "CharacterJoint", "connectedBody": "Shoulder)" +
                          n + R"("}]})");
    }
    return objects;
}

CharacterJoint* JointOf(PhysicsGame& game, int arm) {
    return game.Get("Arm" + std::to_string(arm)).GetComponent<CharacterJoint>();
}

// Joints let go in any order, most of them at once: the others hold on, and a joint enabled
// again takes hold.
TEST(JointLetsGo, OnlyTheArmsWhoseJointsWentFallAndAJointBackHoldsAgain) {
    PhysicsGame game(SixArms());
    game.Frames(10);
    auto joint = [&](int i) { return JointOf(game, i); };
    const bool lets[kArms] = {true, false, true, true, false, true};
    for (int i : {5, 0, 3, 2})  // not in the order they became live
        joint(i)->SetEnabled(false);
    game.Frames(5);
    joint(3)->SetEnabled(true);
    Vector3 caught = game.position("Arm3");
    game.Frames(30);
    for (int i = 0; i < kArms; ++i) {
        std::string arm = "Arm" + std::to_string(i);
        Vector3 pivot{2.0f * float(i), 2, 0};
        if (i == 3)
            EXPECT_LT(Vector3::Distance(game.position(arm), caught), 0.2f) << arm << " caught";
        else if (lets[i])
            EXPECT_LT(game.position(arm).y, 2 - 1.0f) << arm << " falls";
        else
            EXPECT_LT(Vector3::Distance(game.position(arm), pivot), 0.01f) << arm << " holds";
    }
}

// Bodies leave with only their own joints, however the joints were added, let go and added
// again before: two shoulders and an arm destroyed in one frame let exactly two arms fall.
TEST(JointLetsGo, ABodyThatLeavesTakesOnlyItsOwnJointsAlong) {
    PhysicsGame game(SixArms());
    game.Frames(10);
    for (int i : {5, 0, 3, 2}) JointOf(game, i)->SetEnabled(false);
    game.Frames(1);
    for (int i : {3, 0, 2, 5}) JointOf(game, i)->SetEnabled(true);
    game.Frames(10);
    for (const char* name : {"Shoulder1", "Arm2", "Shoulder4"})
        game.world().Destroy(game.Get(name));
    game.Frames(30);
    EXPECT_FALSE(game.Exists("Arm2"));
    for (int i : {0, 1, 3, 4, 5}) {
        std::string arm = "Arm" + std::to_string(i);
        if (i == 1 || i == 4)
            EXPECT_LT(game.position(arm).y, 2 - 1.0f) << arm << " falls";
        else
            EXPECT_LT(Vector3::Distance(game.position(arm), {2.0f * float(i), 2, 0}), 0.2f)
                << arm << " holds";  // caught again a little below its pivot
    }
}

// Two overlapping boxes in zero gravity: joined they stay where they are and report nothing;
// apart, the overlap pushes them away from each other.
class JoinedBodies : public ::testing::TestWithParam<bool> {};

TEST_P(JoinedBodies, DoNotCollide) {
    bool joined = GetParam();
    std::string body =
        R"({"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]}, {"type": "ContactProbe"})";
    PhysicsGame game(
        {R"({"name": "Upper", "position": [0, 1, 0], "components": [)" + body + "]}",
         R"({"name": "Lower", "position": [0, 0.8, 0], "components": [)" + body +
             (joined ? R"(, {"type": "CharacterJoint", "connectedBody": "Upper"})" : "") + "]}"});
    game.Frames(50);
    float apart = Vector3::Distance(game.position("Upper"), game.position("Lower"));
    if (joined) {
        EXPECT_NEAR(apart, 0.2f, 1e-3f);
        EXPECT_EQ(ContactProbe::texts(), std::vector<std::string>{});
    } else {
        EXPECT_GT(apart, 0.35f);
        EXPECT_FALSE(ContactProbe::texts().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, JoinedBodies, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Joined" : "Apart"; });

// --- A ragdoll
// ------------------------------------------------------------------------------------

// The character rig of platform/anim.h with a body on every bone: each bone's position is its
// joint, relative to its parent bone.
struct Bone {
    const char* name;
    const char* parent;  // its connected body; null for the pelvis
    Vector3 local;       // the joint, in the parent bone's frame
    const char* collider;
};

const Bone kRig[] = {
    {"Pelvis", nullptr, {0, 0.95f, 0}, R"({"type": "BoxCollider", "size": [0.34, 0.2, 0.2]})"},
    {"Torso",
     "Pelvis",
     {0, 0.1f, 0},
     R"({"type": "BoxCollider", "size": [0.38, 0.5, 0.22], "center": [0, 0.25, 0]})"},
    {"Head",
     "Torso",
     {0, 0.55f, 0},
     R"({"type": "CapsuleCollider", "radius": 0.11, "height": 0.28, "center": [0, 0.14, 0]})"},
    {"LeftArm",
     "Torso",
     {-0.25f, 0.46f, 0},
     R"({"type": "CapsuleCollider", "radius": 0.06, "height": 0.62, "center": [0, -0.3, 0]})"},
    {"RightArm",
     "Torso",
     {0.25f, 0.46f, 0},
     R"({"type": "CapsuleCollider", "radius": 0.06, "height": 0.62, "center": [0, -0.3, 0]})"},
    {"LeftThigh",
     "Pelvis",
     {-0.1f, -0.08f, 0},
     R"({"type": "CapsuleCollider", "radius": 0.08, "height": 0.46, "center": [0, -0.22, 0]})"},
    {"LeftShin",
     "LeftThigh",
     {0, -0.44f, 0},
     R"({"type": "CapsuleCollider", "radius": 0.07, "height": 0.46, "center": [0, -0.22, 0]})"},
    {"RightThigh",
     "Pelvis",
     {0.1f, -0.08f, 0},
     R"({"type": "CapsuleCollider", "radius": 0.08, "height": 0.46, "center": [0, -0.22, 0]})"},
    {"RightShin",
     "RightThigh",
     {0, -0.44f, 0},
     R"({"type": "CapsuleCollider", "radius": 0.07, "height": 0.46, "center": [0, -0.22, 0]})"},
};

// The bone and its children, as an object of the scene: kinematic parts, as a rig is posed.
std::string BoneObject(const Bone& bone) {
    std::string s = R"({"name": ")" + std::string(bone.name) + R"(", "position": )" +
                    Vec(bone.local) + R"(, "components": [{"type": "Rigidbody", "mass": 5, )" +
                    R"("isKinematic": true, "angularDrag": 0.5}, )" + bone.collider;
    if (bone.parent)
        s += R"(, {"type": "CharacterJoint", "connectedBody": ")" + std::string(bone.parent) +
             R"("})";
    s += R"(], "children": [)";
    bool first = true;
    for (const Bone& child : kRig) {
        if (!child.parent || std::string(child.parent) != bone.name) continue;
        s += (first ? "" : ", ") + BoneObject(child);
        first = false;
    }
    return s + "]}";
}

std::string Ragdoll() {
    return R"({"name": "Character", "position": [0, 0, 0], "children": [)" + BoneObject(kRig[0]) +
           "]}";
}

std::vector<Vector3> FallenRagdoll() {
    PhysicsGame game({kGround, Ragdoll()});
    game.Frames(5);
    for (const Bone& bone : kRig) game.body(bone.name).SetKinematic(false);
    game.Frames(150);
    std::vector<Vector3> positions;
    for (const Bone& bone : kRig) positions.push_back(game.position(bone.name));
    return positions;
}

TEST(Ragdoll, HandedToPhysicsItFallsAndLiesInOnePiece) {
    PhysicsGame game({kGround, Ragdoll()});
    game.Frames(5);
    float standing = game.position("Pelvis").y;
    ASSERT_NEAR(standing, 0.95f, 1e-5f);
    for (const Bone& bone : kRig) game.body(bone.name).SetKinematic(false);
    game.Frames(150);
    EXPECT_LT(game.position("Pelvis").y, standing - 0.5f) << "fallen";
    for (const Bone& bone : kRig) {
        GameObject& part = game.Get(bone.name);
        Vector3 middle = part.transform().TransformPoint(part.GetComponent<Collider>()->center);
        EXPECT_GT(part.transform().position().y, -0.02f) << bone.name << " lies on the ground";
        EXPECT_GT(middle.y, 0.03f) << bone.name << " lies on the ground";
        EXPECT_LT(middle.y, 0.5f) << bone.name << " lies on the ground";
        if (!bone.parent) continue;
        float apart = Vector3::Distance(part.transform().position(), game.position(bone.parent));
        EXPECT_LT(apart, bone.local.Length() + 0.03f) << bone.name << " keeps to " << bone.parent;
    }
}

TEST(Ragdoll, FallsTheSameWayTwice) {
    std::vector<Vector3> first = FallenRagdoll();
    std::vector<Vector3> second = FallenRagdoll();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(std::memcmp(&first[i], &second[i], sizeof(Vector3)), 0) << kRig[i].name;
}

}  // namespace
}  // namespace fg::test
