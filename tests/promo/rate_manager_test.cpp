// The rate prompt, driven by taps on the shipped prefab: the stars' tints, the submit control,
// the store page, the "rated" preference and the feedback mails it asks for.
#include <gtest/gtest.h>

#include "tests/messaging/smtp_server.h"
#include "tests/promo/rate_game.h"

namespace fg::test {
namespace {

const std::string kStore = "market://details?id=com.flickgoal.game";

TEST(RateManager, TapsOnThePanelGiveTheStoreLinkTheRatedFlagAndTheMails) {
    struct Case {
        const char* what;
        std::vector<std::string> taps;
        const char* ratedBefore;
        bool panel, stars;
        std::vector<std::string> links;
        const char* rated;
        std::vector<std::string> mails;
    };
    const std::vector<Case> cases{
        {"three stars, submit", {"Star3", "Submit"}, "false", true, false, {}, "false", {}},
        {"three stars, submit, close",
         {"Star3", "Submit", "Close"},
         "false",
         false,
         false,
         {},
         "false",
         {"Skipped \n Rated stars : 3"}},
        {"five stars, submit",
         {"Star5", "Submit"},
         "false",
         false,
         false,
         {kStore},
         "true",
         {"No Issues \n Rated stars : 5"}},
        {"four stars, submit",
         {"Star4", "Submit"},
         "false",
         false,
         false,
         {kStore},
         "true",
         {"No Issues \n Rated stars : 4"}},
        {"close without a star", {"Close"}, "false", false, true, {}, "false", {}},
        {"four stars, close",
         {"Star4", "Close"},
         "false",
         false,
         true,
         {},
         "false",
         {"Skipped \n Rated stars : 4"}},
        {"submit before any star does nothing", {"Submit"}, "false", true, true, {}, "false", {}},
        {"already rated: close mails nothing",
         {"Star2", "Close"},
         "true",
         false,
         true,
         {},
         "true",
         {}},
    };
    // A mail is an output once the server has accepted it: a real one takes them.
    TestCertificates certs;
    SmtpTestServer server(certs, {"trusted", kFeedbackMailbox, kFeedbackPassword});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        RateGame rate(LoopbackMail(dir, server.port(), certs.file("ca.crt").string()));
        rate.world().prefs().SetString(pref::kRated, c.ratedBefore);
        rate.Open();
        rate.game().Frames(1);
        for (const std::string& tap : c.taps) rate.Tap(tap);
        rate.Seconds(2.6);  // the send a second after the tap, its result a second later
        EXPECT_EQ(rate.PanelShown(), c.panel);
        EXPECT_EQ(rate.StarsShown(), c.stars);
        EXPECT_EQ(rate.Members("link", "value"), c.links);
        EXPECT_EQ(rate.Rated(), c.rated);
        EXPECT_EQ(rate.Members("mail", "body"), c.mails);
        EXPECT_EQ(rate.Members("mail", "recipient"),
                  std::vector<std::string>(c.mails.size(), kFeedbackMailbox));
    }
}

TEST(RateManager, StarsTintWhiteUpToTheOneTouchedAndTheCountFollowsTheLastTouch) {
    RateGame rate;
    rate.Open();
    rate.game().Frames(1);
    EXPECT_EQ(rate.Tints(), "ggggg");
    EXPECT_FALSE(rate.SubmitUsable());
    rate.Tap("Star4");
    EXPECT_EQ(rate.Tints(), "WWWWg");
    EXPECT_EQ(RateManager::RateCountt, 4);
    EXPECT_TRUE(rate.SubmitUsable());
    rate.Tap("Star2");
    EXPECT_EQ(rate.Tints(), "WWggg");
    EXPECT_EQ(RateManager::RateCountt, 2);
}

TEST(RateManager, WithoutAMailboxASendLogsOneErrorAndNothingElseHappens) {
    RateGame rate;
    rate.Open();
    rate.game().Frames(1);
    rate.Tap("Star5");
    rate.Tap("Submit");
    rate.Seconds(3);
    EXPECT_EQ(rate.LogCount("no mailbox configured"), 1u);
    EXPECT_EQ(rate.LogCount("success"), 0u);
    EXPECT_TRUE(rate.Members("mail", "body").empty());
    EXPECT_EQ(rate.Members("link", "value"), (std::vector<std::string>{kStore}));
}

}  // namespace
}  // namespace fg::test
