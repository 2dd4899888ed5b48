// The log keeps every line, whole and in order per thread, when several threads write at once.
#include <gtest/gtest.h>

#include <thread>

#include "engine/app/log_sink.h"

namespace fg::test {
namespace {

TEST(LogSink, LinesFromManyThreadsArriveWholeAndInTheirOrder) {
    LogSink log;
    log.SetTime(1.5);
    std::vector<std::string> echoed;
    log.SetEcho([&](const LogLine& l) { echoed.push_back(l.text); });
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&log, t] {
            for (int i = 0; i < 500; ++i) log.Info("thread " + std::to_string(t) + " line " + std::to_string(i));
        });
    for (auto& w : writers) w.join();
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2000u);
    EXPECT_EQ(echoed.size(), 2000u);
    int next[4] = {};
    for (const LogLine& l : lines) {
        int t = l.text[7] - '0';
        EXPECT_EQ(l.text, "thread " + std::to_string(t) + " line " + std::to_string(next[t]++));
        EXPECT_EQ(l.time, 1.5);
        EXPECT_EQ(l.level, LogLevel::Info);
    }
}

}  // namespace
}  // namespace fg::test
