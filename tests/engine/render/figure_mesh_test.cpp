// The footballer's generated body: repeatable from its seed, bound to real bones, standing on
// the ground inside his rig, the number only on his back.
#include "engine/render/figure_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <tuple>

namespace fg::test {
namespace {

Vector3 At(const FigureVertex& v) {
    return {v.position[0], v.position[1], v.position[2]};
}

// Compares raw bytes, not values within a tolerance, so both builds must agree to the last bit and
// in the order of vertices and indices. The size check comes first because the loop indexes b by
// a's length.
bool SameMesh(const FigureMesh& a, const FigureMesh& b) {
    if (a.indices != b.indices || a.vertices.size() != b.vertices.size()) return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        if (std::memcmp(&a.vertices[i], &b.vertices[i], sizeof(FigureVertex)) != 0) return false;
    return true;
}

TEST(FigureMesh, TheSameRigBuildAndSeedGiveTheSameMeshAndAnotherSeedAnotherHead) {
    FigureRig rig = FigureRig::Standard();
    FigureMesh mesh = BuildFigureMesh(rig, 1, 7, false);
    EXPECT_TRUE(SameMesh(mesh, BuildFigureMesh(rig, 1, 7, false)));
    // Only the seed differs from the first build, so any difference comes from it.
    EXPECT_FALSE(SameMesh(mesh, BuildFigureMesh(rig, 1, 8, false)));
}

TEST(FigureMesh, EveryVertexFollowsRealBonesAndEveryTriangleRealVertices) {
    FigureMesh mesh = BuildFigureMesh(FigureRig::Standard(), 1.25f, 3, true);
    std::set<int> regions;
    for (const FigureVertex& v : mesh.vertices) {
        // Bone indices are stored as floats, so each must be a whole number for the int casts
        // elsewhere to name the same bone.
        for (float b : v.bones) {
            EXPECT_EQ(b, std::floor(b));
            EXPECT_GE(b, 0);
            EXPECT_LT(b, kRigBoneCount);
        }
        EXPECT_GE(v.weight, 0);
        EXPECT_LE(v.weight, 1);
        regions.insert(int(v.region));
        float n = std::hypot(v.normal[0], v.normal[1], v.normal[2]);
        EXPECT_NEAR(n, 1, 1e-4);
    }
    // The set keeps distinct values, so its size reaches the count only if each region has at
    // least one vertex.
    EXPECT_EQ(regions.size(), std::size_t(kFigureRegionCount)) << "every part of the kit shows";
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (unsigned i : mesh.indices) ASSERT_LT(i, mesh.vertices.size());
}

// The body stands on the ground and fills his rig: a body floating above the pitch or sunk
// into it, or a head poking out above the rig's, would show at once.
TEST(FigureMesh, StandsOnTheGroundWithinTheRigsHeightAndWidensWithBuild) {
    FigureRig rig = FigureRig::Standard();
    // Returns the lowest and highest y and the half-width of the chest.
    auto bounds = [&](float build) {
        FigureMesh mesh = BuildFigureMesh(rig, build, 1, false);
        float low = 1e9f, high = -1e9f, chest = 0;
        for (const FigureVertex& v : mesh.vertices) {
            Vector3 p = At(v);
            low = std::min(low, p.y), high = std::max(high, p.y);
            // Both bones must be the torso, so a vertex blended towards an arm at the same height
            // cannot count as chest width. If none qualifies, chest stays 0 and the strict
            // comparison at the end fails instead of passing on nothing.
            if (p.y > 1.3f && p.y < 1.45f && int(v.bones[0]) == kTorso && int(v.bones[1]) == kTorso)
                chest = std::max(chest, std::abs(p.x));
        }
        return std::tuple{low, high, chest};
    };
    auto [low, high, chest] = bounds(1);
    EXPECT_NEAR(low, 0, 0.03f) << "boots on the ground";
    EXPECT_NEAR(high, rig.Height(), 0.03f) << "hair at the top of the rig";
    auto [lowHeavy, highHeavy, chestHeavy] = bounds(1.25f);
    EXPECT_GT(chestHeavy, chest * 1.15f);
}

TEST(FigureMesh, TheNumberIsPrintedOnTheBackOnly) {
    FigureMesh mesh = BuildFigureMesh(FigureRig::Standard(), 1, 1, false);
    int onBack = 0;
    for (const FigureVertex& v : mesh.vertices) {
        // Print coordinates from 0 to 1 on both axes lie inside the number's box; the other
        // vertices are skipped.
        bool inBox = v.print[0] >= 0 && v.print[0] <= 1 && v.print[1] >= 0 && v.print[1] <= 1;
        if (!inBox) continue;
        ++onBack;
        EXPECT_LT(v.position[2], 0) << "the back is -z: he faces +z";
        EXPECT_EQ(FigureRegion(int(v.region)), FigureRegion::Shirt);
    }
    // Without this count, a mesh with no printed vertices would pass, as the loop would check
    // nothing.
    EXPECT_GT(onBack, 4);
}

}  // namespace
}  // namespace fg::test
