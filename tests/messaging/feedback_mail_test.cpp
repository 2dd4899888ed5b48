// The feedback mail end to end: taps on the rate prompt, the one-second wait, the send to a real
// server on 127.0.0.1, and the log line that says how it went.
#include <gtest/gtest.h>

#include "messaging/MailHandler.h"
#include "tests/promo/rate_game.h"
#include "tests/servers/smtp_server.h"

namespace fg::test {
namespace {

constexpr double kLimit = 2;  // s: the send's time limit, and when its result is due

// Both runs use the same taps and password and differ in the server's certificate. The client is
// given the test authority's certificate to check against: it accepts `trusted` and refuses
// `stranger`, so that run ends with no mail and one error line.
TEST(FeedbackMail, AFiveStarRatingReachesTheMailboxAfterASecondAndLogsSuccessOnce) {
    struct Case {
        const char* certificate;
        std::size_t mails, successes, errors;
    };
    TestCertificates certs;
    for (const Case& c : {Case{"trusted", 1, 1, 0}, Case{"stranger", 0, 0, 1}}) {
        SCOPED_TRACE(c.certificate);
        SmtpTestServer server(certs, {c.certificate, kFeedbackMailbox, kFeedbackPassword});
        TempDir dir;
        RateGame rate(LoopbackMail(dir, server.port(), certs.file("ca.crt").string(), kLimit));
        rate.Open();
        rate.game().Frames(1);
        rate.Tap("Star5");
        rate.Tap("Submit");
        // Stops at 0.9 s, just short of the one-second wait, to show that nothing goes out early.
        rate.Seconds(0.9);
        EXPECT_TRUE(rate.Members("mail", "subject").empty()) << "sent before its second";
        // 0.9 + 0.2 s passes the wait, and the time limit on top lets the send either finish or
        // fail before the counts are read.
        rate.Seconds(0.2 + kLimit);

        // An output only for a mail the server accepted.
        EXPECT_EQ(rate.Members("mail", "subject").size(), c.mails);
        auto mails = server.Mails();
        // Must stop the test on a mismatch, since the lines below read the first mail.
        ASSERT_EQ(mails.size(), c.mails);
        if (!mails.empty()) {
            EXPECT_EQ(Header(mails[0], "Subject"), "Flick Goal Review : 5");
            EXPECT_EQ(Body(mails[0]), "No Issues \r\n Rated stars : 5\r\n");
        }
        EXPECT_EQ(rate.LogCount("success"), c.successes);
        EXPECT_EQ(rate.LogCount("not sent"), c.errors);
        // Checked in both runs, because an error message could carry the password as easily as a
        // success line.
        for (const std::string& line : rate.game().LogTexts())
            EXPECT_EQ(line.find(kFeedbackPassword), std::string::npos) << line;
    }
}

// Closing with three stars queues a "Skipped" mail, and submitting five queues a "No Issues" one
// while the first still waits. The body is fixed at the tap, so the two differ, but the subject
// takes the star count at sending time, which is 5 by then for both.
TEST(FeedbackMail, TwoRatingsWithinASecondAreTwoMailsThatReadTheCountWhenTheySend) {
    TestCertificates certs;
    SmtpTestServer server(certs, {"trusted", kFeedbackMailbox, kFeedbackPassword});
    TempDir dir;
    RateGame rate(LoopbackMail(dir, server.port(), certs.file("ca.crt").string(), kLimit));
    rate.Open();
    rate.game().Frames(1);
    rate.Tap("Star3");
    rate.Tap("Close");
    rate.Open();
    rate.game().Frames(1);
    rate.Tap("Star5");
    rate.Tap("Submit");
    rate.Seconds(1.2 + kLimit);

    auto mails = server.Mails();
    // The second rating must neither replace the first nor be dropped, and both mails must be
    // there before they are indexed.
    ASSERT_EQ(mails.size(), 2u);
    std::vector<std::string> bodies{Body(mails[0]), Body(mails[1])};
    std::sort(bodies.begin(), bodies.end());  // the two sessions race to the server
    EXPECT_EQ(bodies, (std::vector<std::string>{"No Issues \r\n Rated stars : 5\r\n",
                                                "Skipped \r\n Rated stars : 3\r\n"}));
    // The first mail says 3 stars in its body and 5 in its subject. This pins down that the
    // subject is read late.
    for (const ReceivedMail& m : mails) EXPECT_EQ(Header(m, "Subject"), "Flick Goal Review : 5");
    EXPECT_EQ(rate.LogCount("success"), 2u);
}

TEST(FeedbackMail, AMailHandlerDestroyedMidSendDropsTheResult) {
    TestCertificates certs;
    SmtpTestServer silent(certs, {"", "", "", true});
    TempDir dir;
    // The limit is 1 s here: the send starts about 1 s after the tap and would give up at about 2
    // s.
    RateGame rate(LoopbackMail(dir, silent.port(), {}, 1));
    rate.Open();
    rate.game().Frames(1);
    rate.Tap("Star4");
    rate.Tap("Close");
    rate.Seconds(1.2);
    // Without this check the test could pass for the wrong reason, by destroying the handler
    // before there was a send to interrupt.
    ASSERT_EQ(rate.game().session().smtp().unfinished(), 1u) << "the send has not started";
    rate.world().Destroy(rate.game().Get("RatePrompt"));
    // Runs well past the send's limit, so a result that still found its way to the log would have
    // arrived by now.
    rate.Seconds(2);
    // The static pointer must be cleared along with the object, or later users would reach a
    // destroyed handler.
    EXPECT_EQ(MailHandler::mee, nullptr);
    EXPECT_EQ(rate.LogCount("success"), 0u);
    // Neither outcome may be logged, since the handler that would report it is gone.
    EXPECT_EQ(rate.LogCount("not sent"), 0u);
}

}  // namespace
}  // namespace fg::test
