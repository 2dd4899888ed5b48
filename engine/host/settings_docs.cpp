// docs/settings.md and the settings fuzz target's key names, both read from the settings table.
#include <cstdio>
#include <set>
#include <type_traits>

#include "engine/host/settings_table.h"

namespace fg {

namespace {
// `digits` significant digits: a float's default shows as written, not as its binary value.
std::string Num(double v, int digits = 15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

// Tells Row whether the range column means anything: true for integer and floating-point members,
// false for texts, lists, flags, sections, readers and secrets.
bool IsNumber(const SettingRow& row) {
    return std::visit(
        [](auto member) {
            using M = decltype(member);
            // The test must be an if constexpr: asking for the result type of a section, reader or
            // secret called with Settings& would not compile.
            if constexpr (kIsSettingValue<M>) {
                using T = std::remove_reference_t<std::invoke_result_t<M, Settings&>>;
                return std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;
            } else {
                return false;
            }
        },
        row.member);
}

// Texts here are built by appending: GCC 12 misjudges a literal prepended to a temporary
// (-Wrestrict) at -O3.
std::string Code(std::string_view text) {
    std::string code = "`";
    code.append(text).append("`");
    return code;
}

// Extends the row's doc with what its member and rule imply, so the table need not say it twice.
// push.targeting, for example, ends in "; one of `playerIds` `subscriptionIds`".
std::string Meaning(const SettingRow& row) {
    std::string meaning(row.doc);
    if (auto* secret = std::get_if<SettingSecret>(&row.member))
        meaning.append(": ")
            .append(secret->noun)
            .append(" is a secret, read from ")
            .append(Code(secret->variable))
            .append(" or ")
            .append(Code(secret->fileSetting));
    if (row.rule == SettingRule::Https) meaning += "; empty or https:// only";
    if (row.rule == SettingRule::OneOf) {
        meaning += "; one of";
        for (std::string_view choice : row.choices) meaning.append(" ").append(Code(choice));
    }
    return meaning;
}

// Makes one table line, its cells in the column order of kHeader; a column added to one must be
// added to the other. mail.smtpPort gives whole number, 1 to 65535, 587, an empty unit and host.
std::string Row(const SettingRow& row) {
    // NotNegative is asked before min and max are printed, since such a row may have an infinite
    // max.
    std::string range = !IsNumber(row) ? ""
                        : row.rule == SettingRule::NotNegative
                            ? "0 or more"
                            : Num(row.min) + " to " + Num(row.max);
    std::string out = "| ";
    for (const std::string& cell :
         {Code(row.key), std::string(SettingTypeName(row)), range, SettingDefault(row),
          std::string(row.unit), std::string(row.readBy == SettingReaderOf::Game ? "game" : "host"),
          Meaning(row)})
        out.append(cell).append(" | ");
    // The last cell leaves "| " at the end; its trailing space becomes the line end.
    out.back() = '\n';
    return out;
}

constexpr const char* kHeader =
    "| setting | type | range | default | unit | read by | meaning |\n"
    "|---|---|---|---|---|---|---|\n";
}  // namespace

std::string_view SettingTypeName(const SettingRow& row) {
    return std::visit(
        [](auto member) -> std::string_view {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, SettingSecret>) {
                return "refused";
            } else if constexpr (!kIsSettingValue<M>) {
                return "object";
            } else {
                using T = std::remove_reference_t<std::invoke_result_t<M, Settings&>>;
                // The tests run from special to general: bool is an integral type too, so it must
                // be answered before "whole number". What is left at the end is float or double.
                if constexpr (std::is_same_v<T, std::string>) return "text";
                if constexpr (std::is_same_v<T, std::vector<std::string>>) return "list of texts";
                if constexpr (std::is_same_v<T, bool>) return "true or false";
                if constexpr (std::is_integral_v<T>) return "whole number";
                return "number";
            }
        },
        row.member);
}

std::string SettingDefault(const SettingRow& row) {
    // A fresh Settings supplies the values, so the defaults shown follow the member initializers
    // and cannot drift from them.
    Settings defaults;
    return std::visit(
        [&](auto member) -> std::string {
            using M = decltype(member);
            // Sections, readers and secrets have no single value to show, so their cell stays
            // empty.
            if constexpr (!kIsSettingValue<M>) {
                return "";
            } else {
                const auto& value = member(defaults);
                using T = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::string>)
                    return value.empty() ? "empty" : std::string("\"").append(value).append("\"");
                else if constexpr (std::is_same_v<T, std::vector<std::string>>)
                    return value.empty() ? "none" : std::to_string(value.size()) + " ids";
                else if constexpr (std::is_same_v<T, bool>)
                    return value ? "true" : "false";
                else if constexpr (std::is_same_v<T, float>)
                    return Num(double(value), 7);
                else
                    return Num(double(value));
            }
        },
        row.member);
}

std::string SettingsReference() {
    std::string out = "## Keys of the file\n\n";
    out += kHeader;
    // One pass in table order, where a top-level section closes the current table and opens its
    // own. Rows therefore land under the section last met: a section's keys must follow its row,
    // and plain top-level keys must come before the first section.
    for (const SettingRow& row : SettingRows()) {
        // A section within a section is a row of the outer one's table.
        if (std::holds_alternative<SettingSection>(row.member) &&
            row.key.find('.') == std::string_view::npos)
            out.append("\n## ")
                .append(Code(row.key))
                .append(": ")
                .append(row.doc)
                .append("\n\n")
                .append(kHeader);
        else
            out += Row(row);
    }
    out +=
        "\n## The game's own values\n\nRead by the game's code, not by the host's services: the "
        "host hands them to the game whole (`GameSettings`, platform/game_settings.h, through "
        "`App::game()`):";
    // A second pass, because game-read keys are scattered over the top level and several sections.
    for (const SettingRow& row : SettingRows())
        if (row.readBy == SettingReaderOf::Game) out.append(" ").append(Code(row.key));
    return out + ".\n";
}

// Gives one entry for each distinct last part of a key, quoted twice: fill becomes "\"fill\"", the
// outer quotes for the dictionary and the escaped ones as they stand in JSON.
std::vector<std::string> SettingsDictionaryNames() {
    std::vector<std::string> names;
    // The views point into the table's keys, which outlive this call.
    std::set<std::string_view> seen;
    for (const SettingRow& row : SettingRows()) {
        // Without a dot rfind gives npos, and npos + 1 wraps to 0, so the whole key is taken;
        // "ads.AdMob.banner.fill" gives "fill".
        std::string_view name = row.key.substr(row.key.rfind('.') + 1);
        // Names such as fill recur for each network and format; only the first is listed.
        if (seen.insert(name).second)
            names.push_back(std::string("\"\\\"").append(name).append("\\\"\""));
    }
    return names;
}

}  // namespace fg
