// The goal's net closed into a box: a roof and two sides from its back to the goal line.
#include "engine/render/goal_net.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fg::test {
namespace {

DrawItem Net(Vector3 at, Vector3 size) {
    DrawItem item;
    item.shape = Shape::Box;
    item.material = Material::Net;
    item.model = Mat4::Translation(at) * Mat4::Scale(size);
    return item;
}

Vector3 SizeOf(const DrawItem& item) {
    auto axis = [&](int c) {
        return Vector3{item.model.at(0, c), item.model.at(1, c), item.model.at(2, c)}.Length();
    };
    return {axis(0), axis(1), axis(2)};
}

bool Near(Vector3 a, Vector3 b) {
    return Vector3::Distance(a, b) < 1e-4f;
}

TEST(GoalNet, ABackNetBehindTheLineGetsARoofAndTwoSidesReachingTheLine) {
    struct Case {
        const char* what;
        float backZ;  // the goal line is at 20
        float midZ;
    };
    for (const Case& c : {Case{"behind the line", 22.2f, 21.1f},
                          Case{"a goal facing the other way", 17.8f, 18.9f}}) {
        SCOPED_TRACE(c.what);
        DrawList list;
        list.goalLineZ = 20;
        list.items = {Net({0, 1.25f, c.backZ}, {7.5f, 2.5f, 0.1f})};
        CloseNets(list);
        ASSERT_EQ(list.items.size(), 4u);
        const DrawItem &roof = list.items[1], &left = list.items[2], &right = list.items[3];
        for (const DrawItem* i : {&roof, &left, &right}) EXPECT_EQ(i->material, Material::Net);
        EXPECT_TRUE(Near(Centre(roof), {0, 2.5f, c.midZ}));
        EXPECT_TRUE(Near(SizeOf(roof), {7.5f, 0.1f, 2.2f}));
        EXPECT_TRUE(Near(Centre(left), {-3.75f, 1.25f, c.midZ}));
        EXPECT_TRUE(Near(Centre(right), {3.75f, 1.25f, c.midZ}));
        EXPECT_TRUE(Near(SizeOf(left), {0.1f, 2.5f, 2.2f}));
    }
}

TEST(GoalNet, NothingIsAddedWithoutAGoalLineOrForANetAcrossIt) {
    DrawList noGoal;
    noGoal.items = {Net({0, 1.25f, 22.2f}, {7.5f, 2.5f, 0.1f})};
    CloseNets(noGoal);
    EXPECT_EQ(noGoal.items.size(), 1u);

    DrawList across;
    across.goalLineZ = 20;
    across.items = {Net({0, 1.25f, 20.02f}, {7.5f, 2.5f, 0.1f})};
    CloseNets(across);
    EXPECT_EQ(across.items.size(), 1u);

    DrawList plain;
    plain.goalLineZ = 20;
    plain.items = {Net({0, 1.25f, 22.2f}, {7.5f, 2.5f, 0.1f})};
    plain.items[0].material = Material::Plain;  // a wall behind the goal, not a net
    CloseNets(plain);
    EXPECT_EQ(plain.items.size(), 1u);
}

}  // namespace
}  // namespace fg::test
