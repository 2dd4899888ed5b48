#include "app/script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/script_verbs.h"

namespace fg {

namespace {

ScriptEvent ParseLine(const ScriptLine& r, int fps) {
    ScriptEvent e;
    e.line = r.line;
    e.time = r.Number(0, 0, ScriptLimits::kMaxTime, "a time");
    e.frame = std::max<std::int64_t>(1, FramesToReach(e.time, fps));
    if (r.words.size() < 2) throw r.Error("expected 'TIME VERB ARGS'");
    const ScriptVerbRow* verb = FindScriptVerb(r.words[1]);
    if (!verb) throw r.Error("unknown verb '" + r.words[1] + "'");
    verb->parse(r, e, fps);
    e.row = verb;
    return e;
}

std::string WithoutByteOrderMark(const std::string& text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    return text.starts_with(kBom) ? text.substr(kBom.size()) : text;
}

}  // namespace

std::int64_t FramesToReach(double seconds, int fps) {
    if (!(seconds > 0)) return 0;
    // The product is within one of the answer; the divisions decide it.
    auto n = std::int64_t(std::ceil(seconds * fps));
    while (n > 0 && double(n - 1) / fps >= seconds) --n;
    while (double(n) / fps < seconds) ++n;
    return n;
}

Script Script::Parse(const std::string& text, const std::string& file, int fps) {
    if (fps < 1 || fps > ScriptLimits::kMaxFps)
        throw ScriptError(file + ": cannot be played at " + std::to_string(fps) +
                          " frames per second (1 to " + std::to_string(ScriptLimits::kMaxFps) +
                          ")");
    Script script{file, fps, {}};
    std::istringstream in(WithoutByteOrderMark(text));
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        ScriptLine r{file, number, {}};
        std::istringstream words(line);
        for (std::string w; words >> w;) r.words.push_back(w);
        if (!r.words.empty()) script.events.push_back(ParseLine(r, fps));
    }
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return script;
}

Script Script::Load(const std::filesystem::path& path, int fps) {
    std::ifstream in(path);
    if (!in) throw ScriptError(path.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string(), fps);
}

}  // namespace fg
