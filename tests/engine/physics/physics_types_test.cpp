// The physics components' tables: a scene sets every field, each under its own name, and the
// fields that measure something say in what.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_probe.h"

namespace fg::test {
namespace {

// A scene text is loaded into a headless game and every field it sets is read back from the live
// components, so a field table that is missing an entry or points at the wrong member shows up as
// a wrong value. The parameterized tests need no scene: they ask the types' tables for a field by
// name and compare its unit text.
TEST(PhysicsTables, ASceneSetsEveryFieldOfEveryType) {
    // The five components share one object, and each collider has its own center, so a value that
    // lands in the wrong component cannot pass unnoticed.
    PhysicsGame game({R"({"name": "Body", "components": [
        {"type": "Rigidbody", "mass": 2.5, "drag": 0.3, "angularDrag": 0.7, "isKinematic": true,
         "useGravity": false, "continuous": true},
        {"type": "SphereCollider", "isTrigger": true, "center": [1, 2, 3], "radius": 0.4},
        {"type": "BoxCollider", "isTrigger": true, "center": [4, 5, 6], "size": [0.1, 0.2, 0.3]},
        {"type": "CapsuleCollider", "isTrigger": true, "center": [7, 8, 9], "radius": 0.6,
         "height": 3, "direction": 2},
        {"type": "PlaneCollider", "isTrigger": true, "center": [0, -1, 0]}]})"});
    GameObject& o = game.Get("Body");
    auto& rb = *o.GetComponent<Rigidbody>();
    EXPECT_EQ(rb.mass, 2.5f);
    // Compared without tolerance: the scene's 0.3 has to arrive as exactly the float nearest to
    // it.
    EXPECT_EQ(rb.drag, 0.3f);
    EXPECT_EQ(rb.angularDrag, 0.7f);
    EXPECT_TRUE(rb.isKinematic);
    EXPECT_FALSE(rb.useGravity);
    EXPECT_TRUE(rb.continuous);
    auto& sphere = *o.GetComponent<SphereCollider>();
    EXPECT_TRUE(sphere.isTrigger);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(sphere.center, (Vector3{1, 2, 3}));
    EXPECT_EQ(sphere.radius, 0.4f);
    auto& box = *o.GetComponent<BoxCollider>();
    EXPECT_TRUE(box.isTrigger);
    EXPECT_EQ(box.center, (Vector3{4, 5, 6}));
    EXPECT_EQ(box.size, (Vector3{0.1f, 0.2f, 0.3f}));
    auto& capsule = *o.GetComponent<CapsuleCollider>();
    EXPECT_TRUE(capsule.isTrigger);
    EXPECT_EQ(capsule.center, (Vector3{7, 8, 9}));
    EXPECT_EQ(capsule.radius, 0.6f);
    EXPECT_EQ(capsule.height, 3.0f);
    EXPECT_EQ(capsule.direction, 2);
    auto& plane = *o.GetComponent<PlaneCollider>();
    EXPECT_TRUE(plane.isTrigger);
    EXPECT_EQ(plane.center, (Vector3{0, -1, 0}));
}

// The type is held as a pointer to its accessor, so the table is fetched in the test body and not
// while the cases are being registered.
struct UnitCase {
    const TypeInfo& (*type)();
    const char* field;
    const char* unit;
};

class PhysicsUnits : public ::testing::TestWithParam<UnitCase> {};

TEST_P(PhysicsUnits, AreNamedOnTheField) {
    const TypeInfo& type = GetParam().type();
    const FieldInfo* field = type.FindField(GetParam().field);
    // Has to stop the test here, since the next check dereferences the field.
    ASSERT_NE(field, nullptr) << type.name << "." << GetParam().field;
    EXPECT_EQ(field->unit, GetParam().unit) << type.name << "." << GetParam().field;
}

INSTANTIATE_TEST_SUITE_P(Fields, PhysicsUnits,
                         ::testing::Values(UnitCase{&Rigidbody::Type, "mass", "kg"},
                                           UnitCase{&Rigidbody::Type, "drag", "1/s"},
                                           UnitCase{&Rigidbody::Type, "angularDrag", "1/s"},
                                           UnitCase{&SphereCollider::Type, "center", "m"},
                                           UnitCase{&SphereCollider::Type, "radius", "m"},
                                           UnitCase{&BoxCollider::Type, "center", "m"},
                                           UnitCase{&BoxCollider::Type, "size", "m"},
                                           UnitCase{&CapsuleCollider::Type, "center", "m"},
                                           UnitCase{&CapsuleCollider::Type, "radius", "m"},
                                           UnitCase{&CapsuleCollider::Type, "height", "m"},
                                           UnitCase{&PlaneCollider::Type, "center", "m"}));

}  // namespace
}  // namespace fg::test
