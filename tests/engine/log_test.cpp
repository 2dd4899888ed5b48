// The log keeps its lines whole and in order per thread when several threads write at once, keeps
// only its tail when bounded, and echoes without holding up its readers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include "engine/host/log_sink.h"

namespace fg::test {
namespace {

// "thread T line I" from T's writes, in the order T wrote them.
void ExpectEachThreadInOrder(const std::vector<std::string>& texts, int threads) {
    std::vector<int> next(std::size_t(threads), -1);
    for (const std::string& text : texts) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(text.c_str(), "thread %d line %d", &t, &i), 2) << text;
        ASSERT_TRUE(t >= 0 && t < threads) << text;
        EXPECT_GT(i, next[std::size_t(t)]) << text;
        next[std::size_t(t)] = i;
    }
}

std::vector<std::string> Texts(const std::vector<LogLine>& lines) {
    std::vector<std::string> texts;
    for (const LogLine& l : lines) texts.push_back(l.text);
    return texts;
}

TEST(LogSink, LinesFromManyThreadsArriveWholeAndInTheirOrder) {
    constexpr int kThreads = 4, kLines = 500;
    for (std::size_t keep : {LogSink::kKeepAll, std::size_t(50)}) {
        SCOPED_TRACE(keep);
        LogSink log(keep);
        log.SetTime(1.5);
        std::vector<std::string> echoed;  // unguarded: echoes never run at once
        log.SetEcho([&](const LogLine& l) { echoed.push_back(l.text); });
        std::atomic<bool> writing{true};
        std::thread reader([&] {
            while (writing) ExpectEachThreadInOrder(Texts(log.lines(10)), kThreads);
        });
        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; ++t)
            writers.emplace_back([&log, t] {
                for (int i = 0; i < kLines; ++i)
                    log.Info("thread " + std::to_string(t) + " line " + std::to_string(i));
            });
        for (auto& w : writers) w.join();
        writing = false;
        reader.join();

        auto lines = log.lines();
        ASSERT_EQ(lines.size(), std::min(keep, std::size_t(kThreads * kLines)));
        ASSERT_EQ(echoed.size(), std::size_t(kThreads * kLines));
        ExpectEachThreadInOrder(Texts(lines), kThreads);
        ExpectEachThreadInOrder(echoed, kThreads);
        for (const LogLine& l : lines) {
            EXPECT_EQ(l.time, 1.5);
            EXPECT_EQ(l.level, LogLevel::Info);
        }
    }
}

TEST(LogSink, ABoundedLogKeepsItsNewestLinesAndEchoesEveryOne) {
    struct Case {
        std::size_t keep, last;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {LogSink::kKeepAll, LogSink::kKeepAll, {"0", "1", "2", "3", "4"}},
        {LogSink::kKeepAll, 2, {"3", "4"}},
        {3, LogSink::kKeepAll, {"2", "3", "4"}},
        {3, 2, {"3", "4"}},
        {3, 0, {}},
        {0, LogSink::kKeepAll, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "keep " << c.keep << ", last " << c.last);
        LogSink log(c.keep);
        int echoed = 0;
        log.SetEcho([&](const LogLine&) { ++echoed; });
        for (int i = 0; i < 5; ++i) log.Warning(std::to_string(i));
        EXPECT_EQ(Texts(log.lines(c.last)), c.kept);
        EXPECT_EQ(echoed, 5);
    }
}

// A console that blocks must not block the frame that reads the log for the overlay.
TEST(LogSink, ReadersDoNotWaitForAnEcho) {
    LogSink log;
    std::future<std::size_t> reader;  // out here, so that a reader left waiting is not waited for
    std::future_status readerWhileEchoing = std::future_status::deferred;
    log.SetEcho([&](const LogLine&) {
        reader = std::async(std::launch::async, [&] { return log.lines().size(); });
        readerWhileEchoing = reader.wait_for(std::chrono::seconds(10));
    });
    log.Info("slow console");
    EXPECT_EQ(readerWhileEchoing, std::future_status::ready);
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
}  // namespace fg::test
