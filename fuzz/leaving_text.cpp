#include "fuzz/leaving_text.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/outside_text.h"
#include "engine/host/log_sink.h"
#include "engine/host/outputs.h"

namespace fg::fuzz {

void CheckLeaves(std::string_view text) {
    LogSink log;
    log.Warning(text);
    Outputs outputs;
    outputs.Record(0, OutputKind::Push, {{"body", std::string(text)}});
    const LogLine line = log.lines().back();
    const std::string body = std::get<std::string>(outputs.all().back().members.back().second);
    (void)nlohmann::ordered_json{{"log", line.text}, {"body", body}}.dump();
    if (PrintedLine(line).find_first_of("\n\r") != std::string::npos) std::abort();
}

void CheckQuotes(std::string_view input, std::string_view message) {
    if (ValidUtf8(input) == input && ValidUtf8(message) != message) std::abort();
}

}  // namespace fg::fuzz
