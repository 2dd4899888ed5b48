// The shipped levels' navigation meshes: the pitch's surface covers the field, and the goal
// frame and level 3's wall stand out of it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/session.h"
#include "tests/nav/nav_fixture.h"

namespace fg::test {
namespace {

struct LevelCase {
    const char* name;
    int buildIndex;
    bool wall;  // level 3's wall at (0, 0.9, 10), 4 x 1.8 x 0.5 m
};

class ShippedLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(ShippedLevel, HasAMeshAroundTheGoalFrame) {
    SessionOptions options;
    options.scenesDir = DefaultScenesDir();
    Session session(options);
    session.Launch(GetParam().buildIndex);
    NavSystem& nav = session.engine().nav();
    ASSERT_TRUE(nav.hasMesh());
    // Open ground is walkable where it is.
    for (Vector3 p : {Vector3{0, 0, 9}, Vector3{-10, 0, 0}, Vector3{10, 0, 15}})
        EXPECT_LT(FlatDistance(nav.NearestPoint(p), p), 0.01f) << p.x << ", " << p.z;
    // The posts (0.15 m) and the back net stand out by about an agent's radius.
    for (Vector3 post : {Vector3{-3.75f, 0, 20}, Vector3{3.75f, 0, 20}})
        EXPECT_GT(FlatDistance(nav.NearestPoint(post), post), 0.35f);
    EXPECT_GT(std::abs(nav.NearestPoint({0, 0, 22.2f}).z - 22.2f), 0.35f);
    if (GetParam().wall) {
        Vector3 p = nav.NearestPoint({0.5f, 0, 10});
        EXPECT_FALSE(std::abs(p.x) < 2 && std::abs(p.z - 10) < 0.25f) << p.x << ", " << p.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Nav, ShippedLevel,
                         testing::Values(LevelCase{"Level1", 1, false}, LevelCase{"Level2", 2, false},
                                         LevelCase{"Level3", 3, true}),
                         CaseName<LevelCase>);

}  // namespace
}  // namespace fg::test
