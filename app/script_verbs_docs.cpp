// The script verbs' table as text: `flickgoal sim --help`'s verb list, docs/script.md and the
// script fuzz target's dictionary.
#include <algorithm>
#include <sstream>

#include "app/script_verbs.h"

namespace fg {

namespace {
// `lead`, then `text` broken at blanks into lines of at most 100 characters, the lines after
// the first indented by `indent`.
std::string Wrapped(std::string lead, std::string_view text, std::size_t indent) {
    constexpr std::size_t kWidth = 100;
    std::string out = lead, line = lead;
    std::istringstream words{std::string(text)};
    bool first = true;
    for (std::string word; words >> word; first = false) {
        if (!first && line.size() + 1 + word.size() > kWidth) {
            out.append("\n").append(indent, ' ');
            line = std::string(indent, ' ');
        } else if (!first) {
            out += " ";
            line += " ";
        }
        out += word;
        line += word;
    }
    return out + "\n";
}

// A table cell's text: a '|' of its own would end the cell. Texts here are built by appending:
// GCC 12 misjudges a literal prepended to a temporary (-Wrestrict) at -O3.
std::string Cell(std::string_view text) {
    std::string out;
    for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}
}  // namespace

std::string ScriptVerbsHelp() {
    std::string out;
    for (const ScriptVerbRow& row : ScriptVerbs())
        for (const ScriptForm& form : row.forms) {
            std::string usage = "  ";
            usage.append(row.name);
            if (!form.arguments.empty()) usage.append(" ").append(form.arguments);
            usage.resize(std::max<std::size_t>(usage.size() + 1, 41), ' ');
            out += Wrapped(usage, form.help, 41);
        }
    std::string ranges;
    for (const ScriptArgument& a : ScriptArguments())
        ranges.append(ranges.empty() ? "" : "; ")
            .append(a.names)
            .append(" ")
            .append(ScriptNumberText(a.min))
            .append(" to ")
            .append(ScriptNumberText(a.max));
    return out + Wrapped("Ranges: ", ranges + ".", 2) +
           "NETWORK: AdMob, ironSource, UnityAds; FORMAT: interstitial, rewarded, banner.\n";
}

std::string ScriptReference() {
    std::string out = "| verb | arguments | what it does |\n|---|---|---|\n";
    for (const ScriptVerbRow& row : ScriptVerbs())
        for (const ScriptForm& form : row.forms)
            out.append("| `")
                .append(row.name)
                .append("` | ")
                .append(form.arguments.empty() ? "" : "`")
                .append(Cell(form.arguments))
                .append(form.arguments.empty() ? "" : "`")
                .append(" | ")
                .append(Cell(form.help))
                .append(" |\n");
    out += "\n| argument | from | to | unit |\n|---|---|---|---|\n";
    for (const ScriptArgument& a : ScriptArguments())
        out.append("| ")
            .append(a.names)
            .append(" | ")
            .append(ScriptNumberText(a.min))
            .append(" | ")
            .append(ScriptNumberText(a.max))
            .append(" | ")
            .append(a.unit)
            .append(" |\n");
    return out;
}

std::vector<std::string> ScriptDictionaryWords() {
    std::vector<std::string> words;
    auto add = [&](std::string word) {
        if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
    };
    for (const ScriptVerbRow& row : ScriptVerbs()) {
        add(std::string(row.name));
        for (const ScriptForm& form : row.forms) {
            // An action word: the lower-case first word of a form ("fill", "receive").
            std::string_view first = form.arguments.substr(0, form.arguments.find(' '));
            if (!first.empty() && std::islower(static_cast<unsigned char>(first[0])) &&
                first.find('|') == std::string_view::npos)
                add(std::string(first));
        }
    }
    return words;
}

}  // namespace fg
