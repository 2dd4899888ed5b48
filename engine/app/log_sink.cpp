#include "engine/app/log_sink.h"

namespace fg {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void LogSink::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mLock);
    mLines.push_back({mTime.load(std::memory_order_relaxed), level, std::string(text)});
    if (mEcho) mEcho(mLines.back());
}

void LogSink::SetEcho(Echo echo) {
    std::lock_guard lock(mLock);
    mEcho = std::move(echo);
}

std::vector<LogLine> LogSink::lines() const {
    std::lock_guard lock(mLock);
    return mLines;
}

}  // namespace fg
