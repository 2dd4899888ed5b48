// The kicker: swipe classification, the kick impulse, steering, the leg push and the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/match/match_fixture.h"

namespace fg::test {
namespace {

using Dir = Player::Direction;

// The press lasts 12 frames of 0.02 s, 0.24 s, and moving its start back by 0.01 s makes 0.25 s.
// `direction` is start minus end, (-30, -500), and the impulse takes the opposite sign. Its z is
// 200 divided by the duration: 200 / 0.25 = 800.
TEST(PlayerKick, TheWorkedExampleKicksWithTheRawPointerTravel) {
    Match m;
    m.Frame(FingerDown({500, 200}));
    m.player().touchtimestart -= 0.01f;  // a press of 0.25 s, between two step times
    m.Frame(FingerMove({530, 700}));
    for (int i = 0; i < 10; ++i) m.Frame(FingerHeld({530, 700}));
    m.Frame(FingerUp({530, 700}));
    EXPECT_EQ(m.player().input, Dir::forward);
    EXPECT_EQ(m.player().direction, (Vector3{-30, -500, 0}));
    EXPECT_NEAR(m.player().timeintervel, 0.25f, 1e-5);
    EXPECT_EQ(m.Forces("Impulse"), (std::vector<std::string>{"force Ball Impulse (30, 500, 800)"}));
    EXPECT_EQ(m.LogTexts(), (std::vector<std::string>{"up swipe here..."}));
}

// `travel` is release minus press in pixels, with up as positive y. `log` must not be null,
// because the test reads its first character to tell whether a line is expected.
struct SwipeCase {
    Vector2 travel;
    Dir expected;
    const char* log;  // empty: none
};

class SwipeClassification : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeClassification, FollowsTheStrictThresholdsAndTheHorizontalRuleWins) {
    // A fresh ball starts with `right`. Starting from `none` instead lets a swipe that is too
    // short show that it set nothing.
    Match m(MatchScene("", R"(, "input": "none")"));
    Vector2 from{500, 500};
    m.Swipe(from, from + GetParam().travel);
    EXPECT_EQ(m.player().input, GetParam().expected);
    std::vector<std::string> want;
    if (*GetParam().log) want.push_back(GetParam().log);
    EXPECT_EQ(m.LogTexts(), want);
}

// A swipe counts from more than 50 px, so 50 and 51 sit on either side of the limit. In the last
// two cases the 300 px upward are far more than the 60 px sideways, and the sideways direction is
// still chosen.
INSTANTIATE_TEST_SUITE_P(Cases, SwipeClassification,
                         ::testing::Values(SwipeCase{{50, 0}, Dir::none, ""},
                                           SwipeCase{{51, 0}, Dir::right, "right swipe here..."},
                                           SwipeCase{{-50, 0}, Dir::none, ""},
                                           SwipeCase{{-51, 0}, Dir::left, "left swipe here..."},
                                           SwipeCase{{0, 50}, Dir::none, ""},
                                           SwipeCase{{0, 51}, Dir::forward, "up swipe here..."},
                                           SwipeCase{{0, -51}, Dir::backward, "down swipe here..."},
                                           SwipeCase{{60, 300}, Dir::right, "right swipe here..."},
                                           SwipeCase{{-60, 300}, Dir::left, "left swipe here..."}));

// At these rates some frames run no physics step, so a press is read by a step of a later frame,
// after the pointer has moved on: the kick still takes the press's own position and time.
class KickAtFrameRate : public ::testing::TestWithParam<int> {};

TEST_P(KickAtFrameRate, TakesThePositionsAndTimesOfThePressAndTheRelease) {
    const double dt = 1.0 / GetParam();
    Match m;
    // True if the next step falls due later than the end of the coming frame, so that frame would
    // run no physics.
    auto nextFrameHasNoStep = [&] {
        const GameClock& clock = m.world().clock();
        return clock.fixedTime + GameClock::kFixedDeltaTime > clock.time + dt + kTimeSlack;
    };
    // Idles until the press will land in a frame without a step, the hard case. At 30 frames per
    // second a frame of 0.033 s is longer than a step, so the search gives up after ten frames and
    // the test goes on with an ordinary press.
    for (int i = 0; i < 10 && !nextFrameHasNoStep(); ++i) m.Frame({}, dt);
    m.Frame(FingerDown({500, 200}), dt);
    m.Frame(FingerMove({500, 500}), dt);
    m.Frame(FingerUp({500, 800}), dt);
    m.Frames(2, dt);  // the release reaches a step
    EXPECT_EQ(m.player().startpos1, (Vector3{500, 200, 0}));
    EXPECT_EQ(m.player().endpos1, (Vector3{500, 800, 0}));
    // Press and release are two frames apart, but a press counts as at least one step. At 60
    // frames per second that is 0.033 s; at 144 the 0.014 s are raised to 0.02 s.
    EXPECT_NEAR(m.player().timeintervel, std::max(2 * dt, 0.02), 1e-5);
    auto kicks = m.Forces("Impulse");
    ASSERT_EQ(kicks.size(), 1u);
    // The z part depends on the duration and so on the frame rate, so the comparison stops before
    // it.
    EXPECT_TRUE(kicks[0].starts_with("force Ball Impulse (0, 600, ")) << kicks[0];
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, KickAtFrameRate, ::testing::Values(30, 60, 100, 144));

// The first swipe travels (10, -300), which classifies as backward and holds its kick back. The
// second travels 400 px up and replaces that direction, so the block does not outlast the swipe
// that caused it.
TEST(PlayerKick, ABackwardSwipeBlocksItsKickAndTheNextUpwardSwipeKicksAgain) {
    Match m;
    m.Swipe({500, 800}, {510, 500});
    EXPECT_EQ(m.player().input, Dir::backward);
    EXPECT_TRUE(m.Forces("Impulse").empty());
    m.Swipe({500, 300}, {500, 700});
    EXPECT_EQ(m.Forces("Impulse").size(), 1u);
}

// Swipes are classified from touches, not from the mouse. The travel (-20, 300) would be an upward
// swipe for a finger, but here `input` keeps its starting value `right`, which does not block a
// kick.
TEST(PlayerKick, AMouseAloneLeavesTheDirectionAndEveryReleaseKicks) {
    Match m;
    for (int i = 0; i < 3; ++i) {
        m.Frame(MouseDown({500, 300}));
        m.Frame(MouseUp({480, 600}));
    }
    EXPECT_EQ(m.player().input, Dir::right);
    auto kicks = m.Forces("Impulse");
    ASSERT_EQ(kicks.size(), 3u);
    const std::string prefix = "force Ball Impulse (-20, 300, ";
    for (auto& k : kicks) {
        ASSERT_TRUE(k.starts_with(prefix)) << k;
        // One step gives 200 / 0.02 = 10000. The number is compared with a tolerance because the
        // duration is a difference of growing times and may be slightly off.
        EXPECT_NEAR(std::stod(k.substr(prefix.size())), 10000, 0.01) << k;  // a press of one step
    }
}

// The kick is the pointer travel times the gain: travel a float holds kicks with a finite
// impulse; travel from one end of the float range to the other overflows to infinity, and that
// impulse is dropped with a warning. Either way the ball keeps a finite velocity.
TEST(PlayerKick, AHugePointerTravelNeverLeavesTheBallWithANonFiniteVelocity) {
    struct Case {
        Vector2 from, to;
        std::size_t warnings;
    };
    // 1e30 fits in a float, whose largest value is about 3.4e38. The second travel would be -6e38
    // on both axes, which does not fit and becomes infinite.
    for (const Case& c :
         {Case{{500, 200}, {500, 1e30f}, 0}, Case{{3e38f, 3e38f}, {-3e38f, -3e38f}, 1}}) {
        Match m;
        m.Frame(MouseDown(c.from));
        m.Frame(MouseUp(c.to));
        m.Frames(3);
        Vector3 v = m.Get<Rigidbody>("Ball").velocity();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << c.to.y;
        // The trace lists the impulse in both cases, even the one that is dropped, so this count
        // shows that a kick was tried and not that it moved the ball.
        EXPECT_EQ(m.Forces("Impulse").size(), 1u) << c.to.y;
        // Mouse swipes log no direction, so the warning is the one line expected here.
        EXPECT_EQ(m.LogTexts().size(), c.warnings) << c.to.y;
    }
}

// The first frame of 0.005 s runs no step, so press and release reach the same one. The duration
// is raised to 0.02 s, which keeps the division finite: 200 / 0.02 = 10000.
TEST(PlayerKick, APressAndReleaseWithinOneStepCountAsAPressOfOneStep) {
    Match m;
    m.Frame(MouseDown({500, 300}), 0.005);
    m.Frame(MouseUp({500, 300}), 0.015);
    EXPECT_FLOAT_EQ(m.player().timeintervel, 0.02f);
    EXPECT_EQ(m.Forces("Impulse"), (std::vector<std::string>{"force Ball Impulse (0, 0, 10000)"}));
}

TEST(PlayerKick, AReleaseOverTheUserInterfaceNeitherKicksNorResetsTheCountdown) {
    Match m;
    m.Frame(MouseDown({540, 200}));
    for (int i = 0; i < 3; ++i) m.Frame();
    // The countdown starts at 10 and loses one for a held step at time scale 1. The press frame
    // and three more leave 6.
    EXPECT_EQ(m.player().wait, 6);
    m.Frame(MouseUp({540, 1570}));  // on the Play button
    EXPECT_EQ(m.player().wait, 6);
    EXPECT_TRUE(m.Forces("Impulse").empty());
}

// Steering starts on the eleventh held step at time scale 1 and the twenty-first at 0.5.
TEST(PlayerSteer, StartsAfterTheCountdownOfHeldSteps) {
    for (float scale : {1.0f, 0.5f}) {
        Match m;
        m.world().SetTimeScale(scale);
        // At scale 0.5 a frame of 0.04 s advances the game by 0.02 s, so `held` counts steps at
        // both scales.
        double frame = 0.02 / scale;  // one step per frame
        InputFrame press = MouseDown({500, 300});
        press.axes[std::size_t(Axis::MouseX)] = 1;
        m.Frame(press, frame);
        int held = 1;
        // No pointer event is needed here: the button stays down until a release arrives.
        InputFrame hold;
        hold.axes[std::size_t(Axis::MouseX)] = 1;
        // The cap ends the loop with a failed check if steering does not start at all.
        while (m.Forces("VelocityChange").empty() && held < 100) {
            m.Frame(hold, frame);
            ++held;
        }
        // The press frame is held step 1. The countdown uses up 10 steps, or 20 at half scale, and
        // the step after it is the first to steer.
        EXPECT_EQ(held, scale == 1 ? 11 : 21) << "scale " << scale;
        EXPECT_EQ(m.Forces("VelocityChange").front(), "force Ball VelocityChange (0.3, 0, 0)");
    }
}

TEST(PlayerSteer, AHoldEndsWithAKickFromItsOwnTravelAndDuration) {
    Match m;
    m.Frame(MouseDown({500, 300}));
    for (int i = 0; i < 99; ++i) m.Frame();
    m.Frame(MouseUp({500, 400}));  // 2 s after the press, 100 px higher
    // 100 frames of 0.02 s make 2 s, so z is 200 / 2 = 100. The long hold weakens the forward part
    // but not the 100 px of travel.
    EXPECT_EQ(m.Forces("Impulse"), (std::vector<std::string>{"force Ball Impulse (0, 100, 100)"}));
    // A release that kicks puts the countdown back to its start, unlike one over the user
    // interface.
    EXPECT_EQ(m.player().wait, 10);
}

TEST(PlayerLegs, AContactPushesForFourSecondsAndALaterOneIsCutShort) {
    Match m;
    // The contact is built by hand and passed straight to the handler, so the test does not depend
    // on the bodies really meeting.
    Collision touch{m.Get("Leg"), *m.Get("Leg").GetComponent<Collider>(), {}};
    m.player().OnCollisionEnter(touch);
    EXPECT_TRUE(m.player().kick);
    // This matches the line from the leg at z = -1 to the ball at z = 0, both at the same height.
    EXPECT_EQ(m.player().Kickdirection, (Vector3{0, 0, 1}));
    m.Frames(250);  // 5 s
    EXPECT_FALSE(m.player().kick);
    // 4 s at 50 steps a second are 200 pushes. The margin of one allows for the step that falls on
    // the end of the push.
    EXPECT_NEAR(double(m.Forces("Impulse").size()), 200, 1);
    EXPECT_EQ(m.Forces("Impulse").front(), "force Ball Impulse (0, 0.6, 200)");
    std::size_t before = m.Forces("Impulse").size();
    m.player().OnCollisionEnter(touch);
    m.Frames(3);
    EXPECT_FALSE(m.player().kick);
    // Traces are not cleared between contacts, so the difference counts the pushes of the second
    // one: one at most, against about 200 for the first.
    EXPECT_LE(m.Forces("Impulse").size() - before, 1u);
}

TEST(PlayerLegs, OtherCollisionsChangeNothing) {
    Match m;
    // This object is tagged `Goal`, not `RightLeg`, so the touch must not start a push.
    Collision touch{m.Get("Goal"), *m.Get("Goal").GetComponent<Collider>(), {}};
    m.player().OnCollisionEnter(touch);
    EXPECT_FALSE(m.player().kick);
}

// The first result decides the panel, but the border is still handled: it logs its two lines and
// the camera is stopped.
TEST(PlayerResults, AGoalThenABorderKeepsTheCompletePanelAndStopsTheCamera) {
    Match m;
    m.EnterTrigger("Goal");
    m.EnterTrigger("Side");
    EXPECT_TRUE(m.Get("LevelComplete").activeInHierarchy());
    EXPECT_FALSE(m.Get("LevelFailed").activeInHierarchy());
    EXPECT_TRUE(m.Get<PlayerFollow>("Camera").stopcamera);
    EXPECT_EQ(m.LogTexts(), (std::vector<std::string>{"levelcomplete", "borders", "Side"}));
}

TEST(PlayerResults, ABorderThenAGoalKeepsTheFailedPanelAndShowsNoScore) {
    Match m;
    m.EnterTrigger("Side");
    m.EnterTrigger("Goal");
    EXPECT_FALSE(m.Get("LevelComplete").activeInHierarchy());
    EXPECT_TRUE(m.Get("LevelFailed").activeInHierarchy());
    // The label still has its text without a number, so the late goal wrote no score.
    EXPECT_EQ(m.Get<Text>("Score").text, "SCORE");
}

TEST(PlayerResults, ASecondGoalCollapsesTheDefendersAgainButKeepsTheShownScore) {
    // The scene builder puts a comma before the whole addition, so the list supplies just the
    // commas between its own entries.
    std::string defenders;
    for (int i = 0; i < 3; ++i)
        defenders += std::string(i ? ", " : "") + R"({"name": "D)" + std::to_string(i) +
                     R"(", "position": [5, 0, 5], "components": [{"type": "Enemy"}]})";
    Match m(MatchScene(defenders));
    m.EnterTrigger("Goal");
    // 5 to start with and 5 for each of the three defenders make 20. The second goal adds 15 for
    // the same defenders, giving 35, while the label keeps the first result.
    EXPECT_EQ(m.ui().Score, 20);
    EXPECT_EQ(m.Get<Text>("Score").text, "SCORE 20");
    m.Frames(50);
    m.EnterTrigger("Goal");
    EXPECT_EQ(m.ui().Score, 35);
    EXPECT_EQ(m.Get<Text>("Score").text, "SCORE 20");
    // By now 160 frames, or 3.2 s, have passed since the first goal but just 2.2 s since the
    // second. The defender is gone on time, so the second collapse did not put off its removal.
    m.Frames(110);  // 3 s after the first collapse
    EXPECT_FALSE(m.Exists("D0"));
}

TEST(PlayerResults, TheSpaceKeyRestartsTheLevelWithoutTheRetryAd) {
    Match m;
    // A handle turns false when its object is destroyed. A plain pointer would dangle after the
    // reload and could not show that.
    Handle<Player> before = &m.player();
    // Marks the old ball: a fresh one starts with `right`, so the value tells the two apart.
    m.player().input = Dir::backward;
    m.Frame(KeyPress(Key::Space));
    m.Frames(3);
    EXPECT_FALSE(before) << "the level was not loaded again";
    EXPECT_EQ(m.player().input, Dir::right);  // a fresh ball
    EXPECT_FALSE(InGameUi::M_retry);
    for (auto& t : m.traces()) EXPECT_EQ(t.find("failad"), std::string::npos) << t;
}

}  // namespace
}  // namespace fg::test
