// The goal's net closed into a box: a roof and two sides from its back to the goal line; its
// faces giving where the ball strikes them and settling again.
#include "engine/render/goal_net.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/draw_list.h"

namespace fg::test {
namespace {

// The scale applies before the translation, so `at` is the box's centre in world units and isn't
// itself multiplied by `size`.
DrawItem Net(Vector3 at, Vector3 size) {
    DrawItem item;
    item.shape = Shape::Box;
    item.material = Material::Net;
    item.model = Mat4::Translation(at) * Mat4::Scale(size);
    return item;
}

// The model's first three columns are the box's axes after scaling, so their lengths are its
// width, height and depth. A net sized {7.5, 2.5, 0.1} gives those numbers back.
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
    // midZ lies halfway between the net and the line: (20 + 22.2) / 2 = 21.1 and (20 + 17.8) / 2 =
    // 18.9. The depth is 2.2 either way, so one set of expected sizes serves both.
    for (const Case& c : {Case{"behind the line", 22.2f, 21.1f},
                          Case{"a goal facing the other way", 17.8f, 18.9f}}) {
        SCOPED_TRACE(c.what);
        DrawList list;
        list.goalLineZ = 20;
        list.items = {Net({0, 1.25f, c.backZ}, {7.5f, 2.5f, 0.1f})};
        CloseNets(list);
        // The back net stays at index 0 and the roof, left and right follow in that order. This
        // must be an ASSERT, since the next line indexes up to 3.
        ASSERT_EQ(list.items.size(), 4u);
        const DrawItem &roof = list.items[1], &left = list.items[2], &right = list.items[3];
        for (const DrawItem* i : {&roof, &left, &right}) EXPECT_EQ(i->material, Material::Net);
        // The roof sits at the back net's top edge, 1.25 + 2.5 / 2 = 2.5, and the sides at its
        // ends, 7.5 / 2 = 3.75 from the middle. Each keeps the back net's thickness of 0.1.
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
    // With a thickness of 0.1 this net spans z 19.97 to 20.07, so the line at 20 runs through it
    // and leaves no depth to close.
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

// A ball of radius 0.25 at x, y rolling at `speed` along +z into a back net at z 22.2 (its
// front face at 22.15), bouncing back off it as the goal's collider sends it; the frames'
// net springs watched for `seconds`.
struct Strike {
    // The springs carry their state from frame to frame, so one object lasts the whole run, while
    // the draw list is rebuilt with a single box each frame for Update to replace with tiles.
    NetSprings net;
    std::vector<float> give;       // per frame
    std::vector<float> furthestZ;  // per frame, the furthest back a tile's centre reaches
    std::vector<std::size_t> items;
    Strike(float speed, float x = 0, float y = 1.2f, float seconds = 2) {
        constexpr float kDt = 1.0f / 60;
        Vector3 ball{x, y, 20.5f};
        float v = speed;
        for (float t = 0; t < seconds; t += kDt) {
            DrawList list;
            list.items = {Net({0, 1.25f, 22.2f}, {7.5f, 2.5f, 0.1f})};
            ball.z += v * kDt;
            // The ball turns once its centre passes 21.9. It may still be beyond that a frame
            // later, and std::abs then keeps it heading out: 15 becomes -4.5, then -1.35, where a
            // plain sign flip would send it back in.
            if (ball.z > 22.15f - 0.25f) v = -std::abs(v) * 0.3f;
            net.Update(list, &ball, 0.25f, kDt);
            give.push_back(net.give());
            float far = 0;
            for (const DrawItem& item : list.items) far = std::max(far, Centre(item).z);
            furthestZ.push_back(far);
            items.push_back(list.items.size());
        }
    }
    float Peak() const { return *std::max_element(give.begin(), give.end()); }
};

TEST(GoalNet, AStruckNetBulgesAwayFromTheBallThenSettlesWithinAboutASecond) {
    Strike hit(15);
    EXPECT_GT(hit.Peak(), 0.1f);
    EXPECT_LE(hit.Peak(), NetSprings::kMaxGive);
    auto peak = std::max_element(hit.furthestZ.begin(), hit.furthestZ.end());
    EXPECT_GT(*peak, 22.2f + 0.1f) << "pushed out behind the goal";
    EXPECT_GT(hit.items[std::size_t(peak - hit.furthestZ.begin())], 20u) << "drawn as tiles";
    // The first frame with any give. If there is none, this is the vector's size, and the ASSERT
    // below stops the test before it indexes past the end.
    std::size_t struck =
        std::size_t(std::find_if(hit.give.begin(), hit.give.end(), [](float g) { return g > 0; }) -
                    hit.give.begin());
    std::size_t aSecondOn = struck + 60, later = struck + 90;
    ASSERT_LT(later, hit.give.size());
    EXPECT_LT(hit.give[aSecondOn], 0.1f * hit.Peak()) << "settled within about a second";
    // Exactly zero, not merely small: the springs have to come to a full stop for the net to go
    // back to one box.
    EXPECT_EQ(hit.give[later], 0) << "and at rest";
    EXPECT_EQ(hit.items[later], 1u) << "drawn as the box again";
}

TEST(GoalNet, AFasterBallBulgesItMoreAndOnlyAStrikeInsideItsEdgesMovesIt) {
    // The ball is 2.5 times as fast, and the bulge must grow by more than half.
    EXPECT_GT(Strike(20).Peak(), 1.5f * Strike(8).Peak());
    // The misses clear the net by more than the ball's radius: 4.5 - 0.25 = 4.25 is outside the
    // half-width of 3.75, and 3 - 0.25 = 2.75 is over the top at 2.5.
    struct Case {
        const char* what;
        float speed, x, y;
    } still[] = {
        {"a ball rolling up slowly", 0.3f, 0, 1.2f},
        {"a ball wide of the goal", 15, 4.5f, 1.2f},
        {"a ball above the net", 15, 0, 3},
    };
    for (const Case& c : still) {
        SCOPED_TRACE(c.what);
        Strike miss(c.speed, c.x, c.y);
        EXPECT_EQ(miss.Peak(), 0);
        // The largest item count over the run is 1, so the box was not split into tiles in any
        // frame.
        EXPECT_EQ(*std::max_element(miss.items.begin(), miss.items.end()), 1u);
    }
}

TEST(GoalNet, TheNetIsTiedAtItsEdgesAndGivesMostWhereTheBallMeetsIt) {
    NetSprings net;
    constexpr float kDt = 1.0f / 60;
    // Update takes no speed, so the ball is shown at two places a frame apart: 0.3 m in 1/60 s is
    // 18 m/s. At z 21.9 its front just reaches the net's face at 22.15.
    Vector3 ball{-2, 1, 21.9f}, before{-2, 1, 21.6f};
    DrawList list;
    list.items = {Net({0, 1.25f, 22.2f}, {7.5f, 2.5f, 0.1f})};
    net.Update(list, &before, 0.25f, kDt);
    for (int i = 0; i < 6; ++i) {  // a tenth of a second after the strike
        list.items = {Net({0, 1.25f, 22.2f}, {7.5f, 2.5f, 0.1f})};
        // The ball is passed for the first step only; after that the net moves by its own springs.
        net.Update(list, i == 0 ? &ball : nullptr, 0.25f, kDt);
    }
    const DrawItem* deepest = &list.items[0];
    for (const DrawItem& tile : list.items) {
        Vector3 c = Centre(tile);
        if (c.z > Centre(*deepest).z) deepest = &tile;
        // Tiles centred within 0.25 of an edge of the net, which spans x -3.75 to 3.75 and y 0 to
        // 2.5.
        bool rim = std::abs(c.x) > 3.5f || c.y < 0.25f || c.y > 2.25f;
        if (rim) {
            EXPECT_LT(c.z - 22.2f, 0.1f) << "tied at the frame";
        }
    }
    // The target borrows the tile's own z, so only the distance across the face counts.
    EXPECT_LT(Vector3::Distance(Centre(*deepest), {-2, 1, Centre(*deepest).z}), 0.5f);
}

}  // namespace
}  // namespace fg::test
