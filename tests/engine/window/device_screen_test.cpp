// What the device shows over the game, laid out on the 1080 x 1920 screen at 3 px per dp and
// letterboxed into the window: where a player finds the banner, an ad's close button, a toast
// and a dialog's buttons, what they say, and which touches reach which button.
#include "engine/window/device_screen.h"

#include <gtest/gtest.h>

#include "engine/render/letterbox.h"

namespace fg {
namespace {

// Everything but a notification is shown at once, so one value serves the tests of places, texts
// and covering; tests that need less copy it and reset a member. The ad's 3.2 s is a fraction on
// purpose to show how the countdown rounds, and a toast 1.0 s old has finished its rise, so it is
// at rest.
const DeviceScreen kEverything{
    {{AdNetwork::AdMob, "banner-unit"}},
    ShownFullScreenAd{AdNetwork::IronSource, AdFormat::Rewarded, "DefaultRewardedVideo", 3.2},
    ShownToast{"Coins_reward", 1.0},
    ShownDialog{"Install gift", "Get a free gift?", "Yes", "No"}};

// Gives the first match in list order. With no action asked for, that is the background of a
// banner, toast or notification, because LayoutDevice puts it before the texts on it. The result
// refers into `items`, so the vector must outlive it.
const DeviceItem& Find(const std::vector<DeviceItem>& items, DeviceLayer layer,
                       DeviceAction action = DeviceAction::None) {
    for (const DeviceItem& item : items)
        if (item.layer == layer && item.action == action) return item;
    // A missing item fails the test without stopping it, so the caller still needs something to
    // read; the blank item is static to keep the returned reference valid.
    ADD_FAILURE() << "no such item";
    static const DeviceItem none;
    return none;
}

// Keeps the list's order and skips shapes without text, so the expected lists below check the
// order of the texts as well as their words.
std::vector<std::string> Texts(const std::vector<DeviceItem>& items, DeviceLayer layer) {
    std::vector<std::string> texts;
    for (const DeviceItem& item : items)
        if (item.layer == layer && !item.text.empty()) texts.push_back(item.text);
    return texts;
}

// The expected rectangle is in window pixels, while LayoutDevice works in screen pixels with y up.
struct Placement {
    float windowW, windowH;
    const char* element;
    Rect window;  // top-left corner, y down
};

TEST(DeviceScreen, ElementsSitWhereAPhoneShowsThemInEveryWindow) {
    std::vector<DeviceItem> items = LayoutDevice(kEverything, 1080, 1920);
    // Any name but the four tested here means the No button, so a new element in the table needs
    // its own line.
    auto element = [&](const std::string& name) -> const DeviceItem& {
        if (name == "banner") return Find(items, DeviceLayer::Banner);
        if (name == "close") return Find(items, DeviceLayer::Ad, DeviceAction::CloseAd);
        if (name == "toast") return Find(items, DeviceLayer::Toast);
        if (name == "yes") return Find(items, DeviceLayer::Dialog, DeviceAction::AnswerYes);
        return Find(items, DeviceLayer::Dialog, DeviceAction::AnswerNo);
    };
    // Banner 320 x 100 dp at the bottom centre; close 48 dp, 12 dp from the top right corner;
    // the toast 16 dp above the banner (not over its label); the dialog's buttons at its lower
    // right, No left of Yes.
    const Placement table[] = {
        {540, 960, "banner", {30, 810, 480, 150}},
        {540, 960, "close", {450, 18, 72, 72}},
        {540, 960, "toast", {176.7f, 729, 186.6f, 57}},
        {540, 960, "yes", {396, 540, 96, 54}},
        {540, 960, "no", {288, 540, 96, 54}},
        {1920, 1080, "banner", {690, 911.25f, 540, 168.75f}},
        {1920, 1080, "close", {1162.5f, 20.25f, 81, 81}},
        {1920, 1080, "toast", {855.0375f, 820.125f, 209.925f, 64.125f}},
        {1920, 1080, "yes", {1101.75f, 607.5f, 108, 60.75f}},
        {1920, 1080, "no", {980.25f, 607.5f, 108, 60.75f}},
        {540, 1200, "banner", {30, 930, 480, 150}},
        {540, 1200, "close", {450, 138, 72, 72}},
        {540, 1200, "toast", {176.7f, 849, 186.6f, 57}},
        {540, 1200, "yes", {396, 660, 96, 54}},
    };
    for (const Placement& p : table) {
        SCOPED_TRACE(std::string(p.element) + " in " + std::to_string(int(p.windowW)) + "x" +
                     std::to_string(int(p.windowH)));
        // ToWindow turns y over, so a rectangle's upper edge gives its window y. The banner is
        // {60, 0, 960, 300} on the screen: at 540 x 960 the scale is 0.5 and y is (1920 - 300) *
        // 0.5 = 810. At 1920 x 1080 the scale is 0.5625 with a bar of 656.25 at the left, so x is
        // 656.25 + 60 * 0.5625 = 690.
        Rect r = Letterbox::Fit(p.windowW, p.windowH, 1080, 1920).ToWindow(element(p.element).rect);
        EXPECT_NEAR(r.x, p.window.x, 0.01f);
        EXPECT_NEAR(r.y, p.window.y, 0.01f);
        EXPECT_NEAR(r.width, p.window.width, 0.01f);
        EXPECT_NEAR(r.height, p.window.height, 0.01f);
    }
}

TEST(DeviceScreen, TestAdsNameTheirNetworkAndAdUnit) {
    std::vector<DeviceItem> items = LayoutDevice(kEverything, 1080, 1920);
    EXPECT_EQ(Texts(items, DeviceLayer::Banner),
              (std::vector<std::string>{"Test Ad", "AdMob test banner", "banner-unit"}));
    // The countdown rounds up: 3.2 s left reads as 4 s.
    EXPECT_EQ(Texts(items, DeviceLayer::Ad),
              (std::vector<std::string>{"Test Ad", "ironSource", "Test Rewarded video",
                                        "DefaultRewardedVideo", "Reward in 4 s", "X"}));
    EXPECT_EQ(Texts(items, DeviceLayer::Toast), (std::vector<std::string>{"Coins_reward"}));

    // An interstitial gives no reward, so its list goes straight from the ad unit to the close
    // button.
    DeviceScreen interstitial{
        {}, ShownFullScreenAd{AdNetwork::UnityAds, AdFormat::Interstitial, "video", 0}, {}, {}};
    EXPECT_EQ(Texts(LayoutDevice(interstitial, 1080, 1920), DeviceLayer::Ad),
              (std::vector<std::string>{"Test Ad", "UnityAds", "Test Interstitial", "video", "X"}))
        << "no countdown";
    // A rewarded ad with no time left keeps its line, with other words: the fifth text, where the
    // countdown stood.
    DeviceScreen watched{
        {}, ShownFullScreenAd{AdNetwork::AdMob, AdFormat::Rewarded, "r", 0}, {}, {}};
    EXPECT_EQ(Texts(LayoutDevice(watched, 1080, 1920), DeviceLayer::Ad)[4], "Reward earned");
}

TEST(DeviceScreen, TheDialogWrapsItsMessageInsideTheCardAboveTheButtons) {
    std::string message = "Thank you for playing! Install our other game and get a free gift today";
    DeviceScreen shown;
    shown.dialog = ShownDialog{"Install gift", message, "Install", "Later"};
    std::vector<DeviceItem> items = LayoutDevice(shown, 1080, 1920);
    const DeviceItem& card = items[1];
    std::vector<std::string> texts = Texts(items, DeviceLayer::Dialog);
    // The title and two buttons make three texts, so five or more means that the message took at
    // least two lines.
    ASSERT_GE(texts.size(), 5u) << "the title, message lines, the buttons";
    EXPECT_EQ(texts.front(), "Install gift");
    std::string lines = texts[1];
    // Lines joined by single spaces must give the message back, so wrapping may break only at a
    // space and may lose no word. The last two texts are the buttons and stay out.
    for (std::size_t i = 2; i + 2 < texts.size(); ++i) lines += " " + texts[i];
    EXPECT_EQ(lines, message);
    EXPECT_EQ(texts[texts.size() - 2], "Later");
    EXPECT_EQ(texts.back(), "Install");
    // y grows upwards, so this starts at the card's top and sinks to the bottom edge of each text.
    // The buttons come last in the list, so by their turn it holds the bottom of the lowest line.
    float lowestText = card.rect.y + card.rect.height;
    for (const DeviceItem& item : items) {
        if (item.layer != DeviceLayer::Dialog || item.text.empty()) continue;
        EXPECT_LE(EstimatedTextWidth(item.text, item.fontSize), item.rect.width) << item.text;
        EXPECT_GE(item.rect.x, card.rect.x) << item.text;
        EXPECT_LE(item.rect.x + item.rect.width, card.rect.x + card.rect.width) << item.text;
        if (item.action == DeviceAction::None)
            lowestText = std::min(lowestText, item.rect.y);
        else
            EXPECT_LE(item.rect.y + item.rect.height, lowestText) << item.text << " under the text";
    }
}

TEST(DeviceScreen, AToastRisesIntoPlaceAndFadesIn) {
    // The lambda returns the item by value: the copy is made before the temporary vector that Find
    // refers into is gone.
    auto toastAt = [](double age) {
        return Find(LayoutDevice({{}, {}, ShownToast{"Coins_reward", age}, {}}, 1080, 1920),
                    DeviceLayer::Toast);
    };
    // The toast starts 72 px (24 dp) under its resting place. It rests at 192 here because no
    // banner is shown; over a banner it rests at 300 + 48 = 348.
    EXPECT_FLOAT_EQ(toastAt(0).rect.y, 192 - 72);
    EXPECT_FLOAT_EQ(toastAt(0).fill.a, 0);
    EXPECT_LT(toastAt(0.1).rect.y, 192);
    EXPECT_FLOAT_EQ(toastAt(0.25).rect.y, 192);
    // Age alone does not fade the toast out again: at 5 s it is as solid as at the end of its
    // rise.
    EXPECT_FLOAT_EQ(toastAt(5).fill.a, toastAt(0.25).fill.a);
    std::string longText(200, 'w');
    EXPECT_FLOAT_EQ(
        Find(LayoutDevice({{}, {}, ShownToast{longText, 1}, {}}, 1080, 1920), DeviceLayer::Toast)
            .rect.width,
        1080 - 2 * 48)
        << "at most the screen less its margins";
}

TEST(DeviceScreen, ANotificationBannerIsACardAtTheTopOverEverythingThatTakesNoTouch) {
    // The ad and the dialog stay on the screen, so the card has to come after both of them in the
    // list.
    DeviceScreen shown = kEverything;
    shown.notification = ShownNotificationBanner{"Flick Goal", "Flick Goal", "Come back"};
    std::vector<DeviceItem> items = LayoutDevice(shown, 1080, 1920);
    const DeviceItem& card = Find(items, DeviceLayer::Notification);
    EXPECT_FLOAT_EQ(card.rect.x, 24);
    EXPECT_FLOAT_EQ(card.rect.y + card.rect.height, 1920 - 24) << "8 dp from the top";
    EXPECT_FLOAT_EQ(card.rect.width, 1080 - 48);
    EXPECT_EQ(items.back().layer, DeviceLayer::Notification) << "painted last, on top";
    EXPECT_EQ(Texts(items, DeviceLayer::Notification),
              (std::vector<std::string>{"Flick Goal", "Flick Goal", "Come back"}));
    for (const DeviceItem& item : items)
        if (item.layer == DeviceLayer::Notification) {
            EXPECT_EQ(item.action, DeviceAction::None);
        }
}

TEST(DeviceScreen, TouchesReachOnlyTheTopmostModalScreensButtons) {
    std::vector<DeviceItem> all = LayoutDevice(kEverything, 1080, 1920);
    // Touch points are taken from the layout itself, so this test holds wherever the buttons are
    // placed.
    Vector2 close = Find(all, DeviceLayer::Ad, DeviceAction::CloseAd).rect.Center();
    Vector2 yes = Find(all, DeviceLayer::Dialog, DeviceAction::AnswerYes).rect.Center();
    EXPECT_EQ(ActionAt(all, close), DeviceAction::CloseAd);
    EXPECT_EQ(ActionAt(all, yes), DeviceAction::None) << "the ad covers the dialog";

    DeviceScreen dialogOnly = kEverything;
    // With the ad gone, the same point on Yes answers the dialog, and the point where the close
    // button was does nothing.
    dialogOnly.ad.reset();
    std::vector<DeviceItem> dialog = LayoutDevice(dialogOnly, 1080, 1920);
    EXPECT_EQ(ActionAt(dialog, yes), DeviceAction::AnswerYes);
    Vector2 no = Find(dialog, DeviceLayer::Dialog, DeviceAction::AnswerNo).rect.Center();
    EXPECT_EQ(ActionAt(dialog, no), DeviceAction::AnswerNo);
    EXPECT_EQ(ActionAt(dialog, close), DeviceAction::None);
    EXPECT_TRUE(IsModal(dialogOnly));

    DeviceScreen bannerOnly{kEverything.banners, {}, kEverything.toast, {}};
    EXPECT_FALSE(IsModal(bannerOnly));
    // (540, 150) is the middle of the banner, which fills y 0 to 300: a touch there has no action.
    EXPECT_EQ(ActionAt(LayoutDevice(bannerOnly, 1080, 1920), {540, 150}), DeviceAction::None);
}

}  // namespace
}  // namespace fg
