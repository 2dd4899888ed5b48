// The toast bridge and the native dialog: toasts keep their texts and order from any thread and
// show one after the other; outside Android nothing shows; dialogs report their button once, on
// the main thread.
#include <gtest/gtest.h>

#include <thread>

#include "platform/popups.h"
#include "promo/MyToast.h"
#include "tests/ads/ads_fixture.h"

namespace fg::test {
namespace {

TEST(Toast, ToastsFromManyThreadsKeepTheirTextsAndOrderAndShowOneAfterAnother) {
    AdsGame ads;
    constexpr int kThreads = 4, kEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                MyToast::mee->MyShowToastMethod(std::to_string(t) + ":" + std::to_string(i));
        });
    for (auto& t : threads) t.join();
    ads.Frames(1);

    std::vector<Output> toasts = ads.OutputsOf("toast");
    ASSERT_EQ(toasts.size(), std::size_t(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    double shownAt = AdsGame::Number(toasts.front(), "shownAt");
    for (const Output& o : toasts) {
        std::string text = AdsGame::Member(o, "text");
        int thread = std::stoi(text.substr(0, text.find(':')));
        EXPECT_EQ(text, std::to_string(thread) + ":" + std::to_string(next[thread]++));
        EXPECT_DOUBLE_EQ(AdsGame::Number(o, "shownAt"), shownAt);
        EXPECT_EQ(AdsGame::Number(o, "duration"), 2.0);
        shownAt += 2.0;
    }
    EXPECT_EQ(ads.LogCount("Running on UI thread"), std::size_t(kThreads * kEach));
    // Two seconds each, one after the other.
    auto& android = ads.sdks().android();
    double first = AdsGame::Number(toasts[0], "shownAt");
    EXPECT_EQ(android.VisibleToast(first + 1.0), AdsGame::Member(toasts[0], "text"));
    EXPECT_EQ(android.VisibleToast(first + 2.5), AdsGame::Member(toasts[1], "text"));
}

TEST(Toast, OutsideAndroidNothingIsShown) {
    Settings settings;
    settings.platform = "iOS";
    AdsGame ads({}, settings);
    MyToast::mee->MyShowToastMethod("hello");
    ads.Frames(2);
    EXPECT_TRUE(ads.ToastTexts().empty());
    EXPECT_EQ(ads.LogCount("Running on UI thread"), 0u);
}

TEST(Toast, AToastPostedJustBeforeItsBridgeIsDestroyedStillShows) {
    AdsGame ads;
    MyToast::mee->MyShowToastMethod("last words");
    ads.game().world().Destroy(ads.game().Get("Toast"));
    ads.Frames(2);
    EXPECT_EQ(MyToast::mee, nullptr);
    EXPECT_EQ(ads.ToastTexts(), (std::vector<std::string>{"last words"}));
}

TEST(Dialog, ADialogOfTitleAndMessageHasYesAndNoAndReportsItsButtonOnTheMainThread) {
    for (bool yes : {true, false}) {
        AdsGame ads;
        NativePopups& popups = *ads.game().world().sdks().popups;
        DialogRequest request{"Gift", "Install it?"};
        auto dialog = popups.CreateDialog(request);
        std::vector<MessageState> results;
        std::thread::id listenerThread;
        auto owner = std::make_shared<const char>();
        dialog->SetListener(
            [&](MessageState s) {
                results.push_back(s);
                listenerThread = std::this_thread::get_id();
            },
            owner);
        ads.Frames(1);
        ASSERT_TRUE(ads.sdks().VisibleDialog());
        EXPECT_EQ(ads.sdks().VisibleDialog()->yes, "Yes");
        ads.sdks().AnswerDialog(yes);
        ads.sdks().AnswerDialog(yes);  // the dialog is gone after one answer
        ads.Frames(3);

        EXPECT_EQ(results, (std::vector<MessageState>{yes ? MessageState::YES : MessageState::NO}));
        EXPECT_EQ(listenerThread, std::this_thread::get_id());
        EXPECT_FALSE(ads.sdks().VisibleDialog());
        std::vector<Output> shown = ads.OutputsOf("dialog");
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(AdsGame::Member(shown[0], "title"), "Gift");
        EXPECT_EQ(AdsGame::Member(shown[0], "message"), "Install it?");
        EXPECT_EQ(AdsGame::Member(shown[0], "yes"), "Yes");
        EXPECT_EQ(AdsGame::Member(shown[0], "no"), "No");
        EXPECT_EQ(AdsGame::Member(shown[1], "pressed"), yes ? "Yes" : "No");
        EXPECT_EQ(
            ads.LogCount(std::string("dialog ") + (yes ? "yes" : "no") + ": no dialog is showing"),
            1u);
    }
}

TEST(Dialog, WithoutAListenerOrWithItsOwnerGoneTheResultIsDropped) {
    AdsGame ads;
    NativePopups& popups = *ads.game().world().sdks().popups;
    auto silent = popups.CreateDialog({"One", "no listener"});
    auto orphan = popups.CreateDialog({"Two", "owner gone"});
    int calls = 0;
    {
        auto owner = std::make_shared<const char>();
        orphan->SetListener([&](MessageState) { ++calls; }, owner);
    }
    ads.Frames(1);
    ads.sdks().AnswerDialog(true);
    ads.sdks().AnswerDialog(false);
    ads.Frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(ads.sdks().VisibleDialog());
    EXPECT_EQ(ads.OutputsOf("dialog").size(), 4u);
}

}  // namespace
}  // namespace fg::test
