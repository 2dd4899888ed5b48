// The shipped levels' navigation meshes: the pitch's surface covers the field, and the goal
// frame and the levels' walls stand out of it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/session.h"
#include "tests/engine/nav/nav_fixture.h"

namespace fg::test {
namespace {

struct LevelCase {
    const char* name;
    int buildIndex;
    float wallZ = 0;  // a wall centred at (0, y, wallZ), 0.5 m deep; 0: none
    float wallHalfWidth = 0;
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
    if (float z = GetParam().wallZ; z != 0) {
        Vector3 p = nav.NearestPoint({0.5f, 0, z});
        EXPECT_FALSE(std::abs(p.x) < GetParam().wallHalfWidth && std::abs(p.z - z) < 0.25f)
            << p.x << ", " << p.z;
    }
}

INSTANTIATE_TEST_SUITE_P(Nav, ShippedLevel,
                         testing::Values(LevelCase{"Level1", 1}, LevelCase{"Level2", 2},
                                         LevelCase{"Level3", 3}, LevelCase{"Level4", 4},
                                         LevelCase{"Level5", 5, 6, 2}, LevelCase{"Level6", 6},
                                         LevelCase{"Level7", 7}, LevelCase{"Level8", 8, 3, 1.5f}),
                         CaseName<LevelCase>);

}  // namespace
}  // namespace fg::test
