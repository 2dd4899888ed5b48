// The deployment settings as one table: each row is a key of the settings file with the member
// it sets, its type, range, unit, rule, secret flag and doc line. The settings reader, the
// reference of docs/settings.md and the settings fuzz target's dictionary all read this table, so
// a new setting is one row here and its member (with its default) in engine/host/settings.h.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/host/settings.h"

namespace fg {

// The member a row sets, reached from the whole settings (a section's member too).
template <auto Member>
auto& SettingAt(Settings& s) {
    return s.*Member;
}
template <auto Section, auto Member>
auto& SettingIn(Settings& s) {
    return (s.*Section).*Member;
}

// An object whose keys are the rows "KEY.NAME" that follow it in the table; a key of it may be a
// section again ("ads.AdMob", "ads.AdMob.banner").
struct SettingSection {
    // What a value that is not an object is told to be: "an object", and " of " this when given.
    std::string_view objectOf = {};
    // What a key the section does not have is told ("setting 'KEY' " and this); empty: "unknown
    // setting 'KEY'".
    std::string_view unknownKey = {};
};
// An object read by its own reader, which throws SettingsError naming `file` and the key.
// `check` judges each launch value of the record.
using SettingReader = void (*)(const nlohmann::json& value, const std::string& file,
                               const LaunchValueCheck& check, Settings& out);
// A key that is refused: it would hold a secret, which only the environment or an owner-only
// file may give (engine/host/secret.h).
struct SettingSecret {
    std::string_view noun;         // "the password": what the secret is
    std::string_view variable;     // "FLICKGOAL_SMTP_PASSWORD"
    std::string_view fileSetting;  // "mail.passwordFile"
};

using SettingMember =
    std::variant<SettingSection, SettingReader, SettingSecret, std::string& (*)(Settings&),
                 int& (*)(Settings&), std::int64_t& (*)(Settings&), float& (*)(Settings&),
                 double& (*)(Settings&), bool& (*)(Settings&),
                 std::vector<std::string>& (*)(Settings&)>;

// True for the alternatives that are a value's member (not a section, reader or secret).
template <class M>
constexpr bool kIsSettingValue = std::is_pointer_v<M> && !std::is_same_v<M, SettingReader>;

// What a text must be beyond its type, checked once its section's object is read.
enum class SettingRule {
    None,
    Https,  // empty, or an address starting with https://
    OneOf,  // one of the row's choices
    // Of a number: 0 or more, with no upper end; "is negative" once its section is read.
    NotNegative,
};

// Who reads a value: the host's services, or the game's own code (the launch's documents, the
// promotion, the cloud and push managers).
enum class SettingReaderOf { Host, Game };

struct SettingRow {
    std::string_view key;  // "mail.smtpPort": a section's keys carry its name and a dot
    SettingMember member;
    double min = 0, max = 0;     // a number's range, both ends included
    std::string_view unit = {};  // of a number: "s", "px", "bytes"; empty: none
    SettingRule rule = SettingRule::None;
    std::span<const std::string_view> choices = {};  // of a OneOf
    SettingReaderOf readBy = SettingReaderOf::Host;
    std::string_view doc;
};

// Every row, each section right before its keys, in the order of docs/settings.md; the ad
// networks' rows (by network, then format: fill, latency, failure) are made from their names.
std::span<const SettingRow> SettingRows();
// The row of a dotted key; null when there is none.
const SettingRow* FindSetting(std::string_view key);

// "text", "whole number", "number", "true or false", "list of texts", "object", "refused".
std::string_view SettingTypeName(const SettingRow& row);
// The row's default as docs/settings.md shows it, read from a default `Settings`.
std::string SettingDefault(const SettingRow& row);

// A value as a message quotes it: its JSON, cut to 40 characters on a whole character.
std::string ShownSettingValue(const nlohmann::json& value);

// docs/settings.md after its marker: every key with its type, range, default, unit and meaning.
std::string SettingsReference();
// Every key of the table as a fuzz dictionary entry ("\"smtpPort\""), each name once, in table
// order.
std::vector<std::string> SettingsDictionaryNames();

}  // namespace fg
