// The footballers as skinned figures: one per character with a whole rig, in his kit, his skin
// following his bones wherever the animator or a ragdoll puts them.
#include "engine/render/figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/render/draw_list.h"
#include "engine/render/scene_light.h"
#include "engine/render/shadow_map.h"
#include "platform/physics.h"
#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

// A striker in green with the shipped body, standing at (2, 0, 5) facing -z.
GameSetup Striker(const std::string& physique = R"({"type": "Physique", "height": 1.86})") {
    GameSetup s;
    s.files["prefabs/body.json"] =
        ReadFile((std::filesystem::path(FG_SOURCE_DIR) / "scenes/prefabs/body.json").string());
    s.scenes = {{"s.json", R"({"objects": [
      {"name": "Striker", "position": [2, 0, 5], "rotation": [0, 180, 0],
       "components": [{"type": "Renderer", "kind": "Footballer", "color": [0.5, 0.5, 0.5]},
                      {"type": "Kit", "shirt": [0.1, 0.7, 0.2], "number": 7, "gloves": true,
                       "glovesColor": [0.9, 0.4, 0.1]},
                      )" + physique +
                               R"(],
       "children": [{"prefab": "body"}]},
      {"name": "Lone", "position": [-3, 0, 5],
       "components": [{"type": "Renderer", "kind": "Footballer", "color": [0.2, 0.2, 0.9]}],
       "children": [{"name": "Torso", "position": [0, 1, 0], "components": [{"type": "BoxCollider"}]}]}
    ]})"}};
    return s;
}

Vector3 Joint(const DrawList& list, int bone, Vector3 bind) {
    return list.figures.at(0).bones[std::size_t(bone)].Project(bind);
}

void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_LT(Vector3::Distance(a, b), 1e-3f) << what << ": " << a.x << "," << a.y << "," << a.z
                                              << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(Figures, AWholeRigIsOneFigureInItsKitAndAPartialOneStaysShapes) {
    HeadlessGame game(Striker());
    DrawListBuilder builder;
    const DrawList& list = builder.Build(game.world());
    ASSERT_EQ(list.figures.size(), 1u) << "the striker, not the man without a rig";
    const FigureDraw& f = list.figures[0];
    auto colour = [&](FigureRegion r) { return f.colors[std::size_t(r)]; };
    EXPECT_EQ(colour(FigureRegion::Shirt), (Color{0.1f, 0.7f, 0.2f, 1}));
    EXPECT_EQ(colour(FigureRegion::Hands), (Color{0.9f, 0.4f, 0.1f, 1})) << "gloved";
    EXPECT_EQ(colour(FigureRegion::Skin), Physique{}.skin);
    EXPECT_EQ(f.number, 7);
    // The striker's nine parts draw no shapes but he still casts a shadow, from the sun's map
    // fitted around him; the other man's torso is a box in his team's colour.
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].color, (Color{0.2f, 0.2f, 0.9f, 1}));
    DrawList striker = list;
    striker.items.clear();
    ShadowFrustum sun = FitShadowFrustum(striker, SceneLight{}.sunDirection, 1024);
    ASSERT_FALSE(sun.empty);
    Vector3 onMap = sun.texture.Project(FigureCentre(f));
    EXPECT_GT(onMap.x, 0);
    EXPECT_LT(onMap.x, 1);
    EXPECT_GT(onMap.y, 0);
    EXPECT_LT(onMap.y, 1);
}

// Standing idle, he stands where his rig stands: boots on their spots, head at his head's bone.
TEST(Figures, IdleHeStandsWhereHisRigStands) {
    HeadlessGame game(Striker());
    DrawListBuilder builder;
    FigureRig rig = FigureRig::Standard();
    const DrawList& list = builder.Build(game.world());
    for (int shin : {kLeftShin, kRightShin}) {
        Vector3 ankle = Joint(list, shin, rig.end[std::size_t(shin)]);
        Vector3 spot =
            game.Get(kRigBoneNames[shin])
                .transform()
                .TransformPoint(rig.end[std::size_t(shin)] - rig.joint[std::size_t(shin)]);
        EXPECT_LT(Vector3::Distance(ankle, spot), 0.01f) << kRigBoneNames[shin];
    }
    EXPECT_LT(Vector3::Distance(Joint(list, kHead, rig.joint[kHead]),
                                game.Get("Head").transform().position()),
              0.05f);
}

// Once his bones are a ragdoll, the skin takes them up within a blend and then follows each
// one wherever physics throws it.
TEST(Figures, AsARagdollTheSkinFollowsEachBone) {
    HeadlessGame game(Striker());
    DrawListBuilder builder;
    builder.Build(game.world());
    for (const char* name : kRigBoneNames) game.Get<Rigidbody>(name).SetKinematic(false);
    for (int i = 0; i < 15; ++i) {  // 0.3 s: longer than the blend into a ragdoll
        game.Frame();
        builder.Build(game.world());
    }
    GameObject& shin = game.Get("RightShin");
    shin.transform().SetPosition({0, 0.3f, 8});
    shin.transform().SetRotation(Quaternion::AngleAxis(90, {1, 0, 0}));
    const DrawList& list = builder.Build(game.world());
    FigureRig rig = FigureRig::Standard();
    for (int b = 0; b < kRigBoneCount; ++b) {
        const Transform& t = game.Get(kRigBoneNames[b]).transform();
        ExpectNear(Joint(list, b, rig.joint[std::size_t(b)]), t.position(), kRigBoneNames[b]);
    }
    Vector3 ankle = rig.end[kRightShin] - rig.joint[kRightShin];
    ExpectNear(Joint(list, kRightShin, rig.end[kRightShin]), shin.transform().TransformPoint(ankle),
               "the ankle turns with the shin");
}

// No goal view while everyone stands; once a man collapses, a view framed on him from behind.
TEST(Figures, ACollapseIsFramedInTheGoalView) {
    HeadlessGame game(Striker());
    DrawListBuilder builder;
    EXPECT_FALSE(builder.Build(game.world()).goalView);
    for (const char* name : kRigBoneNames) game.Get<Rigidbody>(name).SetKinematic(false);
    game.Frames(20);
    const DrawList& list = builder.Build(game.world());
    ASSERT_TRUE(list.goalView);
    const SceneCamera& cam = *list.goalView;
    Mat4 viewProj = Mat4::Perspective(cam.fovY, 5.0f / 3, cam.nearPlane, cam.farPlane) *
                    Mat4::LookAt(cam.position, cam.position + cam.forward);
    Vector3 seen = viewProj.Project(game.Get("Pelvis").transform().position());
    EXPECT_LT(std::abs(seen.x), 0.5f);
    EXPECT_LT(std::abs(seen.y), 0.5f);
    EXPECT_LT(cam.position.z, game.Get("Pelvis").transform().position().z) << "from behind";
}

TEST(Figures, HeIsDrawnScaledToHisHeightAboutHisFeet) {
    HeadlessGame game(Striker(R"({"type": "Physique", "height": 2.046})"));  // 1.1 x the rig's
    DrawListBuilder builder;
    const DrawList& list = builder.Build(game.world());
    Vector3 feet{2, 0, 5}, head = game.Get("Head").transform().position();
    ExpectNear(Joint(list, kHead, FigureRig::Standard().joint[kHead]), feet + (head - feet) * 1.1f,
               "head");
}

// A part that would blot out the view shrinks to its joint; the rest of him stays.
TEST(Figures, APartInFrontOfTheCameraIsNotDrawn) {
    GameSetup s = Striker();
    s.scenes[0].second.insert(s.scenes[0].second.rfind(']'), R"(,
      {"name": "Ball", "position": [2, 1, 6.5],
       "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "Renderer", "kind": "Ball"}]},
      {"name": "MainCamera", "tag": "MainCamera", "position": [2, 1.74, 4.9],
       "components": [{"type": "Camera", "nearPlane": 0.3}]})");
    HeadlessGame game(s);
    DrawListBuilder builder;
    const DrawList& list = builder.Build(game.world());
    ASSERT_EQ(list.figures.size(), 1u);
    const Mat4& head = list.figures[0].bones[kHead];
    Vector3 a = head.Project({0, 1.7f, 0}), b = head.Project({0.1f, 1.8f, 0.1f});
    ExpectNear(a, b, "the head's vertices meet in one point");
    ExpectNear(a, game.Get("Head").transform().position(), "at the neck");
    const Mat4& shin = list.figures[0].bones[kLeftShin];
    EXPECT_GT(Vector3::Distance(shin.Project({0, 0.4f, 0}), shin.Project({0, 0.1f, 0})), 0.2f);
}

}  // namespace
}  // namespace fg::test
