#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace fg {

namespace {

struct LineReader {
    const std::string& file;
    int line;
    std::vector<std::string> words;

    ScriptError Error(const std::string& what) const {
        return ScriptError(file + ":" + std::to_string(line) + ": " + what);
    }
    void Expect(std::size_t args, const char* usage) const {
        if (words.size() != args + 2) throw Error(std::string("expected '") + usage + "'");
    }
    float Number(std::size_t i) const {
        const std::string& w = words[i];
        float v = 0;
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v))
            throw Error("'" + w + "' is not a number");
        return v;
    }
    Vector2 Point(std::size_t i) const { return {Number(i), Number(i + 1)}; }
};

void AddSwipe(const LineReader& r, ScriptEvent base, std::vector<ScriptEvent>& out, int fps) {
    Vector2 from = r.Point(2), to = r.Point(4);
    float seconds = r.Number(6);
    if (seconds <= 0) throw r.Error("a swipe lasts more than 0 seconds");
    // One move per frame, the last one at the end point, then the release: each a frame apart
    // so that the touch reports every phase.
    int moves = std::max(1, int(std::floor(seconds * fps)) - 1);
    double start = base.time;
    base.verb = ScriptVerb::FingerDown;
    base.position = from;
    out.push_back(base);
    for (int i = 1; i <= moves; ++i) {
        base.verb = ScriptVerb::FingerMove;
        base.time = start + seconds * double(i) / double(moves + 1);
        base.position = from + (to - from) * (float(i) / float(moves));
        out.push_back(base);
    }
    base.verb = ScriptVerb::FingerUp;
    base.time = start + seconds;
    base.position = to;
    out.push_back(base);
}

void ParseLine(const LineReader& r, std::vector<ScriptEvent>& out, int fps) {
    ScriptEvent e;
    e.line = r.line;
    e.time = r.Number(0);
    if (e.time < 0) throw r.Error("a time is not negative");
    if (r.words.size() < 2) throw r.Error("expected 'TIME VERB ARGS'");
    const std::string& verb = r.words[1];
    auto point = [&](ScriptVerb v) {
        r.Expect(2, (verb + " X Y").c_str());
        e.verb = v;
        e.position = r.Point(2);
    };
    if (verb == "press") point(ScriptVerb::FingerDown);
    else if (verb == "move") point(ScriptVerb::FingerMove);
    else if (verb == "release") point(ScriptVerb::FingerUp);
    else if (verb == "mouse-press") point(ScriptVerb::MouseDown);
    else if (verb == "mouse-move") point(ScriptVerb::MouseMove);
    else if (verb == "mouse-release") point(ScriptVerb::MouseUp);
    else if (verb == "swipe") {
        r.Expect(5, "swipe X1 Y1 X2 Y2 SECONDS");
        return AddSwipe(r, e, out, fps);
    } else if (verb == "key") {
        r.Expect(1, "key NAME");
        e.verb = ScriptVerb::Key;
        if (!KeyFromName(r.words[2], e.key)) throw r.Error("unknown key '" + r.words[2] + "'");
    } else if (verb == "click") {
        r.Expect(1, "click OBJECT");
        e.verb = ScriptVerb::Click;
        e.name = r.words[2];
    } else if (verb == "axis") {
        // Axis names may hold a blank ("Mouse X"): everything between the verb and the value.
        if (r.words.size() < 4) throw r.Error("expected 'axis NAME VALUE'");
        std::string name;
        for (std::size_t i = 2; i + 1 < r.words.size(); ++i) name += (i > 2 ? " " : "") + r.words[i];
        e.verb = ScriptVerb::Axis;
        if (!AxisFromName(name, e.axis)) throw r.Error("unknown axis '" + name + "'");
        e.value = r.Number(r.words.size() - 1);
    } else if (verb == "timescale") {
        r.Expect(1, "timescale V");
        e.verb = ScriptVerb::TimeScale;
        e.value = r.Number(2);
        if (e.value < 0) throw r.Error("a time scale is not negative");
    } else if (verb == "pause" || verb == "resume") {
        r.Expect(0, verb.c_str());
        e.verb = verb == "pause" ? ScriptVerb::Pause : ScriptVerb::Resume;
    } else {
        throw r.Error("unknown verb '" + verb + "'");
    }
    out.push_back(e);
}

}  // namespace

Script Script::Parse(const std::string& text, const std::string& file, int fps) {
    Script script{file, {}};
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        LineReader r{file, number, {}};
        std::istringstream words(line);
        for (std::string w; words >> w;) r.words.push_back(w);
        if (!r.words.empty()) ParseLine(r, script.events, fps);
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
