// The plain-geometry side of the mesh build: obstacle boxes as Recast triangles, and builds
// that cannot give a mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nav/nav_mesh_builder.h"

namespace fg::test {
namespace {

// A 2 x 4 x 6 box turned 30 degrees about y, centred at (1, 2, 3).
NavBox TurnedBox(Vector3 center) {
    Quaternion turn = Quaternion::AngleAxis(30, {0, 1, 0});
    NavBox box;
    for (int i = 0; i < 8; ++i) {
        Vector3 local{i & 1 ? 1.f : -1.f, i & 2 ? 2.f : -2.f, i & 4 ? 3.f : -3.f};
        box[std::size_t(i)] = center + turn * local;
    }
    return box;
}

TEST(NavBox, TrianglesFaceOutwardsAndCoverTheSurface) {
    Vector3 center{1, 2, 3};
    std::vector<float> v;
    std::vector<int> tris;
    AppendBoxTriangles(TurnedBox(center), v, tris);
    ASSERT_EQ(tris.size(), 36u);
    auto at = [&](int i) { return Vector3{v[3 * i], v[3 * i + 1], v[3 * i + 2]}; };
    float area = 0;
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        Vector3 a = at(tris[t]), b = at(tris[t + 1]), c = at(tris[t + 2]);
        Vector3 normal = Vector3::Cross(b - a, c - a);  // Recast's normal
        EXPECT_GT(Vector3::Dot(normal, (a + b + c) / 3 - center), 0) << "triangle " << t / 3;
        area += normal.Length() / 2;
    }
    EXPECT_NEAR(area, 2 * (2 * 4 + 4 * 6 + 2 * 6), 1e-3f);
}

TEST(NavMeshBuild, BadSettingsAndNoRoomLeftSayWhy) {
    std::string error;
    NavBuildSettings tiny;
    tiny.size = {0.5f, 0.5f};  // all of it within agentRadius of an edge
    EXPECT_EQ(BuildNavMesh(tiny, {}, error), nullptr);
    EXPECT_FALSE(error.empty());
    NavBuildSettings flat;
    flat.cellSize = 0;
    error.clear();
    EXPECT_EQ(BuildNavMesh(flat, {}, error), nullptr);
    EXPECT_NE(error.find("cellSize"), std::string::npos) << error;
}

}  // namespace
}  // namespace fg::test
