// The log: diagnostics of the game, with their exact texts. Safe to call from any thread; a line
// written off the main thread carries the game time of the last frame.
#pragma once

#include <string_view>

namespace fg {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    virtual ~Log() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
};

}  // namespace fg
