// The engine's log: keeps its lines with their game time (every line, or the last few) and hands
// each to an optional echo. Safe from any thread; lines are kept in the order in which Write was
// entered. A line's text may quote anything from outside: it is kept as valid UTF-8 of at most
// kMaxLogLineBytes (engine/core/outside_text.h), and printed on one line by PrintedLine.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "platform/log.h"

namespace fg {

struct LogLine {
    double time;
    LogLevel level;
    std::string text;
    bool trace = false;  // an extra line a host asked for (its level then says nothing)
};
std::string_view LogLevelName(LogLevel level);  // "info", "warning", "error"
// "TIME LEVEL TEXT", the game time with three decimals, the level "trace" for a trace line, and
// the text's control characters escaped, so that a line of the log is one line of text.
std::string PrintedLine(const LogLine& line);

class LogSink final : public Log {
public:
    static constexpr std::size_t kKeepAll = std::numeric_limits<std::size_t>::max();

    // Called for each line on the thread that wrote it, after the line is kept and outside the
    // lock that guards the kept lines, so a slow console holds up no reader. Echoes never run at
    // once, and the lines of one thread are echoed in the order it wrote them (the lines of
    // different threads may be echoed in another order than they are kept).
    using Echo = std::function<void(const LogLine&)>;

    // Keeps the last `keep` lines: a headless run keeps all of them, a window a tail.
    explicit LogSink(std::size_t keep = kKeepAll) : mKeep(keep) {}

    void Write(LogLevel level, std::string_view text) override;
    void SetEcho(Echo echo);
    // Keeps a trace line, stamped `time`, among the others, and returns it as kept; it is not
    // echoed (the host that asked for it prints it).
    LogLine KeepTrace(double time, std::string_view text);
    // The game time stamped on lines from now on; the frame loop keeps it current.
    void SetTime(double time) { mTime.store(time, std::memory_order_relaxed); }
    // The kept lines, oldest first; `last` limits them to the newest ones.
    std::vector<LogLine> lines(std::size_t last = kKeepAll) const;

private:
    const std::size_t mKeep;
    mutable std::mutex mLinesLock;
    std::deque<LogLine> mLines;
    std::mutex mEchoLock;  // taken without mLinesLock held
    Echo mEcho;
    std::atomic<double> mTime{0};
};

}  // namespace fg
