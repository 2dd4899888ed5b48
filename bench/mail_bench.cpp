// The feedback mail's costs: a send in flight must not slow the frames, and a send to a server
// on the loopback must be quick.
//
//   BM_Level1FrameWhileMailing/0  a frame of level 1 with no send (the baseline)
//   BM_Level1FrameWhileMailing/1  the same while a send waits on a server that never answers,
//                                 the worst case for a send on the main thread. Target: equal.
//   BM_MailToLoopbackServer       one mail over STARTTLS and login to aiosmtpd on 127.0.0.1
//                                 (tests/messaging/smtp_test_server.py), from the send to its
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

namespace {

namespace fs = std::filesystem;
const std::string kScript = std::string(FG_SOURCE_DIR) + "/tests/messaging/smtp_test_server.py";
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

void BM_Level1FrameWhileMailing(benchmark::State& state) {
    fs::path dir = ScratchDir();
    SilentPort silent;
    fg::SessionOptions options = fg::ShippedSessionOptions();
    options.headlessClock = false;  // the window's live hand-over: no frame waits for a send
    options.settings.mail = Mail(dir, silent.port, 600);
    fg::Session session(options);
    session.Launch(1);
    session.RunSeconds(1, 50);
    std::shared_ptr<const fg::MailSend> send;
    if (state.range(0)) send = session.smtp().Send({kMailbox, {kMailbox}, "bench", "bench"});
    fg::InputFrame none;
    for (auto _ : state) session.engine().Frame(0.02, none);
    state.counters["in_flight"] = double(session.smtp().inFlight());
    fs::remove_all(dir);
}
BENCHMARK(BM_Level1FrameWhileMailing)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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
