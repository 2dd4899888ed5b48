#include "engine/app/log_sink.h"

#include <algorithm>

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

void LogSink::Write(LogLevel level, std::string_view text) {
    LogLine line{mTime.load(std::memory_order_relaxed), level, std::string(text)};
    {
        std::lock_guard lock(mLinesLock);
        if (mKeep > 0) {
            if (mLines.size() == mKeep) mLines.pop_front();
            mLines.push_back(line);
        }
    }
    std::lock_guard lock(mEchoLock);
    if (mEcho) mEcho(line);
}

void LogSink::KeepTrace(double time, std::string_view text) {
    std::lock_guard lock(mLinesLock);
    if (mKeep == 0) return;
    if (mLines.size() == mKeep) mLines.pop_front();
    mLines.push_back({time, LogLevel::Info, std::string(text), true});
}

void LogSink::SetEcho(Echo echo) {
    std::lock_guard lock(mEchoLock);
    mEcho = std::move(echo);
}

std::vector<LogLine> LogSink::lines(std::size_t last) const {
    std::lock_guard lock(mLinesLock);
    auto first = mLines.end() - std::ptrdiff_t(std::min(last, mLines.size()));
    return {first, mLines.end()};
}

}  // namespace fg
