// The device's screen in the window, frame by frame: a rewarded video's countdown pays once, a
// close button is a press and a release on it, a modal screen keeps the game's input, and the
// play host's glue turns what the SDKs show into the screen and the player's presses into SDK
// calls.
#include "engine/window/device_overlay.h"

#include <gtest/gtest.h>

#include "app/play_command.h"
#include "tests/ads/ads_fixture.h"

namespace fg {
namespace {

constexpr double kFrame = 1.0 / 60;

DeviceScreen Showing(AdFormat format, const std::string& adUnit = "unit") {
    DeviceScreen s;
    s.ad = ShownFullScreenAd{AdNetwork::IronSource, format, adUnit};
    return s;
}

// Frames of kFrame until the overlay gives a command; the frame count and the commands.
std::pair<int, std::vector<DeviceCommand>> FramesToCommand(DeviceOverlay& o, const DeviceScreen& s,
                                                           int most) {
    for (int frame = 1; frame <= most; ++frame)
        if (auto c = o.Show(s, kFrame); !c.empty()) return {frame, c};
    return {-1, {}};
}

TEST(DeviceOverlay, ARewardedVideoIsWatchedOnceAfterItsCountdown) {
    DeviceOverlay o;
    DeviceScreen rewarded = Showing(AdFormat::Rewarded);
    EXPECT_TRUE(o.Show(rewarded, 0.5).empty()) << "the first frame starts the countdown";
    auto [frame, commands] = FramesToCommand(o, rewarded, 400);
    EXPECT_NEAR(frame * kFrame, DeviceOverlay::kRewardSeconds, kFrame);
    EXPECT_EQ(commands,
              (std::vector<DeviceCommand>{{DeviceCommand::WatchAd, AdNetwork::IronSource}}));
    EXPECT_EQ(o.screen().ad->secondsToReward, 0);
    EXPECT_EQ(FramesToCommand(o, rewarded, 400).first, -1) << "once per show";

    // Another show (after a frame without one, or of another ad) counts from the start again,
    // from its first frame on.
    o.Show({}, kFrame);
    EXPECT_NEAR((FramesToCommand(o, rewarded, 400).first - 1) * kFrame, 5, kFrame);
    EXPECT_NEAR((FramesToCommand(o, Showing(AdFormat::Rewarded, "other"), 400).first - 1) * kFrame,
                5, kFrame);
    EXPECT_EQ(FramesToCommand(o, Showing(AdFormat::Interstitial), 400).first, -1);
}

InputFrame Pointer(std::initializer_list<std::pair<bool, Vector2>> edges) {
    InputFrame f;
    for (auto [down, at] : edges) {
        f.pointerEvents.push_back({0, down, at});
        f.touches.push_back({0, down ? TouchPhase::Began : TouchPhase::Ended, at});
    }
    f.keysPressed.push_back(Key::Space);
    return f;
}

TEST(DeviceOverlay, AModalScreensButtonTakesAPressAndAReleaseOnItAndTheGameSeesNothing) {
    DeviceOverlay o;
    o.Show(Showing(AdFormat::Rewarded), kFrame);
    Rect close{};
    for (const DeviceItem& item : o.items())
        if (item.action == DeviceAction::CloseAd) close = item.rect;
    Vector2 on = close.Center(), off{540, 960};
    const DeviceCommand closeAd{DeviceCommand::CloseAd, AdNetwork::IronSource};
    struct Case {
        const char* what;
        std::vector<InputFrame> frames;
        bool closes;
    } cases[] = {
        {"press and release on it", {Pointer({{true, on}, {false, on}})}, true},
        {"over two frames", {Pointer({{true, on}}), Pointer({{false, on}})}, true},
        {"released off it", {Pointer({{true, on}}), Pointer({{false, off}})}, false},
        {"pressed off it", {Pointer({{true, off}}), Pointer({{false, on}})}, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DeviceCommand> got;
        for (InputFrame& f : c.frames) {
            for (const DeviceCommand& d : o.Route(f)) got.push_back(d);
            EXPECT_TRUE(f.pointerEvents.empty() && f.touches.empty() && f.keysPressed.empty());
        }
        EXPECT_EQ(got, c.closes ? std::vector{closeAd} : std::vector<DeviceCommand>{});
    }

    o.Show({}, kFrame);  // nothing modal: the game keeps its input
    InputFrame f = Pointer({{true, on}, {false, on}});
    EXPECT_TRUE(o.Route(f).empty());
    EXPECT_EQ(f.pointerEvents.size(), 2u);
    EXPECT_EQ(f.keysPressed.size(), 1u);
}

TEST(DeviceOverlay, AToastAgesUntilAnotherTextReplacesIt) {
    DeviceOverlay o;
    auto age = [&](const char* text) {
        o.Show({{}, {}, ShownToast{text}, {}}, 0.1);
        return o.screen().toast->age;
    };
    EXPECT_DOUBLE_EQ(age("Reward Ad Done Coins_reward"), 0);
    EXPECT_NEAR(age("Reward Ad Done Coins_reward"), 0.1, 1e-9);
    EXPECT_DOUBLE_EQ(age("Coins_reward"), 0);
}

// The play host's glue on a real session: a rewarded video counted down in the window pays out
// with its two toasts, one after the other; its close button closes it; a dialog's button
// answers it.
TEST(DeviceOnSession, TheWindowWatchesClosesAndAnswersThroughTheSdks) {
    test::AdsGame game;
    SdkStandIns& sdks = game.sdks();
    game.StartAds();
    game.Frames(2);
    game.zu().Show_Admob_reward(RewardAdCall::Coins_reward);
    game.Frames(1);
    DeviceOverlay o;
    auto frame = [&](InputFrame input = {}) {
        CarryOut(sdks, o.Route(input));
        game.game().Frame(input, kFrame);
        CarryOut(sdks, o.Show(SeenOnDevice(sdks, game.game().engine().ui().prompts(),
                                           game.game().world().clock().time),
                              kFrame));
    };
    frame();
    ASSERT_TRUE(o.screen().ad);
    EXPECT_EQ(o.screen().ad->network, AdNetwork::AdMob);
    EXPECT_EQ(o.screen().ad->format, AdFormat::Rewarded);
    EXPECT_EQ(o.screen().ad->adUnit, "admob-rewarded");

    std::vector<std::string> toasts;
    for (int i = 0; i < 60 * 10; ++i) {
        frame();
        if (o.screen().toast && (toasts.empty() || toasts.back() != o.screen().toast->text))
            toasts.push_back(o.screen().toast->text);
    }
    EXPECT_EQ(toasts, (std::vector<std::string>{"Reward Ad Done Coins_reward", "Coins_reward"}));
    EXPECT_EQ(game.ToastTexts(), toasts);

    auto centreOf = [&](DeviceAction action) {
        for (const DeviceItem& item : o.items())
            if (item.action == action) return item.rect.Center();
        ADD_FAILURE() << "no button";
        return Vector2{};
    };
    Vector2 close = centreOf(DeviceAction::CloseAd);
    frame(Pointer({{true, close}, {false, close}}));
    frame();
    EXPECT_TRUE(sdks.ShowingAds().empty());
    EXPECT_FALSE(o.screen().ad);

    sdks.android().CreateDialog(DialogRequest("Install gift", "Get a free gift?"));
    frame();
    ASSERT_TRUE(o.screen().dialog);
    EXPECT_EQ(o.screen().dialog->yes, "Yes");
    Vector2 no = centreOf(DeviceAction::AnswerNo);
    frame(Pointer({{true, no}, {false, no}}));
    frame();
    EXPECT_FALSE(o.screen().dialog);
    std::vector<Output> answers = game.OutputsOf("dialog");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(test::AdsGame::Member(answers[1], "pressed"), "No");
}

}  // namespace
}  // namespace fg
