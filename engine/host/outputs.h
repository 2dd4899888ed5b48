// Everything the game hands to the world, in order: links, toasts, dialogs, ads, mails,
// reminders, pushes, web requests and sounds. The headless report lists them; tests assert on them.
// Safe from any thread. A text member may carry outside text (a push's body, a downloaded title):
// it is kept as valid UTF-8 (engine/core/outside_text.h), its control characters as they are.
// The kinds and their members are one table (OutputKinds()), from which docs/outputs.md is made.
#pragma once

#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace fg {

enum class OutputKind {
    Link,
    Interstitial,
    Rewarded,
    Banner,
    Toast,
    Dialog,
    Mail,
    Reminder,
    Push,
    Sound,
    Request,
};

// One kind: its name in the report, the members it may carry and when it is recorded.
struct OutputKindRow {
    OutputKind kind;
    std::string_view name;     // "link": Output::kind and the report's "kind"
    std::string_view members;  // in Markdown, each with what it holds
    std::string_view doc;      // when it is recorded
};

// Every kind, in the order of OutputKind.
std::span<const OutputKindRow> OutputKinds();
std::string_view OutputKindName(OutputKind kind);
std::optional<OutputKind> ParseOutputKind(std::string_view name);
// docs/outputs.md after its marker: the table of kinds.
std::string OutputsReference();

using OutputValue = std::variant<std::string, double, bool>;

struct Output {
    double time;
    std::string kind;  // OutputKindName of the kind recorded
    std::vector<std::pair<std::string, OutputValue>> members;
};

class Outputs {
public:
    void Record(double time, OutputKind kind,
                std::vector<std::pair<std::string, OutputValue>> members);
    std::vector<Output> all() const;

private:
    mutable std::mutex mLock;
    std::vector<Output> mOutputs;
};

}  // namespace fg
