// The sun's view of a frame: what casts, that every caster and its shadow land on the map, that
// the map's texels keep their place while casters move, and what is left out.
#include "engine/render/shadow_map.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fg::test {
namespace {

const Vector3 kSun = Vector3{-0.45f, -0.8f, 0.4f}.Normalized();
constexpr int kMapSize = 1024;

DrawItem Box(Vector3 at, Vector3 size, Material material = Material::Plain) {
    DrawItem item;
    item.shape = Shape::Box;
    item.material = material;
    item.model = Mat4::Translation(at) * Mat4::Scale(size);
    return item;
}

// Level 1 seen from behind the ball: the pitch, the goal frame and its net, the ball, a player.
DrawList Level() {
    DrawList list;
    list.camera.position = {0, 3, -6};
    DrawItem pitch = Box({0, 0, 0}, {400, 1, 400}, Material::Pitch);
    pitch.shape = Shape::Plane;
    list.items = {pitch,
                  Box({-3.75f, 1.25f, 20}, {0.15f, 2.5f, 0.15f}),
                  Box({3.75f, 1.25f, 20}, {0.15f, 2.5f, 0.15f}),
                  Box({0, 2.5f, 20}, {7.65f, 0.15f, 0.15f}),
                  Box({0, 1.25f, 22.2f}, {7.5f, 2.5f, 0.1f}, Material::Net),
                  Box({-0.6f, 1, -1.6f}, {0.5f, 2, 0.3f}),
                  Box({0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, Material::Ball)};
    return list;
}

TEST(ShadowMap, ThePitchAndTheNetReceiveButDoNotCast) {
    struct Case {
        Material material;
        bool casts;
    };
    for (Case c : {Case{Material::Plain, true}, Case{Material::Ball, true},
                   Case{Material::Pitch, false}, Case{Material::Net, false}}) {
        SCOPED_TRACE(int(c.material));
        EXPECT_EQ(CastsShadow(Box({0, 0, 0}, {1, 1, 1}, c.material)), c.casts);
    }
}

// A point inside the map's box: on the square and within its depth range.
bool OnTheMap(const ShadowFrustum& sun, Vector3 p) {
    Vector3 t = sun.texture.Project(p);
    return t.x > 0 && t.x < 1 && t.y > 0 && t.y < 1 && t.z > 0 && t.z < 1;
}

TEST(ShadowMap, EveryCasterAndWhereItsShadowFallsAreOnTheMap) {
    DrawList list = Level();
    ShadowFrustum sun = FitShadowFrustum(list, kSun, kMapSize);
    ASSERT_FALSE(sun.empty);
    for (const DrawItem& item : list.items) {
        if (!CastsShadow(item)) continue;
        Vector3 c = Centre(item);
        // The caster's highest point and the spot on the ground its shadow reaches from there.
        Vector3 top = c + Vector3{0, BoundingRadius(item), 0};
        Vector3 ground = top + kSun * (top.y / -kSun.y);
        EXPECT_TRUE(OnTheMap(sun, top)) << c.x << "," << c.y << "," << c.z;
        EXPECT_TRUE(OnTheMap(sun, ground)) << c.x << "," << c.y << "," << c.z;
    }
}

// The ball flies a little: the map's grid may slide only by whole texels, or still shadows would
// crawl along their edges.
TEST(ShadowMap, TexelsKeepTheirPlaceWhileACasterMoves) {
    DrawList list = Level();
    ShadowFrustum before = FitShadowFrustum(list, kSun, kMapSize);
    list.items.back().model.at(0, 3) += 0.37f;
    list.items.back().model.at(2, 3) += 1.13f;
    ShadowFrustum after = FitShadowFrustum(list, kSun, kMapSize);
    ASSERT_FLOAT_EQ(before.texelMetres, after.texelMetres) << "the same radius step";
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{3.75f, 0, 20}, Vector3{-8, 1, 12}}) {
        Vector3 a = before.texture.Project(p), b = after.texture.Project(p);
        for (float shift : {(a.x - b.x) * kMapSize, (a.y - b.y) * kMapSize})
            EXPECT_NEAR(shift, std::round(shift), 0.02f);
    }
}

TEST(ShadowMap, TheMapCoversOnlyWhatIsNearTheCameraInRadiusSteps) {
    DrawList list = Level();
    float texel = FitShadowFrustum(list, kSun, kMapSize).texelMetres;
    float radius = texel * kMapSize / 2;
    EXPECT_FLOAT_EQ(std::fmod(radius, kShadowRadiusStep), 0) << radius;
    EXPECT_LE(radius, kShadowMaxRadius);

    DrawList far = Level();
    far.items.push_back(Box({0, 10, 90}, {60, 20, 10}));  // a stand beyond the reach
    EXPECT_FLOAT_EQ(FitShadowFrustum(far, kSun, kMapSize).texelMetres, texel);

    DrawList wide = Level();
    wide.items.push_back(Box({-50, 1, 10}, {1, 2, 1}));
    wide.items.push_back(Box({50, 1, 10}, {1, 2, 1}));
    EXPECT_FLOAT_EQ(FitShadowFrustum(wide, kSun, kMapSize).texelMetres,
                    2 * kShadowMaxRadius / kMapSize)
        << "at most the largest radius";
}

TEST(ShadowMap, WithNothingToCastThereIsNoPass) {
    DrawList list = Level();
    list.items.resize(1);  // the pitch alone
    EXPECT_TRUE(FitShadowFrustum(list, kSun, kMapSize).empty);
    EXPECT_TRUE(FitShadowFrustum(DrawList{}, kSun, kMapSize).empty);
}

}  // namespace
}  // namespace fg::test
