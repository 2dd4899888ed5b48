/*
 * Turns settings text into a Settings by walking the JSON and looking its keys up in the settings
 * table, whose rows say where a value goes and what it may be. Parse takes the top level and hands
 * each value to ReadKey, which stores it through Take, gives it to the row's own reader, refuses
 * it as a secret, or enters ReadSection, which calls ReadKey again for the keys inside. A fault is
 * thrown at once, so the first one met ends the load and no half-filled Settings is returned.
 */
#include "engine/host/settings.h"

#include <cstdio>
#include <type_traits>

#include "engine/core/outside_text.h"
#include "engine/host/settings_table.h"
#include "engine/json/json_reader.h"

namespace fg {

namespace {
using Json = nlohmann::json;

constexpr std::size_t kMaxSettingsBytes = 1 << 20;

// 15 digits keep the limits readable in messages: 0.1 prints as 0.1 and 253402300799 in full,
// without an exponent.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

SettingsError WrongType(const std::string& file, std::string_view key, const Json& j) {
    return SettingsError(file + ": setting '" + std::string(key) + "' has the wrong type (" +
                         ShownSettingValue(j) + ")");
}

// A value of the row's member type: a text, a list of texts, true or false, or a number (whole
// for an integer member) within the row's range.
template <class T>
void Take(const Json& j, const std::string& file, const SettingRow& row, T& out) {
    // bool comes first because it is an arithmetic type too; in the next branch it would demand a
    // number.
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) throw WrongType(file, row.key, j);
    } else if constexpr (std::is_arithmetic_v<T>) {
        // The spelling decides: for an integer member 5 is taken, while 5.0 and 5e0 are refused as
        // the wrong type.
        if (std::is_integral_v<T> ? !j.is_number_integer() : !j.is_number())
            throw WrongType(file, row.key, j);
        double v = j.get<double>();
        // The range is tested on the double, before the conversion to T can narrow it: 4294967297
        // for screenWidth is refused here, where an int could have wrapped to 1. NotNegative rows
        // are left to CheckRule.
        if (row.rule != SettingRule::NotNegative && !(v >= row.min && v <= row.max))
            throw SettingsError(file + ": setting '" + std::string(row.key) + "' must be from " +
                                Num(row.min) + " to " + Num(row.max) + ", got " +
                                ShownSettingValue(j));
    }
    // For texts and lists this conversion is the type check itself: it throws when the value, or
    // one element of a list, is not a text.
    try {
        out = j.get<T>();
    } catch (const Json::exception&) {
        throw WrongType(file, row.key, j);
    }
}

void ReadSection(const Json& j, const std::string& file, const SettingRow& section, Settings& out);

// Checks the value's type and range but not the row's rule. Rules are run by ReadSection, so they
// take effect on rows below a section, not on top-level ones.
void ReadKey(const Json& j, const std::string& file, const SettingRow& row,
             const LaunchValueCheck& check, Settings& out) {
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, SettingSection>)
                ReadSection(j, file, row, out);
            else if constexpr (std::is_same_v<M, SettingReader>)
                member(j, file, check, out);
            else if constexpr (std::is_same_v<M, SettingSecret>)
                throw SettingsError(file + ": setting '" + std::string(row.key) +
                                    "' is refused: " + std::string(member.noun) +
                                    " is a secret, read from " + std::string(member.variable) +
                                    " or " + std::string(member.fileSetting));
            else
                Take(j, file, row, member(out));
        },
        row.member);
}

// What a text must be beyond its type; checked once its section is read, so after the faults
// of the section's keys.
void CheckRule(const std::string& file, const SettingRow& row, Settings& s) {
    if (row.rule == SettingRule::NotNegative) {
        // std::get throws for any other member type, so this rule belongs on double members only.
        if (std::get<double& (*)(Settings&)>(row.member)(s) < 0)
            throw SettingsError(file + ": setting '" + std::string(row.key) + "' is negative");
        return;
    }
    auto* text = std::get_if<std::string& (*)(Settings&)>(&row.member);
    if (row.rule == SettingRule::None || !text) return;
    // The stored value is judged, not the JSON, so a default the file left alone must satisfy the
    // rule too once its section is present.
    const std::string& value = (*text)(s);
    std::string at = file + ": setting '" + std::string(row.key) + "' ";
    if (row.rule == SettingRule::Https) {
        if (!value.empty() && !value.starts_with("https://"))
            throw SettingsError(at + "must start with https://, got \"" + value + "\"");
        return;
    }
    // The match is exact, and an empty text passes only if it is among the choices.
    for (std::string_view choice : row.choices)
        if (value == choice) return;
    std::string choices;
    for (std::string_view choice : row.choices)
        choices += (choices.empty() ? "\"" : " or \"") + std::string(choice) + "\"";
    throw SettingsError(at + "is " + choices + ", got \"" + value + "\"");
}

void ReadSection(const Json& j, const std::string& file, const SettingRow& section, Settings& out) {
    std::string name(section.key);
    const auto& kind = std::get<SettingSection>(section.member);
    if (!j.is_object())
        throw SettingsError(file + ": setting '" + name + "' is an object" +
                            (kind.objectOf.empty() ? "" : " of " + std::string(kind.objectOf)));
    for (auto& [inner, v] : j.items()) {
        // The full key is built from the outside in: "fill" inside "ads.AdMob.banner" is looked up
        // as "ads.AdMob.banner.fill".
        std::string key = name + "." + inner;
        // A dotted name is not a way into a section below ("ads": {"AdMob.banner": ...}).
        const SettingRow* row = inner.find('.') == std::string::npos ? FindSetting(key) : nullptr;
        // A section with its own wording for unknown keys must be asked before the general message
        // below.
        if (!row && !kind.unknownKey.empty())
            throw SettingsError(file + ": setting '" + key + "' " + std::string(kind.unknownKey));
        if (!row) throw SettingsError(file + ": unknown setting '" + key + "'");
        ReadKey(v, file, *row, {}, out);
    }
    // The dot keeps "push" from also matching a longer top-level name that starts the same. Rows
    // of inner sections match as well and are checked again here, which changes nothing since
    // CheckRule only reads.
    for (const SettingRow& row : SettingRows())
        if (row.key.starts_with(name + ".")) CheckRule(file, row, out);
}
}  // namespace

std::string ShownSettingValue(const Json& j) {
    // Up to 40 bytes are shown whole; beyond that the cut is asked for at 37, which leaves room
    // for the three dots.
    std::string s = j.dump();
    return s.size() > 40 ? std::string(WholeCharacters(s, 37)) + "..." : s;
}

Settings Settings::Load(const std::filesystem::path& path, const LaunchValueCheck& check) {
    std::string file = path.string();
    try {
        // Parse converts the JsonError of its own parsing, so the catch below serves the reading
        // of the file.
        return Parse(ReadTextFile(path, file, kMaxSettingsBytes), file, check);
    } catch (const JsonError& e) {
        throw SettingsError(e.what());
    }
}

Settings Settings::Parse(std::string_view text, std::string_view shown,
                         const LaunchValueCheck& check) {
    std::string file(shown);
    Json doc;
    try {
        doc = ParseJson(text, shown, {.maxBytes = kMaxSettingsBytes, .maxDepth = 16});
    } catch (const JsonError& e) {
        throw SettingsError(e.what());
    }
    if (!doc.is_object()) throw SettingsError(file + ": settings are a JSON object");
    Settings s;
    for (auto& [key, v] : doc.items()) {
        // This skip applies to top-level keys; inside a section a key with "_" is looked up like
        // the others.
        if (key.starts_with("_")) continue;  // comments
        // A dotted name such as "mail.smtpHost" does exist in the table, but at the top level it
        // must be written as an object, so it counts as unknown.
        const SettingRow* row = key.find('.') == std::string::npos ? FindSetting(key) : nullptr;
        if (!row) throw SettingsError(file + ": unknown setting '" + key + "'");
        ReadKey(v, file, *row, check, s);
    }
    return s;
}

}  // namespace fg
