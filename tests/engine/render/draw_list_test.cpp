// What the window draws of a scene: which colliders, in which look, and the camera.
#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/scene_library.h"
#include "platform/physics.h"
#include "platform/renderer.h"
#include "tests/support/command.h"
#include "tests/support/headless.h"

namespace fg::test {
namespace {

// Colours of the scene below.
constexpr Color kWhite{0.95f, 0.95f, 0.95f, 1}, kCord{0.9f, 0.9f, 0.9f, 1},
    kYellow{0.95f, 0.8f, 0.1f, 1}, kRed{0.85f, 0.15f, 0.15f, 1}, kBlue{0.15f, 0.35f, 0.9f, 1},
    kBrown{0.5f, 0.3f, 0.1f, 1};

// Names that once chose a look ("NetCam" held "Net", "Keeper" a team) now choose nothing: the
// Renderers do, on the object or above it.
const char* kScene = R"({"objects": [
  {"name": "Pitch", "position": [0, 0.5, 0], "components": [{"type": "PlaneCollider"}, {"type": "Renderer", "kind": "Pitch"}], "children": [
    {"name": "Goal", "tag": "Goal", "position": [0, 1.2, 20.6],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [7, 2, 1]}]},
    {"name": "Upright", "position": [-3.75, 1.25, 20], "components": [{"type": "BoxCollider", "size": [0.2, 2.5, 0.2]},
      {"type": "Renderer", "kind": "GoalPost", "color": [0.95, 0.95, 0.95]}]},
    {"name": "Bar", "position": [0, 2.5, 20], "components": [{"type": "BoxCollider", "size": [7.6, 0.2, 0.2]},
      {"type": "Renderer", "kind": "Crossbar", "color": [0.95, 0.95, 0.95]}]},
    {"name": "Mesh", "position": [0, 1.25, 22], "components": [{"type": "BoxCollider", "size": [7.5, 2.5, 0.1]},
      {"type": "Renderer", "kind": "Net", "color": [0.9, 0.9, 0.9]}]}
  ]},
  {"name": "Ball", "position": [0, 2.5, 0],
   "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.25},
                  {"type": "Renderer", "kind": "Ball", "color": [0.95, 0.95, 0.95]}]},
  {"name": "Goalie", "components": [{"type": "Renderer", "kind": "Footballer", "color": [0.95, 0.8, 0.1]}], "children": [
    {"name": "Torso", "position": [0, 1, 19], "components": [{"type": "BoxCollider", "size": [0.5, 0.8, 0.3]}]}]},
  {"name": "Keeper", "components": [{"type": "Renderer", "kind": "Footballer", "color": [0.85, 0.15, 0.15]}], "children": [{"name": "Body", "children": [
    {"name": "Arm", "position": [2, 1, 10],
     "components": [{"type": "CapsuleCollider", "radius": 0.1, "height": 0.8, "direction": 0}]}]}]},
  {"name": "Runner", "components": [{"type": "Renderer", "kind": "Footballer", "color": [0.15, 0.35, 0.9]}], "children": [
    {"name": "Head", "position": [0, 1.7, -1], "components": [{"type": "SphereCollider", "radius": 0.12}]},
    {"name": "Boot", "position": [0, 0.1, -1], "components": [{"type": "BoxCollider", "size": [0.1, 0.1, 0.3]},
      {"type": "Renderer", "color": [0.5, 0.3, 0.1]}]}]},
  {"name": "NetCam", "position": [9, 1, 9], "scale": [2, 2, 2], "components": [{"type": "BoxCollider"}]},
  {"name": "Hidden", "active": false, "components": [{"type": "BoxCollider"}]},
  {"name": "Off", "components": [{"type": "BoxCollider", "enabled": false}]},
  {"name": "Unseen", "components": [{"type": "Renderer", "enabled": false}], "children": [
    {"name": "Part", "position": [5, 1, 5], "components": [{"type": "BoxCollider"}]}]},
  {"name": "MainCamera", "tag": "MainCamera", "position": [0, 3, -6], "rotation": [15, 0, 0],
   "components": [{"type": "Camera", "fieldOfView": 50}]}
]})";

const DrawItem* ItemAt(const DrawList& list, Vector3 p) {
    for (const DrawItem& item : list.items)
        if (Vector3::Distance(Centre(item), p) < 1e-3f) return &item;
    return nullptr;
}

TEST(DrawList, ShowsSolidCollidersInTheLookOfTheirRenderer) {
    HeadlessGame game(kScene);
    DrawListBuilder builder;
    const DrawList& list = builder.Build(game.world());

    struct Expect {
        const char* what;
        Vector3 centre;
        Shape shape;
        Material material;
        Color color;
    };
    Expect expected[] = {
        {"post", {-3.75f, 1.75f, 20}, Shape::Cylinder, Material::Plain, kWhite},
        {"crossbar", {0, 3, 20}, Shape::Cylinder, Material::Plain, kWhite},
        {"net", {0, 1.75f, 22}, Shape::Box, Material::Net, kCord},
        {"ball", {0, 2.5f, 0}, Shape::Sphere, Material::Ball, kWhite},
        {"keeper's body", {0, 1, 19}, Shape::Box, Material::Plain, kYellow},
        {"defender's arm, two levels down", {2, 1, 10}, Shape::Cylinder, Material::Plain, kRed},
        {"kicker's head", {0, 1.7f, -1}, Shape::Sphere, Material::Plain, kBlue},
        {"a part with its own Renderer", {0, 0.1f, -1}, Shape::Box, Material::Plain, kBrown},
        {"an object no Renderer applies to",
         {9, 1, 9},
         Shape::Box,
         Material::Plain,
         kUndressedColor},
    };
    for (const Expect& e : expected) {
        const DrawItem* item = ItemAt(list, e.centre);
        ASSERT_NE(item, nullptr) << e.what;
        EXPECT_EQ(item->shape, e.shape) << e.what;
        EXPECT_EQ(item->material, e.material) << e.what;
        EXPECT_EQ(item->color, e.color) << e.what;
    }
    // The pitch, the post and the bar (a tube and two balls each), the net (its back, roof and
    // sides), ball, keeper, the capsule (a cylinder and two caps), head, boot and box. Not the
    // trigger, the hidden object, the switched-off collider or the part under a switched-off
    // Renderer.
    EXPECT_EQ(list.items.size(), 19u);
    EXPECT_EQ(std::count_if(list.items.begin(), list.items.end(),
                            [](const DrawItem& i) { return i.material == Material::Pitch; }),
              1);
    EXPECT_FLOAT_EQ(list.groundHeight, 0.5f);
    EXPECT_FLOAT_EQ(list.goalLineZ, 20);
}

TEST(DrawList, ShapesTakeTheirSizeScaleAndAxis) {
    HeadlessGame game(kScene);
    DrawListBuilder builder;
    const DrawList& list = builder.Build(game.world());
    // Where a point of the unit shape lands, as an offset from the shape's centre (shapes are
    // symmetric, so only its size per axis counts).
    struct {
        Vector3 centre, unitPoint, offset;
    } cases[] = {
        // The unit box's corner lands at half the collider size, times the object's scale.
        {{9, 1, 9}, {0.5f, 0.5f, 0.5f}, {1, 1, 1}},
        // The capsule lies along x: its cylinder's end (local y 0.5) is half the height less
        // a cap's radius away along x.
        {{2, 1, 10}, {0, 0.5f, 0}, {0.3f, 0, 0}},
        {{2, 1, 10}, {1, 0, 0}, {0, 0.1f, 0}},
        // The ball's unit sphere is scaled to its radius.
        {{0, 2.5f, 0}, {1, 0, 0}, {0.25f, 0, 0}},
    };
    for (auto& c : cases) {
        const DrawItem* item = ItemAt(list, c.centre);
        ASSERT_NE(item, nullptr);
        Vector3 d = item->model.Project(c.unitPoint) - c.centre;
        EXPECT_NEAR(std::abs(d.x), c.offset.x, 1e-4f) << d.x << "," << d.y << "," << d.z;
        EXPECT_NEAR(std::abs(d.y), c.offset.y, 1e-4f) << d.x << "," << d.y << "," << d.z;
        EXPECT_NEAR(std::abs(d.z), c.offset.z, 1e-4f) << d.x << "," << d.y << "," << d.z;
    }
}

// A bar of the goal frame is round: a tube along its box's longest side, as thick as the box,
// and balls of the same radius where it ends (where the post meets the bar).
TEST(DrawList, TheGoalFramesBarsAreRoundTubes) {
    HeadlessGame game(kScene);
    DrawListBuilder builder;
    const DrawList& list = builder.Build(game.world());
    struct Case {
        const char* what;
        Vector3 centre, axisPoint, axisEnd;  // the tube's centre; its unit axis end maps there
        Vector3 endBall;
    };
    // The post: 0.2 x 2.5 x 0.2 at (-3.75, 1.75, 20), upright; the bar: 7.6 long along x.
    for (const Case& c :
         {Case{"post", {-3.75f, 1.75f, 20}, {0, 0.5f, 0}, {-3.75f, 2.9f, 20}, {-3.75f, 2.9f, 20}},
          Case{"bar", {0, 3, 20}, {0, 0.5f, 0}, {3.7f, 3, 20}, {3.7f, 3, 20}}}) {
        SCOPED_TRACE(c.what);
        const DrawItem* tube = ItemAt(list, c.centre);
        ASSERT_NE(tube, nullptr);
        Vector3 end = tube->model.Project(c.axisPoint), rim = tube->model.Project({1, 0, 0});
        EXPECT_LT(std::min(Vector3::Distance(end, c.axisEnd),
                           Vector3::Distance(end, c.centre * 2 - c.axisEnd)),
                  1e-3f);
        EXPECT_NEAR(Vector3::Distance(rim, c.centre), 0.1f, 1e-4f) << "half the box's thickness";
        const DrawItem* ball = ItemAt(list, c.endBall);
        ASSERT_NE(ball, nullptr) << "a rounded end";
        EXPECT_EQ(ball->shape, Shape::Sphere);
        EXPECT_NEAR(BoundingRadius(*ball), 0.1f, 1e-4f);
    }
}

TEST(DrawList, TheMainCameraGivesTheView) {
    HeadlessGame game(kScene);
    DrawListBuilder builder;
    const DrawList& list = builder.Build(game.world());
    EXPECT_TRUE(list.hasCamera);
    EXPECT_EQ(list.camera.position, (Vector3{0, 3, -6}));
    EXPECT_FLOAT_EQ(list.camera.fovY, 50);
    EXPECT_NEAR(list.camera.forward.y, -std::sin(15 * kDegToRad), 1e-4);  // pitched 15 degrees down
    EXPECT_NEAR(list.camera.forward.z, std::cos(15 * kDegToRad), 1e-4);
}

TEST(DrawList, WithoutACameraComponentAFollowObjectOrTheDefaultViewIsUsed) {
    HeadlessGame follow(R"({"objects": [
      {"name": "Ball", "components": [{"type": "SphereCollider"}]},
      {"name": "Eye", "position": [1, 2, -3], "components": [{"type": "PlayerFollow", "PlayerTransform": "Ball"}]}
    ]})");
    DrawListBuilder builder;
    const DrawList& list = builder.Build(follow.world());
    EXPECT_TRUE(list.hasCamera);
    EXPECT_EQ(list.camera.position, (Vector3{1, 2, -3}));
    EXPECT_FLOAT_EQ(list.camera.fovY, 60);
    EXPECT_LT(list.camera.forward.y, 0);  // unrotated: along +z, looking down

    HeadlessGame none(
        R"({"objects": [{"name": "Ball", "components": [{"type": "SphereCollider"}]}]})");
    DrawListBuilder other;
    EXPECT_FALSE(other.Build(none.world()).hasCamera);
}

// A moving body's part (a ragdoll's) is hidden where it would blot out the view: at the near
// plane, or wholly within the nearer half of the way to the ball (9 m off here). A part as near
// that is not a moving body, and the ball itself, stay.
TEST(DrawList, BodyPartsInFrontOfTheCameraAreNotDrawn) {
    HeadlessGame game(R"({"objects": [
      {"name": "Ball", "position": [0, 3, 3],
       "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "SphereCollider", "radius": 0.25},
                      {"type": "Renderer", "kind": "Ball"}]},
      {"name": "Keeper", "children": [
        {"name": "OnTheLens", "position": [0, 3, -5.95],
         "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.4, 0.4, 0.2]}]},
        {"name": "HalfWay", "position": [0.3, 3, -3],
         "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.4, 0.4, 0.2]}]},
        {"name": "NearTheBall", "position": [1, 3, 1],
         "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [0.4, 0.4, 0.2]}]}]},
      {"name": "Sign", "position": [-0.5, 3, -3], "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.2]}]},
      {"name": "MainCamera", "tag": "MainCamera", "position": [0, 3, -6],
       "components": [{"type": "Camera", "nearPlane": 0.3}]}
    ]})");
    DrawListBuilder builder;
    const DrawList& list = builder.Build(game.world());
    struct Case {
        const char* what;
        Vector3 centre;
        bool drawn;
    };
    const Case cases[] = {
        {"the ball", {0, 3, 3}, true},
        {"a part on the lens", {0, 3, -5.95f}, false},
        {"a part a third of the way", {0.3f, 3, -3}, false},
        {"a part near the ball", {1, 3, 1}, true},
        {"a still object as near", {-0.5f, 3, -3}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(ItemAt(list, c.centre) != nullptr, c.drawn) << c.what;
}

TEST(DrawList, AGroundPlaneIsTheLawnOnlyWhenItIsAPitch) {
    HeadlessGame game(R"({"objects": [
      {"name": "Pitch", "position": [0, 0.2, 0], "components": [{"type": "PlaneCollider"}]}]})");
    DrawListBuilder builder;
    const DrawList& list = builder.Build(game.world());
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].shape, Shape::Plane);
    EXPECT_EQ(list.items[0].material, Material::Plain);
    EXPECT_FLOAT_EQ(list.groundHeight, 0.2f);
    EXPECT_GT(list.goalLineZ, 1e5f) << "no goal post, no goal line";
}

TEST(DrawList, ARendererSwitchedOffLaterHidesItsObjects) {
    HeadlessGame game(kScene);
    DrawListBuilder builder;
    std::size_t before = builder.Build(game.world()).items.size();
    game.Get<Renderer>("Goalie").SetEnabled(false);
    const DrawList& list = builder.Build(game.world());
    EXPECT_EQ(list.items.size(), before - 1);
    EXPECT_EQ(ItemAt(list, {0, 1, 19}), nullptr);
}

// A scene's kind is one of the Renderer's names; anything else stops the load where it stands,
// in a prefab as in a scene.
TEST(DrawList, AnUnknownKindIsASceneErrorNamingFileObjectAndField) {
    GameSetup s;
    s.files["prefabs/post.json"] =
        R"({"name": "Post", "components": [{"type": "Renderer", "kind": "Lamppost"}]})";
    struct Case {
        const char* scene;
        const char* message;
    } cases[] = {
        {R"({"objects": [{"name": "Cam", "components": [{"type": "Renderer", "kind": "NetCam"}]}]})",
         "bad.json: object 'Cam': component 'Renderer': field 'kind': 'NetCam' is not one of "
         "Solid, Pitch, Ball, Net, GoalPost, Crossbar, Footballer"},
        {R"({"objects": [{"prefab": "post"}]})",
         "bad.json (prefab post): object 'Post': component 'Renderer': field 'kind': 'Lamppost' is "
         "not one of "
         "Solid, Pitch, Ball, Net, GoalPost, Crossbar, Footballer"},
    };
    for (const Case& c : cases) {
        s.scenes = {{"bad.json", c.scene}};
        try {
            HeadlessGame game(s);
            ADD_FAILURE() << "accepted " << c.scene;
        } catch (const SceneError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Every object a shipped level draws says what it is: no collider falls back to the plain grey
// of an object no Renderer applies to, and no footballer to the shapes of a broken rig.
TEST(DrawList, EveryDrawnObjectOfTheShippedLevelsHasARenderer) {
    for (const auto& [file, setup] : ShippedLevels()) {
        HeadlessGame game(setup);
        int footballers = 0;
        for (GameObject* o : game.world().objects()) {
            if (auto* r = o->GetComponent<Renderer>(); r && r->kind == Renderer::Kind::Footballer)
                ++footballers;
            auto* collider = o->GetComponent<Collider>();
            if (!collider || collider->isTrigger) continue;
            bool dressed = false;
            for (const GameObject* p = o; p && !dressed; p = p->parent())
                dressed = p->GetComponent<Renderer>() != nullptr;
            EXPECT_TRUE(dressed) << file << ": " << o->name();
        }
        DrawListBuilder builder;
        EXPECT_EQ(builder.Build(game.world()).figures.size(), std::size_t(footballers))
            << file << ": every footballer has a whole rig";
    }
}

}  // namespace
}  // namespace fg::test
