// The ball as the kick shows it: on its spot until the strike's contact, then along its own
// path, late by a lag that shrinks to nothing; only a leap with the kicker in reach is a kick.
#include "engine/render/kick_watch.h"

#include <gtest/gtest.h>

namespace fg::test {
namespace {

constexpr float kDt = 1.0f / 60;

float DrawnZ(const Mat4& model) {
    return model.at(2, 3);
}

// The ball waits at z 0 (rolling slowly, as a long press sets it rolling), is kicked at frame 10
// to 15 m/s along z, and is watched for a second.
struct KickRun {
    std::vector<float> drawn, actual;
    std::vector<int> contacts;  // the frames whose contact() was true
    explicit KickRun(bool kicker) {
        KickWatch watch;
        float z = 0, speed = 0.5f;
        for (int i = 0; i < 60; ++i) {
            if (i == 10) speed = 15;
            z += speed * kDt;
            Mat4 model = Mat4::Translation({0, 0.25f, z});
            drawn.push_back(
                DrawnZ(watch.Watch(model, {0, 0.25f, z}, speed, float(i) * kDt, kicker)));
            actual.push_back(z);
            if (watch.contact()) contacts.push_back(i);
        }
    }
};

TEST(KickWatch, TheBallWaitsForTheStrikeThenCatchesUpWithItsPath) {
    KickRun run(true);
    int contact = 10 + int(KickWatch::kContactSeconds / kDt + 0.5f);
    int caughtUp = contact + int(KickWatch::kCatchUpSeconds / kDt + 0.5f);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        std::size_t at = std::size_t(i);
        float expected = i < 10 ? run.actual[at] : i < contact ? run.actual[9] : -1;
        if (expected >= 0) {
            EXPECT_FLOAT_EQ(run.drawn[at], expected) << "as it is, then on its spot";
        }
        if (i >= contact) {
            EXPECT_LE(run.drawn[std::size_t(i)], run.actual[std::size_t(i)]) << "never ahead";
            EXPECT_GE(run.drawn[std::size_t(i)], run.drawn[std::size_t(i - 1)]) << "never back";
        }
        if (i > caughtUp) {
            EXPECT_FLOAT_EQ(run.drawn[at], run.actual[at]) << "caught up";
        }
    }
    EXPECT_EQ(run.contacts, std::vector<int>{contact}) << "the boot meets the ball once";
}

TEST(KickWatch, WithoutAKickerInReachTheBallIsDrawnWhereItIs) {
    KickRun run(false);
    EXPECT_EQ(run.drawn, run.actual);
    EXPECT_TRUE(run.contacts.empty());
}

}  // namespace
}  // namespace fg::test
