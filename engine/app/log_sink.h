// The engine's log: keeps every line with its game time and hands each to an optional echo.
// Safe from any thread; lines keep the order in which Write was entered.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/log.h"

namespace fg {

struct LogLine {
    double time;
    LogLevel level;
    std::string text;
};
std::string_view LogLevelName(LogLevel level);  // "info", "warning", "error"

class LogSink final : public Log {
public:
    // Called for each line, under the sink's lock (so echoes never interleave).
    using Echo = std::function<void(const LogLine&)>;

    void Write(LogLevel level, std::string_view text) override;
    void SetEcho(Echo echo);
    // The game time stamped on lines from now on; the frame loop keeps it current.
    void SetTime(double time) { mTime.store(time, std::memory_order_relaxed); }
    std::vector<LogLine> lines() const;

private:
    mutable std::mutex mLock;
    std::vector<LogLine> mLines;
    Echo mEcho;
    std::atomic<double> mTime{0};
};

}  // namespace fg
