// The plain-geometry side of the mesh build: obstacle boxes as Recast triangles, and builds
// that cannot give a mesh.
#include "engine/nav/nav_mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/engine/nav/nav_fixture.h"

namespace fg::test {
namespace {

// A 2 x 4 x 6 box turned 30 degrees about y, centred at (1, 2, 3).
NavBox TurnedBox(Vector3 center) {
    Quaternion turn = Quaternion::AngleAxis(30, {0, 1, 0});
    NavBox box;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5, binary
        // 101, is (1, -2, 3) before the turn. AppendBoxTriangles gets the corners by index alone,
        // so another order would change its faces.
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
    // Six faces of two triangles with three indices each.
    ASSERT_EQ(tris.size(), 36u);
    auto at = [&](int i) { return Vector3{v[3 * i], v[3 * i + 1], v[3 * i + 2]}; };
    float area = 0;
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        Vector3 a = at(tris[t]), b = at(tris[t + 1]), c = at(tris[t + 2]);
        Vector3 normal = Vector3::Cross(b - a, c - a);  // Recast's normal
        // The centre lies inside a convex box, so the direction from it to a triangle's middle
        // points outwards. A positive dot product means the winding does too; a swapped pair of
        // indices would turn the sign.
        EXPECT_GT(Vector3::Dot(normal, (a + b + c) / 3 - center), 0) << "triangle " << t / 3;
        // The cross product's length is twice the triangle's area.
        area += normal.Length() / 2;
    }
    // The turn does not change areas, so the sum is that of a plain 2 x 4 x 6 box: 2 * (8 + 24 +
    // 12) = 88.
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
    // Cleared so that text left by the first build cannot satisfy the search below.
    error.clear();
    EXPECT_EQ(BuildNavMesh(flat, {}, error), nullptr);
    EXPECT_NE(error.find("cellSize"), std::string::npos) << error;
}

// Settings at the edge of, and just past, what a build can take. Past it, Recast would allocate
// without bound, write outside a grid with no cell, or erode and clear heights through 8-bit
// wrap-around; the build must refuse each with the field named, never reach Recast.
struct SettingsCase {
    const char* name;
    NavBuildSettings settings;
    const char* field;  // the field at fault; null: the build goes ahead
};

// Gives the default settings with one change applied. It takes a plain function pointer, so the
// lambdas passed to it cannot capture anything.
NavBuildSettings With(void (*change)(NavBuildSettings&)) {
    NavBuildSettings s;
    change(s);
    return s;
}

// NaN makes every ordered comparison false, so a check that only asks whether a value is too small
// or too large would let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class BuildSettings : public testing::TestWithParam<SettingsCase> {};

TEST_P(BuildSettings, OutsideTheLimitsAreRefusedNamingTheField) {
    const SettingsCase& c = GetParam();
    auto fault = FindNavSettingsFault(c.settings);
    if (!c.field) {
        // Accepted settings are only checked here, not built: passing the check does not promise a
        // mesh, as the one-cell build further down shows.
        EXPECT_FALSE(fault) << fault->Text();
        return;
    }
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->field, c.field) << fault->Text();
    std::string error;
    EXPECT_EQ(BuildNavMesh(c.settings, {}, error), nullptr);
    // The build must report the very text of the check, so the two cannot drift apart.
    EXPECT_EQ(error, fault->Text());
}

// The limits are counted in cells of 0.2 m. A radius of 25.3 m rounds up to 127 cells and 25.5 m
// to 128; doubled, 254 still fits in eight bits while 256 does not.
INSTANTIATE_TEST_SUITE_P(
    Nav, BuildSettings,
    testing::Values(
        SettingsCase{"Defaults", NavBuildSettings{}, nullptr},
        SettingsCase{"LargestGrid", With([](NavBuildSettings& s) {
                         // 409.6 / 0.2 = 2048 cells a side, the most that is allowed.
                         s.size = {409.6f, 409.6f};
                     }),
                     nullptr},
        SettingsCase{"OneCell", With([](NavBuildSettings& s) {
                         s.size = {0.2f, 0.2f};
                     }),
                     nullptr},
        SettingsCase{"WidestRadius", With([](NavBuildSettings& s) { s.agentRadius = 25.3f; }),
                     nullptr},
        SettingsCase{"FarButFine", With([](NavBuildSettings& s) {
                         // Near 90000 neighbouring floats are about 0.008 m apart, still much
                         // finer than a cell.
                         s.center = {-9e4f, 50, 9e4f};
                     }),
                     nullptr},
        SettingsCase{"HugeSize", With([](NavBuildSettings& s) {
                         s.size = {1e30f, 40};
                     }),
                     "size"},
        SettingsCase{"TinySize", With([](NavBuildSettings& s) {
                         s.size = {40, 1e-30f};
                     }),
                     "size"},
        SettingsCase{"GridTooWide", With([](NavBuildSettings& s) {
                         // 410 / 0.2 = 2050 cells, just past 2048.
                         s.size = {410, 40};
                     }),
                     "size"},
        SettingsCase{"LessThanACell", With([](NavBuildSettings& s) {
                         // A quarter of a cell, which would leave a grid with no cell on that
                         // side.
                         s.size = {0.05f, 40};
                     }),
                     "size"},
        SettingsCase{"NaNSize", With([](NavBuildSettings& s) {
                         s.size = {kNaN, 40};
                     }),
                     "size"},
        SettingsCase{"InfiniteSize", With([](NavBuildSettings& s) {
                         s.size = {40, kInf};
                     }),
                     "size"},
        SettingsCase{"TinyCell", With([](NavBuildSettings& s) {
                         s.cellSize = 1e-30f;
                         // Sized to make 100 cells a side, so the grid's extent is within limits
                         // and the fault must be found in cellSize itself.
                         s.size = {1e-28f, 1e-28f};
                     }),
                     "cellSize"},
        SettingsCase{"HugeCell", With([](NavBuildSettings& s) { s.cellSize = 1e30f; }), "cellSize"},
        SettingsCase{"RadiusPastEightBits",
                     With([](NavBuildSettings& s) { s.agentRadius = 25.5f; }), "agentRadius"},
        SettingsCase{"NegativeRadius", With([](NavBuildSettings& s) { s.agentRadius = -0.1f; }),
                     "agentRadius"},
        SettingsCase{"NaNRadius", With([](NavBuildSettings& s) { s.agentRadius = kNaN; }),
                     "agentRadius"},
        SettingsCase{"TooShort", With([](NavBuildSettings& s) { s.agentHeight = 0.1f; }),
                     "agentHeight"},
        SettingsCase{"TooTall", With([](NavBuildSettings& s) { s.agentHeight = 26; }),
                     "agentHeight"},
        SettingsCase{"FarCentre", With([](NavBuildSettings& s) {
                         // Floats of this magnitude are so far apart that adding half the size
                         // changes nothing, and both edges of the area would coincide.
                         s.center = {1e30f, 0, 0};
                     }),
                     ""},
        SettingsCase{"NaNCentre", With([](NavBuildSettings& s) {
                         s.center = {0, kNaN, 0};
                     }),
                     ""}),
    CaseName<SettingsCase>);

TEST(NavMeshBuild, AtTheLimitsBuildsOrSaysWhy) {
    std::string error;
    NavBuildSettings oneCell;
    oneCell.size = {0.2f, 0.2f};
    // With no radius nothing is cut from the edges, so the missing ground comes from the single
    // cell and not from the margin. These settings pass the check, so the message must come from
    // the build itself.
    oneCell.agentRadius = 0;
    EXPECT_EQ(BuildNavMesh(oneCell, {}, error), nullptr);
    EXPECT_NE(error.find("no walkable ground"), std::string::npos) << error;
    NavBuildSettings far;
    far.center = {-9e4f, 50, 9e4f};
    error.clear();
    EXPECT_NE(BuildNavMesh(far, {}, error), nullptr) << error;
    // Fixes the whole message: 1e30 / 0.2 gives 5e+30 cells and 40 / 0.2 gives 200. Both sides are
    // printed although only the first is at fault.
    EXPECT_EQ(
        FindNavSettingsFault(With([](NavBuildSettings& s) {
            s.size = {1e30f, 40};
        }))->Text(),
        "field 'size': [1e+30, 40] is a grid of [5e+30, 200] cells of cellSize 0.2 m; each side "
        "must be 1 to 2048 cells");
}

}  // namespace
}  // namespace fg::test
