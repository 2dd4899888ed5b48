// The SMTP client against a real submission server on 127.0.0.1: what the server receives (or
// that it receives nothing) and what the send reports, for trusted and untrusted servers, wrong
// passwords, dead and silent servers, and the two ways its results reach the main thread.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "engine/net/curl_smtp_client.h"
#include "engine/net/smtp_password.h"
#include "tests/servers/smtp_server.h"

namespace fg::test {
namespace {

using Clock = std::chrono::steady_clock;
// Serves as sender, recipient and login name at once, and its part after the @ is what the
// Message-ID check expects at the end.
constexpr const char* kMailbox = "feedback@flickgoal.test";
constexpr const char* kPassword = "correct horse battery";

// A client with its own hand-over queue, game clock and outputs, and a password file.
class ClientRig {
public:
    // Each rig writes its own password file, so a test can make the client log in with another
    // password than the one its server accepts. The time limit is in seconds.
    ClientRig(const TestCertificates& certs, int port, CurlSmtpClient::Delivery delivery,
              double timeLimit = 5, std::string password = kPassword) {
        MailSettings s;
        s.mailbox = kMailbox;
        s.smtpHost = "127.0.0.1";
        s.smtpPort = port;
        s.caBundle = certs.file("ca.crt").string();
        s.timeLimit = timeLimit;
        // The file ends in a newline that the login must not include: the server is given
        // kPassword without one and still has to accept it. The mode set next matters too, as a
        // file that group or others can read makes the send fail before it starts.
        s.passwordFile = mDir.Write("password", password + "\n").string();
        ::chmod(s.passwordFile.c_str(), 0600);
        client = std::make_unique<CurlSmtpClient>(
            s, CurlSmtpClient::Context{queue, outputs, [this] { return now; }, delivery});
    }

    // The returned handle is shared, so a test can still ask it for its state after the client is
    // gone.
    std::shared_ptr<const MailSend> Send(std::string body = "No Issues \n Rated stars : 5") {
        return client->Send({kMailbox, {kMailbox}, "Flick Goal Review : 5", std::move(body)});
    }
    // Live delivery: frames of 10 ms until the send is done; the frames run meanwhile.
    int FramesUntilDone(const MailSend& send, double limitSeconds = 10) {
        // Each pass moves game time on by 0.01 and drains the queue, which is what brings a
        // finished result to this thread. The limit is in real time, not game time, so the loop
        // also ends when the send never does; callers therefore check IsDone() themselves
        // afterwards.
        int frames = 0;
        auto end = Clock::now() + std::chrono::duration<double>(limitSeconds);
        while (!send.IsDone() && Clock::now() < end) {
            now += 0.01;
            queue.SetTime(now);
            queue.Drain(now);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return frames;
    }

    TempDir mDir;
    HandOverQueue queue;
    Outputs outputs;
    double now = 0;
    // Declared last so that it is destroyed first: the clock it was given reads `now` through the
    // rig, which must still be there while the client shuts down.
    std::unique_ptr<CurlSmtpClient> client;
};

TEST(SmtpClient, ATrustedServerReceivesOneProperMailWithTheBodyExactlyAsGiven) {
    TestCertificates certs;
    SmtpTestServer server(certs, {"trusted", kMailbox, kPassword});
    ClientRig rig(certs, server.port(), CurlSmtpClient::Delivery::Live);
    // Lines that start with a dot survive: the client stuffs them, the server unstuffs them.
    auto send = rig.Send("No Issues \n Rated stars : 5\n.\n..dots\nünï");
    rig.FramesUntilDone(*send);
    ASSERT_TRUE(send->IsDone());
    EXPECT_EQ(send->error(), "");

    auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    const ReceivedMail& m = mails[0];
    EXPECT_EQ(m.from, kMailbox);
    EXPECT_EQ(m.to, (std::vector<std::string>{kMailbox}));
    EXPECT_EQ(Header(m, "From"), kMailbox);
    EXPECT_EQ(Header(m, "To"), kMailbox);
    EXPECT_EQ(Header(m, "Subject"), "Flick Goal Review : 5");
    EXPECT_EQ(Header(m, "MIME-Version"), "1.0");
    EXPECT_EQ(Header(m, "Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_TRUE(Header(m, "Date").ends_with(" +0000")) << Header(m, "Date");
    EXPECT_TRUE(Header(m, "Message-ID").ends_with("@flickgoal.test>")) << Header(m, "Message-ID");
    // Each \n arrives as \r\n, and the last line, given without an ending, gains one. The dot
    // lines come back unchanged: "." travels as ".." and "..dots" as "...dots", and the server
    // takes the extra dot off again.
    EXPECT_EQ(Body(m), "No Issues \r\n Rated stars : 5\r\n.\r\n..dots\r\nünï\r\n");
    EXPECT_EQ(server.Logins(), (std::vector<bool>{true}));
    std::vector<Output> outputs = rig.outputs.all();
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].kind, "mail");
}

TEST(SmtpClient, NoMailGoesToAServerThatIsNotTrustedOrRefusesTheLogin) {
    struct Case {
        const char* what;
        ServerOptions server;
        std::string password;
        // One entry per login attempt, true if accepted. An empty list means the send ended before
        // the password was offered; {false} means it was offered once and refused.
        std::vector<bool> logins;  // what the server saw
        const char* error;         // part of the reported error
    };
    const std::vector<Case> cases{
        {"certificate of another CA", {"stranger", kMailbox, kPassword}, kPassword, {}, "SSL"},
        {"certificate for another host", {"wronghost", kMailbox, kPassword}, kPassword, {}, "SSL"},
        {"no STARTTLS offered", {"", kMailbox, kPassword}, kPassword, {}, "SSL"},
        {"wrong password", {"trusted", kMailbox, kPassword}, "guess", {false}, "Login denied"},
    };
    TestCertificates certs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh server for each case, so its logins and mails start empty and can be compared
        // whole.
        SmtpTestServer server(certs, c.server);
        ClientRig rig(certs, server.port(), CurlSmtpClient::Delivery::Live, 5, c.password);
        auto send = rig.Send();
        rig.FramesUntilDone(*send);
        ASSERT_TRUE(send->IsDone());
        EXPECT_NE(send->error().find(c.error), std::string::npos) << send->error();
        EXPECT_EQ(send->error().find(c.password), std::string::npos) << "the password leaked";
        EXPECT_TRUE(server.Mails().empty());
        EXPECT_EQ(server.Logins(), c.logins);
        EXPECT_TRUE(rig.outputs.all().empty()) << "a mail output for a mail never sent";
    }
}

TEST(SmtpClient, ADeadOrSilentServerFailsWithinTheTimeLimitWhileFramesKeepRunning) {
    TestCertificates certs;
    // The last option makes the server silent, so a send to it can only end by the time limit.
    SmtpTestServer silent(certs, {"", "", "", true});
    constexpr double kLimit = 1.0;
    // The closed port may fail at once, so only the silent server gets a lower bound on the time
    // and the frames.
    for (int port : {ClosedPort(), silent.port()}) {
        SCOPED_TRACE(port);
        ClientRig rig(certs, port, CurlSmtpClient::Delivery::Live, kLimit);
        auto start = Clock::now();
        auto send = rig.Send();
        int frames = rig.FramesUntilDone(*send);
        double took = std::chrono::duration<double>(Clock::now() - start).count();
        ASSERT_TRUE(send->IsDone());
        EXPECT_NE(send->error(), "");
        // The extra second leaves room for thread start and a busy machine.
        EXPECT_LT(took, kLimit + 1.0);
        if (port == silent.port()) {
            EXPECT_GT(took, kLimit * 0.9);
            // One second of 10 ms frames gives at most about 100; 30 still passes when the sleeps
            // run long.
            EXPECT_GT(frames, 30);  // about 10 ms each: the frames never waited for the send
        }
    }
}

TEST(SmtpClient, RepeatableResultsReachTheMainThreadAtTheSendTimePlusTheTimeLimit) {
    TestCertificates certs;
    SmtpTestServer server(certs, {"trusted", kMailbox, kPassword});
    ClientRig rig(certs, server.port(), CurlSmtpClient::Delivery::Repeatable, 3);
    // Set before the send, because the result falls due at the send's game time plus the limit: 10
    // + 3 = 13.
    rig.now = 10;
    auto send = rig.Send();
    // Waits in real time while game time stands still. The inFlight() check ends the loop if the
    // send fails without a mail, and the assertion after it then reports that.
    while (server.Mails().empty() && rig.client->inFlight())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.Mails().size(), 1u);
    rig.queue.Drain(12.99);  // the server has the mail, but the result is not due yet
    EXPECT_FALSE(send->IsDone());
    EXPECT_TRUE(rig.outputs.all().empty());
    // The client's clock and the drain's time are moved together, as a real frame would have them.
    rig.now = 13;
    rig.queue.Drain(13.0);
    ASSERT_TRUE(send->IsDone());
    EXPECT_EQ(send->error(), "");
    std::vector<Output> outputs = rig.outputs.all();
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].time, 13.0);  // the frame the result reached, not the send's
}

// At quit a send in flight is waited for and its result handed over then, within its limit,
// whether the server takes it or never answers; the queue no longer hands it over after.
TEST(SmtpClient, AQuitWaitsForTheSendsInFlightAndHandsTheirResultsOver) {
    TestCertificates certs;
    SmtpTestServer server(certs, {"trusted", kMailbox, kPassword});
    SmtpTestServer silent(certs, {"", "", "", true});
    struct Case {
        const char* what;
        int port;
        // What one send should add to each count. `received` is counted at the accepting server in
        // both cases, so it stays 0 when the mail goes to the silent one.
        std::size_t succeeded, failed, received, outputs;
    };
    constexpr double kLimit = 1.0;
    for (const Case& c : {Case{"accepted", server.port(), 1, 0, 1, 1},
                          Case{"never answered", silent.port(), 0, 1, 0, 0}}) {
        SCOPED_TRACE(c.what);
        for (auto delivery :
             {CurlSmtpClient::Delivery::Repeatable, CurlSmtpClient::Delivery::Live}) {
            // The server is shared by all passes and keeps its mails, so each pass counts only
            // what it adds: on the second accepted pass 2 - 1 = 1.
            std::size_t before = server.Mails().size();
            ClientRig rig(certs, c.port, delivery, kLimit);
            rig.now = 2;
            auto send = rig.Send();
            EXPECT_EQ(rig.client->unfinished(), 1u);
            auto start = Clock::now();
            // Called with no drain before it, so the result can only have been handed over by this
            // call.
            QuitOutcome o = rig.client->FinishAtQuit();
            EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), kLimit + 1.0);
            ASSERT_TRUE(send->IsDone());
            EXPECT_EQ(o.waited, 1u);
            EXPECT_EQ(o.succeeded, c.succeeded);
            EXPECT_EQ(o.errors.size(), c.failed);
            EXPECT_EQ(o.stillInFlight(), 0u);
            EXPECT_EQ(server.Mails().size() - before, c.received);
            EXPECT_EQ(rig.outputs.all().size(), c.outputs);
            EXPECT_EQ(rig.client->unfinished(), 0u);
            // Far past the due time of 2 + 1 = 3: a result still queued would be handed over a
            // second time here and add another output.
            rig.queue.Drain(100);  // the queue's place of the result is spent
            EXPECT_EQ(rig.outputs.all().size(), c.outputs);
        }
    }
}

TEST(SmtpClient, AQuitWithNothingInFlightWaitsForNothing) {
    TestCertificates certs;
    SmtpTestServer server(certs, {"trusted", kMailbox, kPassword});
    ClientRig rig(certs, server.port(), CurlSmtpClient::Delivery::Repeatable, 3);
    auto send = rig.Send();
    // Drained straight after the send, at its due time of 0 + 3. The result must be there when the
    // drain returns, so the drain itself has to wait for the worker if the server is slower.
    rig.queue.Drain(3.0);
    ASSERT_TRUE(send->IsDone());
    QuitOutcome o = rig.client->FinishAtQuit();
    EXPECT_EQ(o.waited, 0u);
    // Still one output: the quit must not hand over again what the drain already delivered.
    EXPECT_EQ(rig.outputs.all().size(), 1u);
}

TEST(SmtpClient, ASendThatCannotStartEndsAtOnceWithItsReasonAndNeverConnects) {
    TestCertificates certs;
    SmtpTestServer server(certs, {"trusted", kMailbox, kPassword});
    struct Case {
        const char* what;
        std::string mailbox;
        // Either read bit beyond the owner's is enough to refuse the file: 040 for the group in
        // 0640, 004 for others in 0604.
        mode_t passwordMode;
        const char* error;
    };
    for (const Case& c : {Case{"no mailbox", "", 0600, "no mailbox configured"},
                          Case{"group-readable password", kMailbox, 0640, "chmod 600"},
                          Case{"world-readable password", kMailbox, 0604, "chmod 600"}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        MailSettings s;
        s.mailbox = c.mailbox;
        s.smtpHost = "127.0.0.1";
        s.smtpPort = server.port();
        s.passwordFile = dir.Write("password", std::string(kPassword) + "\n").string();
        ::chmod(s.passwordFile.c_str(), c.passwordMode);
        HandOverQueue queue;
        Outputs outputs;
        CurlSmtpClient client(s, {queue, outputs, [] { return 0.0; }});
        auto send = client.Send({c.mailbox, {c.mailbox}, "subject", "body"});
        // No drain comes before this check: the send must already be finished when Send returns,
        // with nothing left in the queue.
        ASSERT_TRUE(send->IsDone());
        EXPECT_NE(send->error().find(c.error), std::string::npos) << send->error();
        EXPECT_EQ(send->error().find(kPassword), std::string::npos);
        EXPECT_EQ(queue.pending(), 0u);
        EXPECT_TRUE(outputs.all().empty());
    }
    // Checked after the loop because the cases share one server: none of them may have reached a
    // login.
    EXPECT_TRUE(server.Logins().empty());
    EXPECT_TRUE(server.Mails().empty());
}

TEST(SmtpClient, ThePasswordComesFromTheEnvironmentBeforeAnyFile) {
    ::setenv(kSmtpPasswordVariable, "from-env", 1);
    // The path names no file, so the password can only have come from the variable.
    EXPECT_EQ(ReadSmtpPassword("/nonexistent").password, "from-env");
    ::unsetenv(kSmtpPasswordVariable);
    // Needs the variable cleared first. It belongs to the whole process, so left set it would also
    // win over the password files of tests that run later. With neither source the lookup holds no
    // password, and its error names the variable to set.
    PasswordLookup none = ReadSmtpPassword("");
    EXPECT_FALSE(none.password);
    EXPECT_NE(none.error.find(kSmtpPasswordVariable), std::string::npos);
}

TEST(SmtpClient, AClientDestroyedMidSendStopsItsWorkerPromptly) {
    TestCertificates certs;
    SmtpTestServer silent(certs, {"", "", "", true});
    std::shared_ptr<const MailSend> send;
    auto start = Clock::now();
    {
        // With a limit of 30 s, a destructor that waited for the send to time out would break the
        // 5 s bound below.
        ClientRig rig(certs, silent.port(), CurlSmtpClient::Delivery::Live, 30);
        send = rig.Send();
        // Gives the worker time to get under way, so that the client is destroyed during the send
        // and not before it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 5.0);
    EXPECT_FALSE(send->IsDone());  // its result was dropped with the client's queue
}

}  // namespace
}  // namespace fg::test
