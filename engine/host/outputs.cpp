/*
 * Records what the game does towards the outside, and describes each kind of such output in one
 * table. Names, parsing and the reference text all read that table, so they follow when a row is
 * added or changed. Record and all() share one list under a lock, so they may be called from
 * different threads.
 */
#include "engine/host/outputs.h"

#include "engine/core/outside_text.h"

namespace fg {

namespace {
using K = OutputKind;
constexpr OutputKindRow kKinds[] = {
    {K::Link, "link", "`value` (the address)", "the game opens a link"},
    {K::Interstitial, "interstitial", "`network`, `adUnit` (ad unit id or placement)",
     "a full-screen ad opens"},
    {K::Rewarded, "rewarded", "`network`, `adUnit` (ad unit id or placement)",
     "a rewarded ad opens"},
    {K::Banner, "banner", "`network`, `adUnit`, `action` (`shown` or `destroyed`)",
     "a banner appears or goes"},
    {K::Toast, "toast",
     "`text`, `shownAt` (game time it appears; toasts show one after another), `duration` (2 s)",
     "Android's UI thread takes it"},
    {K::Dialog, "dialog",
     "`title`, `message`, `yes`, `no` (the buttons' texts); or `title`, `pressed` (the text of "
     "the button pressed)",
     "a dialog appears; the player answers it"},
    {K::Mail, "mail", "`recipient`, `subject`, `body`",
     "the SMTP server has accepted a mail (its reply to the end of DATA; in the browser build the "
     "relay's 2xx), at the frame its result reaches the game; a send that fails leaves no output, "
     "only its error line"},
    {K::Reminder, "reminder", "`title`, `message`, `id`",
     "a local reminder falls due and is shown"},
    {K::Push, "push", "`title` (the product name when the notification has none), `body`",
     "a push notification shows as a system notification"},
    {K::Sound, "sound",
     "`name`, `volume` (0 to 1), `loop` (`true` for the crowd's loop; volume 0 stops it)",
     "the game makes a sound"},
    {K::Request, "request", "`url`, and `method` (`POST`) for a POST",
     "a GET or POST starts (docs/launch.md)"},
};

// Run at compile time: row 0 must be Link, row 1 Interstitial and so on. OutputKindName indexes
// the table by the enum's value, so swapped rows would record outputs under each other's names.
constexpr bool InEnumOrder() {
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (kKinds[i].kind != OutputKind(i)) return false;
    return true;
}
static_assert(InEnumOrder(), "a kind's row sits at its enum value");
}  // namespace

std::span<const OutputKindRow> OutputKinds() {
    return kKinds;
}

std::string_view OutputKindName(OutputKind kind) {
    return kKinds[std::size_t(kind)].name;
}

std::optional<OutputKind> ParseOutputKind(std::string_view name) {
    for (const OutputKindRow& row : kKinds)
        if (row.name == name) return row.kind;
    return std::nullopt;
}

std::string OutputsReference() {
    // Writes one Markdown row per kind, in table order. The texts go in unchanged, so a "|" in one
    // would split its cell.
    std::string out = "| kind | members | when |\n|---|---|---|\n";
    for (const OutputKindRow& row : kKinds)
        out += "| `" + std::string(row.name) + "` | " + std::string(row.members) + " | " +
               std::string(row.doc) + " |\n";
    return out;
}

void Outputs::Record(double time, OutputKind kind,
                     std::vector<std::pair<std::string, OutputValue>> members) {
    // The members were passed by value, so their texts can be repaired in place, before the lock
    // is taken; values of other types are left alone.
    for (auto& [name, value] : members)
        if (auto* text = std::get_if<std::string>(&value)) *text = ValidUtf8(*text);
    std::lock_guard lock(mLock);
    mOutputs.push_back({time, std::string(OutputKindName(kind)), std::move(members)});
}

std::vector<Output> Outputs::all() const {
    // The returned copy is complete before the lock is released, and it does not change as more
    // outputs are recorded.
    std::lock_guard lock(mLock);
    return mOutputs;
}

}  // namespace fg
