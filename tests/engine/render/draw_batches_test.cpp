// How the window submits a draw list: batches by pass and mesh in drawing order, nearest first,
// the tessellation by size on screen, and what each instance carries.
#include "engine/render/draw_batches.h"

#include <gtest/gtest.h>

namespace fg::test {
namespace {

// The camera at the origin looking along +z with a 60 degree field of view: on a 960 pixel high
// view, a metre at a metre's depth is 831 pixels.
constexpr float kViewHeight = 960;

DrawItem Item(Shape shape, Material material, Vector3 at, float size,
              Color color = kUndressedColor) {
    DrawItem item;
    item.shape = shape;
    item.material = material;
    item.model = Mat4::Translation(at) * Mat4::Scale({size, size, size});
    item.color = color;
    return item;
}

DrawList ListAlongZ() {
    DrawList list;
    list.camera.position = {0, 0, 0};
    list.camera.forward = {0, 0, 1};
    list.camera.fovY = 60;
    return list;
}

TEST(DrawBatches, OneBatchPerPassAndMeshInDrawingOrder) {
    DrawList list = ListAlongZ();
    list.items = {
        Item(Shape::Plane, Material::Pitch, {0, -1, 0}, 400),
        Item(Shape::Box, Material::Net, {0, 1, 20}, 2),
        Item(Shape::Sphere, Material::Ball, {0, 0, 3}, 0.25f),
        Item(Shape::Box, Material::Plain, {1, 0, 10}, 1),
        Item(Shape::Sphere, Material::Plain, {0, 1, 10}, 0.1f),
        Item(Shape::Box, Material::Plain, {-1, 0, 12}, 1),
        Item(Shape::Sphere, Material::Plain, {1, 1, 10}, 0.1f),
    };
    BatchBuilder builder;
    const DrawBatches& out = builder.Build(list, kViewHeight);

    struct Expect {
        Pass pass;
        MeshId mesh;
        int count;
    };
    const Expect expected[] = {
        {Pass::Plain, MeshId::Box, 2},       {Pass::Plain, MeshId::SphereCoarse, 2},
        {Pass::Ball, MeshId::SphereFine, 1}, {Pass::Net, MeshId::Box, 1},
        {Pass::Pitch, MeshId::Square, 1},
    };
    ASSERT_EQ(out.batches.size(), std::size(expected));
    int first = 0;
    for (std::size_t i = 0; i < out.batches.size(); ++i) {
        const Batch& b = out.batches[i];
        EXPECT_EQ(b.pass, expected[i].pass) << i;
        EXPECT_EQ(b.mesh, expected[i].mesh) << i;
        EXPECT_EQ(b.count, expected[i].count) << i;
        EXPECT_EQ(b.first, first) << i;
        first += b.count;
    }
    EXPECT_EQ(out.instances.size(), 7u);
}

TEST(DrawBatches, TheNearestComeFirstWithinABatch) {
    DrawList list = ListAlongZ();
    list.items = {Item(Shape::Box, Material::Plain, {0, 0, 30}, 1),
                  Item(Shape::Box, Material::Plain, {0, 0, 5}, 1),
                  Item(Shape::Box, Material::Plain, {0, 0, 12}, 1)};
    BatchBuilder builder;
    const DrawBatches& out = builder.Build(list, kViewHeight);
    ASSERT_EQ(out.instances.size(), 3u);
    EXPECT_FLOAT_EQ(out.instances[0].model[14], 5);  // the translation's z
    EXPECT_FLOAT_EQ(out.instances[1].model[14], 12);
    EXPECT_FLOAT_EQ(out.instances[2].model[14], 30);
}

TEST(DrawBatches, SpheresAndCylindersTakeTheirTessellationBySizeOnScreen) {
    EXPECT_EQ(MeshFor(Shape::Sphere, kMediumPixels - 0.1f), MeshId::SphereCoarse);
    EXPECT_EQ(MeshFor(Shape::Sphere, kMediumPixels), MeshId::SphereMedium);
    EXPECT_EQ(MeshFor(Shape::Sphere, kFinePixels), MeshId::SphereFine);
    EXPECT_EQ(MeshFor(Shape::Cylinder, 1), MeshId::CylinderCoarse);
    EXPECT_EQ(MeshFor(Shape::Cylinder, kFinePixels - 0.1f), MeshId::CylinderMedium);
    EXPECT_EQ(MeshFor(Shape::Cylinder, 1000), MeshId::CylinderFine);
    EXPECT_EQ(MeshFor(Shape::Box, 1), MeshId::Box);
    EXPECT_EQ(MeshFor(Shape::Plane, 1), MeshId::Square);

    DrawList list = ListAlongZ();
    auto meshOf = [&list](DrawItem item) {
        list.items = {item};
        return BatchBuilder().Build(list, kViewHeight).batches.at(0).mesh;
    };
    // A 0.1 m head 50 m away is under 2 pixels, 5 m away 17; a 0.5 m sphere at 5 m is 83.
    EXPECT_EQ(meshOf(Item(Shape::Sphere, Material::Plain, {0, 0, 50}, 0.1f)), MeshId::SphereCoarse);
    EXPECT_EQ(meshOf(Item(Shape::Sphere, Material::Plain, {0, 0, 5}, 0.1f)), MeshId::SphereMedium);
    EXPECT_EQ(meshOf(Item(Shape::Sphere, Material::Ball, {0, 0, 5}, 0.5f)), MeshId::SphereFine);
    // Round the camera's eye or behind it: the finest.
    EXPECT_EQ(meshOf(Item(Shape::Sphere, Material::Plain, {0, 0, 0.05f}, 0.1f)),
              MeshId::SphereFine);
    // A cylinder's size is its radius, not its length.
    DrawItem limb = Item(Shape::Cylinder, Material::Plain, {0, 0, 20}, 1);
    limb.model = Mat4::Translation({0, 0, 20}) * Mat4::Scale({0.1f, 3, 0.1f});
    EXPECT_EQ(meshOf(limb), MeshId::CylinderCoarse);
}

TEST(DrawBatches, InstancesCarryTheModelItsNormalMatrixAndTheColour) {
    DrawList list = ListAlongZ();
    constexpr Color kYellow{0.95f, 0.8f, 0.1f, 1};
    DrawItem item = Item(Shape::Box, Material::Plain, {1, 2, 3}, 1, kYellow);
    item.model = Mat4::Translation({1, 2, 3}) *
                 Mat4::Rotation(Quaternion::AngleAxis(30, {0, 1, 0})) * Mat4::Scale({2, 0.5f, 1});
    list.items = {item};
    BatchBuilder builder;
    const Instance& in = builder.Build(list, kViewHeight).instances.at(0);
    EXPECT_EQ(in.model, item.model.m);
    EXPECT_EQ(in.color, (std::array<float, 4>{kYellow.r, kYellow.g, kYellow.b, 1}));
    // The normal matrix is the inverse transpose: its columns against the model's are the identity.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float dot = 0;
            for (int k = 0; k < 3; ++k)
                dot += in.normal[std::size_t(3 * i + k)] * item.model.at(k, j);
            EXPECT_NEAR(dot, i == j ? 1 : 0, 1e-5f) << i << "," << j;
        }
}

TEST(DrawBatches, ABuilderReusedForTheNextFrameStartsAfresh) {
    DrawList list = ListAlongZ();
    list.items = {Item(Shape::Box, Material::Plain, {0, 0, 5}, 1)};
    BatchBuilder builder;
    builder.Build(list, kViewHeight);
    list.items.push_back(Item(Shape::Box, Material::Plain, {0, 0, 6}, 1));
    const DrawBatches& out = builder.Build(list, kViewHeight);
    ASSERT_EQ(out.batches.size(), 1u);
    EXPECT_EQ(out.batches[0].count, 2);
    EXPECT_EQ(out.instances.size(), 2u);
}

}  // namespace
}  // namespace fg::test
