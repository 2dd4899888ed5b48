/*
 * Passes each written line through two stages under separate locks: first into a queue of limited
 * length, then to the echo. Trace lines take the first stage only and go back to the caller.
 */
#include "engine/host/log_sink.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/outside_text.h"

namespace fg {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

std::string PrintedLine(const LogLine& line) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%.3f ", line.time);
    std::string_view level = line.trace ? std::string_view("trace") : LogLevelName(line.level);
    return std::string(stamp).append(level).append(" ").append(PrintableLine(line.text));
}

void LogSink::Write(LogLevel level, std::string_view text) {
    LogLine line{mTime.load(std::memory_order_relaxed), level, BoundedText(text, kMaxLogLineBytes)};
    {
        std::lock_guard lock(mLinesLock);
        // Without this test, a limit of 0 would call pop_front on an empty queue. With a limit of
        // 3, the fourth line pushes out the first.
        if (mKeep > 0) {
            if (mLines.size() == mKeep) mLines.pop_front();
            mLines.push_back(line);
        }
    }
    // Held while the echo runs, so an echo must not call Write or SetEcho: its thread already
    // holds this lock.
    std::lock_guard lock(mEchoLock);
    if (mEcho) mEcho(line);
}

LogLine LogSink::KeepTrace(double time, std::string_view text) {
    LogLine line{time, LogLevel::Info, BoundedText(text, kMaxLogLineBytes), true};
    std::lock_guard lock(mLinesLock);
    if (mKeep == 0) return line;
    if (mLines.size() == mKeep) mLines.pop_front();
    mLines.push_back(line);
    return line;
}

void LogSink::SetEcho(Echo echo) {
    std::lock_guard lock(mEchoLock);
    mEcho = std::move(echo);
}

std::vector<LogLine> LogSink::lines(std::size_t last) const {
    std::lock_guard lock(mLinesLock);
    // With 5 lines kept and last at 2, this starts at the fourth line; a larger last is cut to 5.
    auto first = mLines.end() - std::ptrdiff_t(std::min(last, mLines.size()));
    return {first, mLines.end()};
}

}  // namespace fg
