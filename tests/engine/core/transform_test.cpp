// Transform writes: a place and a turn written at once give what the two writes give one after
// the other, and every write reaches the watches of the transform and of those below it.
#include <gtest/gtest.h>

#include "tests/support/headless.h"

namespace fg::test {
namespace {

// A turned, scaled parent with a child and a grandchild: the child's local values depend on the
// parent's pose, the grandchild's world pose on the child's.
const char* kTree =
    R"({"objects": [{"name": "Root", "position": [1, 2, 3], "rotation": [10, 70, -20],
    "scale": [2, 0.5, 1.5], "children": [{"name": "Child", "position": [0.3, -0.2, 0.7],
        "rotation": [0, -30, 5], "children": [{"name": "Leaf", "position": [0, 0.4, -0.1]}]}]}]})";

struct Write {
    const char* object;
    Vector3 position;
    Vector3 euler;
};

class PlaceAndTurn : public ::testing::TestWithParam<Write> {};

TEST_P(PlaceAndTurn, AtOnceGivesWhatTwoWritesGiveBitForBit) {
    const Write& w = GetParam();
    Quaternion turn = Quaternion::Euler(w.euler);
    HeadlessGame once(kTree), twice(kTree);
    Transform& a = once.Get(w.object).transform();
    std::uint64_t before = a.version(), leafBefore = once.Get("Leaf").transform().version();
    a.SetPositionAndRotation(w.position, turn);
    Transform& b = twice.Get(w.object).transform();
    b.SetPosition(w.position);
    b.SetRotation(turn);
    EXPECT_EQ(a.localPosition(), b.localPosition());
    EXPECT_EQ(a.localRotation(), b.localRotation());
    EXPECT_EQ(once.Get("Leaf").transform().position(), twice.Get("Leaf").transform().position());
    EXPECT_EQ(once.Get("Leaf").transform().rotation(), twice.Get("Leaf").transform().rotation());
    EXPECT_EQ(a.version(), before + 1) << "one write";
    EXPECT_EQ(once.Get("Leaf").transform().version(), leafBefore + 1) << "the subtree moved once";
}

INSTANTIATE_TEST_SUITE_P(Transforms, PlaceAndTurn,
                         ::testing::Values(Write{"Root", {-4, 1, 0.5f}, {0, 45, 0}},
                                           Write{"Child", {2, 2, 2}, {30, -60, 15}},
                                           Write{"Leaf", {0.1f, -3, 7}, {-90, 0, 179}}),
                         [](const auto& p) { return std::string(p.param.object); });

TEST(TransformWatch, AWriteCountsAlongTheChainAndBelowTheWrittenObject) {
    HeadlessGame game(kTree);
    TransformWatch shared, leaf, child;
    leaf.also = &shared;
    child.also = &shared;
    game.Get("Leaf").transform().SetWatch(&leaf);
    game.Get("Child").transform().SetWatch(&child);
    game.Get("Root").transform().SetLocalScale({1, 1, 1});  // moves both below it
    EXPECT_EQ(leaf.writes, 1u);
    EXPECT_EQ(child.writes, 1u);
    EXPECT_EQ(shared.writes, 2u);
    game.Get("Leaf").transform().SetLocalPosition({});
    EXPECT_EQ(leaf.writes, 2u);
    EXPECT_EQ(child.writes, 1u) << "a child's write does not move its parent";
    EXPECT_EQ(shared.writes, 3u);
    game.Get("Leaf").transform().SetWatch(nullptr);
    game.Get("Leaf").transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(leaf.writes, 2u) << "detached";
    EXPECT_EQ(shared.writes, 3u);
    game.Get("Child").transform().SetWatch(nullptr);
}

}  // namespace
}  // namespace fg::test
