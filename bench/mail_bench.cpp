// The feedback mail's costs: a send in flight must not slow the frames, and a send to a server
// on the loopback must be quick.
//
//   BM_Level1FrameWhileMailing    frames of level 1 with the ball in flight, in two sessions
//                                 that take turns in chunks (bench/alternating_chunks.h): one
//                                 with no send, one while a send waits on a server that never
//                                 answers, the worst case for a send on the main thread.
//                                 "idle_us" and "mailing_us" per frame; "ratio" of the two.
//                                 Target: equal within noise.
//   BM_MailToLoopbackServer       one mail over STARTTLS and login to aiosmtpd on 127.0.0.1
//                                 (tests/servers/smtp_test_server.py), from the send to its
//                                 result on the main thread. Target: under 100 ms.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/session.h"
#include "bench/alternating_chunks.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace {

namespace fs = std::filesystem;
const std::string kScript = std::string(FG_SOURCE_DIR) + "/tests/servers/smtp_test_server.py";
constexpr const char* kMailbox = "feedback@flickgoal.test";
constexpr const char* kPassword = "bench-password";

// A loopback port that accepts connections (the kernel's backlog) and never answers.
class SilentPort {
public:
    SilentPort() {
        mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mSocket, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(mSocket, 16);
        socklen_t len = sizeof a;
        ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~SilentPort() { ::close(mSocket); }
    int port = 0;

private:
    int mSocket = -1;
};

int FreePort() {
    SilentPort probe;
    return probe.port;
}

bool Accepts(int port) {
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(std::uint16_t(port));
    bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

fs::path ScratchDir() {
    fs::path dir =
        fs::temp_directory_path() / ("flickgoal-bench-mail-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

fg::MailSettings Mail(const fs::path& dir, int port, double timeLimit) {
    fg::MailSettings m;
    m.mailbox = kMailbox;
    m.smtpHost = "127.0.0.1";
    m.smtpPort = port;
    m.caBundle = (dir / "ca.crt").string();
    m.timeLimit = timeLimit;
    m.passwordFile = (dir / "password").string();
    std::ofstream(m.passwordFile) << kPassword << "\n";
    ::chmod(m.passwordFile.c_str(), 0600);
    return m;
}

// Level 1 in the window's live hand-over (no frame waits for a send), its ball put back on
// its spot and kicked again every kKickFrames frames, so that every frame has it flying,
// landing or rolling.
class KickedLevel1 {
public:
    static constexpr long kKickFrames = 100;
    static constexpr fg::Vector3 kSpot{0, 0.25f, 0};  // m
    static constexpr fg::Vector3 kKick{1.5f, 4, 6};   // m/s: a lob that lands within the pitch

    explicit KickedLevel1(fg::MailSettings mail) : mSession(Options(std::move(mail))) {
        mSession.Launch(1);
        mSession.RunSeconds(1, 50);
        if (fg::GameObject* ball = mSession.world().Find("Ball")) {
            mBall = ball;
            mBody = ball->GetComponent<fg::Rigidbody>();
        }
    }
    bool ready() const { return mBody != nullptr; }
    fg::Session& session() { return mSession; }
    float ballSpeed() const { return mBody->velocity().Length(); }

    void Frame() {
        if (mFrame++ % kKickFrames == 0) {
            mBall->transform().SetPosition(kSpot);
            mBody->SetVelocity(kKick);
        }
        mSession.engine().Frame(0.02, mNoInput);
    }

private:
    static fg::SessionOptions Options(fg::MailSettings mail) {
        fg::SessionOptions options = fg::ShippedSessionOptions();
        options.headlessClock = false;
        options.settings.mail = std::move(mail);
        return options;
    }
    fg::Session mSession;
    const fg::InputFrame mNoInput{};
    fg::GameObject* mBall = nullptr;
    fg::Rigidbody* mBody = nullptr;
    long mFrame = 0;
};

void BM_Level1FrameWhileMailing(benchmark::State& state) {
    using fg::bench::TimeChunk;
    fs::path dir = ScratchDir();
    SilentPort silent;
    KickedLevel1 idle(Mail(dir, silent.port, 600)), mailing(Mail(dir, silent.port, 600));
    if (!idle.ready() || !mailing.ready()) {
        state.SkipWithError("level 1 has no Ball with a Rigidbody");
        return;
    }
    auto send = mailing.session().smtp().Send({kMailbox, {kMailbox}, "bench", "bench"});
    fg::bench::Clock::duration idleTime{}, mailingTime{};
    double speeds = 0;
    fg::bench::Alternate(
        state, [&] { idleTime += TimeChunk([&] { idle.Frame(); }); },
        [&] { mailingTime += TimeChunk([&] { mailing.Frame(); }); },
        [&] { speeds += idle.ballSpeed() + mailing.ballSpeed(); });
    double idleUs = fg::bench::MicrosPerFrame(state, idleTime),
           mailingUs = fg::bench::MicrosPerFrame(state, mailingTime);
    state.counters["idle_us"] = idleUs;
    state.counters["mailing_us"] = mailingUs;
    state.counters["ratio"] = mailingUs / idleUs;
    // The ball's mean speed at the ends of the chunks: above 0 when the frames moved it.
    state.counters["ball_mps"] = speeds / (2 * double(state.iterations()));
    // 1 while the measured send is still waiting on the server: the frames ran beside it.
    state.counters["in_flight"] = double(mailing.session().smtp().inFlight());
    fs::remove_all(dir);
}
BENCHMARK(BM_Level1FrameWhileMailing)->Unit(benchmark::kMillisecond);

void BM_MailToLoopbackServer(benchmark::State& state) {
    fs::path dir = ScratchDir();
    std::string python = "/usr/bin/python3 " + kScript;
    if (std::system((python + " certs " + dir.string()).c_str()) != 0) {
        state.SkipWithError("could not make the test certificates");
        return;
    }
    int port = FreePort();
    std::string serve = python + " serve --out " + dir.string() + " --cert " +
                        (dir / "trusted.crt").string() + " --key " +
                        (dir / "trusted.key").string() + " --user " + kMailbox + " --password " +
                        kPassword + " --port " + std::to_string(port) + " >/dev/null 2>&1";
    FILE* server = ::popen(serve.c_str(), "w");  // it serves until its input closes
    for (int i = 0; i < 200 && !Accepts(port); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fg::HandOverQueue queue;
    fg::Outputs outputs;
    double now = 0;
    fg::CurlSmtpClient client(Mail(dir, port, 10), {queue, outputs, [&] { return now; },
                                                    fg::CurlSmtpClient::Delivery::Live});
    int failed = 0;
    for (auto _ : state) {
        auto send = client.Send({kMailbox, {kMailbox}, "Flick Goal Review : 5", "No Issues"});
        while (!send->IsDone()) {
            queue.Drain(now);
            std::this_thread::yield();
        }
        failed += !send->error().empty();
    }
    state.counters["failed"] = failed;
    ::pclose(server);
    fs::remove_all(dir);
}
BENCHMARK(BM_MailToLoopbackServer)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
