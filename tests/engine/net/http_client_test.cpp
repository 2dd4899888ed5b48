// The HTTP client against a real HTTPS server on 127.0.0.1: what a GET hands back for good,
// misbehaving, untrusted and dead servers and for shipped files, and the frames at which the
// results reach the main thread.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/net/curl_http_client.h"
#include "tests/servers/http_server.h"

namespace fg::test {
namespace {

using Clock = std::chrono::steady_clock;
// Served as game.json and expected back byte for byte.
const std::string kDocument = R"({"rows":[{"mkey":"showads","mvalues":"yes"}]})";

// A client with its own hand-over queue, game clock and outputs.
struct ClientRig {
    ClientRig(const TestCertificates& certs, HttpSettings s = {},
              CurlHttpClient::Delivery delivery = CurlHttpClient::Delivery::Repeatable) {
        // The settings are a copy, so the test's certificate authority goes in here without
        // touching the caller's.
        s.caBundle = certs.file("ca.crt").string();
        latency = s.repeatableLatency;
        // The clock lambda keeps this rig's address, so a rig must stay where it was built.
        client = std::make_unique<CurlHttpClient>(
            s, CurlHttpClient::Context{queue, outputs, [this] { return now; }, delivery, {}});
    }
    // Repeatable delivery: the GET, then the frame at which its result is due.
    std::shared_ptr<const WebRequest> Fetch(const std::string& url,
                                            ReplyKind kind = ReplyKind::Document) {
        // The result is due one latency after the request, so this single frame delivers it,
        // waiting for the worker if need be. That holds for repeatable delivery only.
        auto get = client->Get(url, kind);
        Frame(now + latency);
        return get;
    }
    void Frame(double time) {
        // The clock moves before the queue is drained, so code run by the drain reads the new
        // time.
        now = time;
        queue.SetTime(now);
        queue.Drain(now);
    }

    HandOverQueue queue;
    Outputs outputs;
    double now = 0;
    double latency = 0;
    // Declared last and so destroyed first, while the queue, the outputs and the clock it was
    // built with still exist.
    std::unique_ptr<CurlHttpClient> client;
};

struct Served {
    TestCertificates certs;
    TempDir root;
    std::unique_ptr<HttpsTestServer> server;
    explicit Served(const std::string& certificate = "trusted") {
        root.Write("game.json", kDocument);
        server = std::make_unique<HttpsTestServer>(certs, root.path(), certificate);
    }
};

TEST(HttpClient, RepliesWhateverTheirStatusAndTransportFailuresWithTheirCause) {
    Served served;
    // Limits small enough for the table to reach from both sides: 4096 bytes pass and 4097 fail,
    // three redirects pass and four fail, 0.3 s passes and 5 s times out. The 5000-byte picture
    // shows that the document cap does not bind pictures.
    HttpSettings s;
    s.totalTimeout = 1.5;
    s.documentCap = 4096;
    s.maxRedirects = 3;
    struct Case {
        std::string path;
        ReplyKind kind;
        long status;            // 0: a transport failure
        std::string errorPart;  // in the error of a failure
        std::string text;       // the reply of a success
    } cases[] = {
        {"/files/game.json", ReplyKind::Document, 200, "", kDocument},
        {"/status/500/game.json", ReplyKind::Document, 500, "", kDocument},
        {"/status/404/game.json", ReplyKind::Document, 404, "", kDocument},
        {"/redirect/3/game.json", ReplyKind::Document, 200, "", kDocument},
        {"/slow/0.3/game.json", ReplyKind::Document, 200, "", kDocument},
        {"/size/4096", ReplyKind::Document, 200, "", std::string(4096, 'x')},
        {"/size/5000", ReplyKind::Picture, 200, "", std::string(5000, 'x')},
        {"/redirect/4/game.json", ReplyKind::Document, 0, "redirect", ""},
        {"/loop", ReplyKind::Document, 0, "redirect", ""},
        {"/size/4097", ReplyKind::Document, 0, "over its cap of 4096 bytes", ""},
        {"/chunked/100000", ReplyKind::Document, 0, "over its cap of 4096 bytes", ""},
        {"/slow/5/game.json", ReplyKind::Document, 0, "Timeout", ""},
        {"/endless", ReplyKind::Picture, 0, "Timeout", ""},
        {"/garbage", ReplyKind::Document, 0, "failed: ", ""},
    };
    ClientRig rig(served.certs, s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto started = Clock::now();
        auto get = rig.Fetch(served.server->url(c.path), c.kind);
        ASSERT_TRUE(get->IsDone());
        // Above the time-out of 1.5 s but below the 5 s of the slowest path, so waiting for that
        // reply to end would fail.
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(3));  // the time-out holds
        // An HTTP error such as 404 or 500 is still a reply with its text; only a transfer without
        // a reply counts as failed.
        EXPECT_EQ(get->failed(), c.status == 0);
        EXPECT_EQ(get->status(), c.status);
        EXPECT_EQ(get->text(), c.text);
        EXPECT_NE(get->error().find(c.errorPart), std::string::npos) << get->error();
        EXPECT_EQ(get->error().find('\n'), std::string::npos);
    }
    EXPECT_EQ(rig.outputs.all().size(), std::size(cases));  // one "request" output each
}

TEST(HttpClient, UntrustedRefusedAndForeignAddressesFail) {
    Served stranger("stranger"), wronghost("wronghost");
    ClientRig rig(stranger.certs);
    ClientRig wrongRig(wronghost.certs);
    TempDir files;
    auto shipped = files.Write("game.json", kDocument);
    // A case names its rig because the two servers have certificates of their own, and a client
    // takes its authority file when it is built.
    struct Case {
        ClientRig& rig;
        std::string url;
        std::string errorPart;
    } cases[] = {
        {rig, stranger.server->url("/files/game.json"), "SSL"},
        {wrongRig, wronghost.server->url("/files/game.json"), "SSL"},
        {rig, "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/x", "connect"},
        {rig, "file://" + (files.path() / "missing.json").string(), "failed: "},
        {rig, "http://127.0.0.1:1/game.json", "only https:// and file://"},
        {rig, "ftp://127.0.0.1/game.json", "only https:// and file://"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto get = c.rig.Fetch(c.url);
        ASSERT_TRUE(get->IsDone());
        EXPECT_TRUE(get->failed());
        EXPECT_NE(get->error().find(c.errorPart), std::string::npos) << get->error();
    }
    auto good = rig.Fetch("file://" + shipped.string());
    EXPECT_FALSE(good->failed()) << good->error();
    EXPECT_EQ(good->text(), kDocument);
}

TEST(HttpClient, PostsJsonWithItsHeadersAndRefusesHeadersThatAddLines) {
    Served served;
    ClientRig rig(served.certs);
    // Posts and runs the frame at which the reply is due, as Fetch does for a GET.
    auto echo = [&](JsonPost post) {
        auto request = rig.client->Post(std::move(post), ReplyKind::Document);
        rig.Frame(rig.now + rig.latency);
        EXPECT_TRUE(request->IsDone());
        return request;
    };
    auto posted = echo({served.server->url("/echo"), R"({"a":1})", {"X-Authorization: T-1"}});
    ASSERT_FALSE(posted->failed()) << posted->error();
    auto reply = nlohmann::json::parse(posted->text());
    EXPECT_EQ(reply["body"], R"({"a":1})");
    EXPECT_EQ(reply["content_type"], "application/json");
    EXPECT_EQ(reply["headers"]["x-authorization"], "T-1");
    // Reads the last member of the newest output, so it depends on the method being written last.
    EXPECT_EQ(rig.outputs.all().back().members.back().second, OutputValue("POST"));

    struct Case {
        std::string url, header, errorPart;
    } refused[] = {
        {served.server->url("/echo"), "X-A: 1\r\nX-B: 2", "a header is not one"},
        {served.server->url("/echo"), "no colon", "a header is not one"},
        {served.server->url("/echo"), ": empty name", "a header is not one"},
        {"file:///tmp/x.json", "X-A: 1", "only https://"},
        {"http://127.0.0.1:1/echo", "X-A: 1", "only https://"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.header);
        auto request = rig.client->Post({c.url, "{}", {c.header}}, ReplyKind::Document);
        ASSERT_TRUE(request->IsDone());  // at once, no transfer started
        EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
    }
    auto missing = echo({served.server->url("/nothing"), "{}", {}});
    EXPECT_FALSE(missing->failed());
    EXPECT_EQ(missing->status(), 404);
}

TEST(HttpClient, RepeatableResultsArriveAtTheirDueFrameHoweverFastTheServer) {
    Served served;
    HttpSettings s;
    s.repeatableLatency = 0.25;
    ClientRig rig(served.certs, s);
    // The path is a std::string so that the == below compares the text and not two pointers.
    for (std::string path : {"/files/game.json", "/slow/0.5/game.json"}) {
        SCOPED_TRACE(path);
        double start = rig.now;
        auto get = rig.client->Get(served.server->url(path), ReplyKind::Document);
        // Waits in real time until the fast reply is in, which makes the next check meaningful:
        // the result exists and is still held back.
        if (path == "/files/game.json")
            while (rig.client->inFlight() > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Game time, 10 ms before the result is due; almost no real time has passed for the slow
        // path.
        rig.Frame(start + 0.24);
        EXPECT_FALSE(get->IsDone());  // the worker may be done: the frame is not due
        rig.Frame(start + 0.25);
        EXPECT_TRUE(get->IsDone());  // the due frame waits for a slow worker
        EXPECT_EQ(get->text(), kDocument);
    }
}

TEST(HttpClient, LiveResultsArriveWithoutAnyFrameWaiting) {
    Served served;
    ClientRig rig(served.certs, {}, CurlHttpClient::Delivery::Live);
    auto get = rig.client->Get(served.server->url("/slow/0.5/game.json"), ReplyKind::Document);
    int frames = 0;
    auto longest = Clock::duration::zero();
    auto end = Clock::now() + std::chrono::seconds(10);
    // The real-time limit ends the loop if the result never comes; the ASSERT after it then
    // reports that.
    while (!get->IsDone() && Clock::now() < end) {
        auto before = Clock::now();
        rig.Frame(rig.now + 0.01);
        longest = std::max(longest, Clock::now() - before);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(get->IsDone());
    EXPECT_EQ(get->text(), kDocument);
    // The reply takes 0.5 s and a round sleeps 10 ms, so frames must have gone on during the wait;
    // one frame that blocked until the reply would take far more than the 100 ms allowed below.
    EXPECT_GT(frames, 10);
    EXPECT_LT(longest, std::chrono::milliseconds(100));
}

TEST(HttpClient, ADestroyedClientStopsANeverEndingReply) {
    Served served;
    auto started = Clock::now();
    {
        ClientRig rig(served.certs);
        rig.client->Get(served.server->url("/endless"), ReplyKind::Picture);
        // Gives the transfer time to get under way, so that the client is destroyed in the middle
        // of a reply.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Destroying the client has to end the transfer; waiting for the reply to finish would
        // never return.
        rig.client.reset();
    }
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(3));
}

}  // namespace
}  // namespace fg::test
