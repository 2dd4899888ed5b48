#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace fg {

namespace {

using Limits = ScriptLimits;

// Limits read as written: 1000000, not 1e+06.
std::string Decimal(double v) {
    std::ostringstream s;
    if (v == std::floor(v) && std::abs(v) < 1e15)
        s << std::int64_t(v);
    else
        s << v;
    return s.str();
}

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
    // A finite number within [lo, hi]; `what` names it in the message.
    double Number(std::size_t i, double lo, double hi, const char* what) const {
        const std::string& w = words[i];
        double v = 0;
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec == std::errc::invalid_argument || end != w.data() + w.size())
            throw Error("'" + w + "' is not a number");
        if (ec == std::errc::result_out_of_range)
            throw Error("'" + w + "' is too large or too small a number");
        if (!std::isfinite(v)) throw Error("'" + w + "' is not a finite number");
        if (v < lo || v > hi)
            throw Error(std::string(what) + " " + w + " is out of range (" + Decimal(lo) + " to " +
                        Decimal(hi) + ")");
        return v;
    }
    Vector2 Point(std::size_t i) const {
        auto coordinate = [&](std::size_t k) {
            return float(
                Number(k, -Limits::kMaxCoordinate, Limits::kMaxCoordinate, "a coordinate"));
        };
        return {coordinate(i), coordinate(i + 1)};
    }
};

// The words from `first` on, one blank between each.
std::string Rest(const LineReader& r, std::size_t first) {
    std::string rest;
    for (std::size_t i = first; i < r.words.size(); ++i)
        rest += (i > first ? " " : "") + r.words[i];
    return rest;
}

void ReadSwipe(const LineReader& r, ScriptEvent& e, int fps) {
    r.Expect(5, "swipe X1 Y1 X2 Y2 SECONDS");
    e.verb = ScriptVerb::Swipe;
    e.position = r.Point(2);
    e.to = r.Point(4);
    double seconds = r.Number(6, 0, Limits::kMaxSwipeSeconds, "a swipe's duration");
    if (seconds <= 0) throw r.Error("a swipe lasts more than 0 seconds");
    // A move at least: the touch reports every phase, one a frame.
    e.frames = std::max<std::int64_t>(2, FramesToReach(seconds, fps));
}

void ReadAxis(const LineReader& r, ScriptEvent& e) {
    // Axis names may hold a blank ("Mouse X"): everything between the verb and the value.
    if (r.words.size() < 4) throw r.Error("expected 'axis NAME VALUE'");
    std::string name = Rest(r, 2);
    name.resize(name.size() - r.words.back().size() - 1);
    e.verb = ScriptVerb::Axis;
    if (!AxisFromName(name, e.axis)) throw r.Error("unknown axis '" + name + "'");
    e.value = float(r.Number(r.words.size() - 1, -Limits::kMaxAxisValue, Limits::kMaxAxisValue,
                             "an axis value"));
}

bool YesOrNo(const LineReader& r, std::size_t i) {
    if (r.words[i] == "yes") return true;
    if (r.words[i] == "no") return false;
    throw r.Error("expected 'yes' or 'no', not '" + r.words[i] + "'");
}

AdNetwork Network(const LineReader& r, std::size_t i) {
    if (auto n = ParseAdNetwork(r.words[i])) return *n;
    throw r.Error("unknown ad network '" + r.words[i] + "' (AdMob, ironSource, UnityAds)");
}

void ReadAds(const LineReader& r, ScriptEvent& e) {
    const std::string action = r.words.size() > 2 ? r.words[2] : "";
    if (action == "fill" || action == "latency") {
        const bool fill = action == "fill";
        r.Expect(4, fill ? "ads fill NETWORK FORMAT yes|no" : "ads latency NETWORK FORMAT SECONDS");
        e.verb = fill ? ScriptVerb::AdFill : ScriptVerb::AdLatency;
        e.network = Network(r, 3);
        auto format = ParseAdFormat(r.words[4]);
        if (!format)
            throw r.Error("unknown ad format '" + r.words[4] +
                          "' (interstitial, rewarded, banner)");
        e.format = *format;
        if (fill)
            e.yes = YesOrNo(r, 5);
        else
            e.value = float(r.Number(5, 0, Limits::kMaxAdLatency, "an ad latency"));
    } else if (action == "close" || action == "watch") {
        if (r.words.size() > 4) throw r.Error("expected 'ads " + action + " [NETWORK]'");
        e.verb = action == "close" ? ScriptVerb::AdClose : ScriptVerb::AdWatch;
        if (r.words.size() == 4) e.network = Network(r, 3);
    } else {
        throw r.Error("expected 'ads fill', 'ads latency', 'ads close' or 'ads watch'");
    }
}

void ReadCall(const LineReader& r, ScriptEvent& e) {
    if (r.words.size() < 3) throw r.Error("expected 'call TYPE.OPERATION [ARG]'");
    const std::string& target = r.words[2];
    auto dot = target.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
        throw r.Error("'" + target + "' does not name a component type and operation");
    e.verb = ScriptVerb::Call;
    e.name = target.substr(0, dot);
    e.operation = target.substr(dot + 1);
    if (r.words.size() > 3) e.argument = Rest(r, 3);
}

// "+N" or "+N" and a unit (s, m, h, d): whole seconds forward.
void ReadClock(const LineReader& r, ScriptEvent& e) {
    r.Expect(1, "clock +DURATION");
    const std::string& w = r.words[2];
    constexpr std::string_view kUnits = "smhd";
    constexpr std::int64_t kScale[] = {1, 60, 3600, 86400};
    std::size_t unit = w.empty() ? std::string_view::npos : kUnits.find(w.back());
    std::string_view digits(w);
    if (!digits.starts_with('+')) throw r.Error("'" + w + "' is not a step forward (+30d, +3600)");
    digits.remove_prefix(1);
    if (unit != std::string_view::npos) digits.remove_suffix(1);
    std::int64_t n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || ec == std::errc::invalid_argument || end != digits.data() + digits.size())
        throw r.Error("'" + w + "' is not a duration (+N with s, m, h or d)");
    std::int64_t scale = unit == std::string_view::npos ? 1 : kScale[unit];
    if (ec == std::errc::result_out_of_range || n > Limits::kMaxClockStep / scale)
        throw r.Error("a clock step " + w + " is out of range (0 to " +
                      std::to_string(Limits::kMaxClockStep) + " seconds)");
    e.verb = ScriptVerb::Clock;
    e.seconds = n * scale;
}

void ReadPush(const LineReader& r, ScriptEvent& e) {
    const std::string action = r.words.size() > 2 ? r.words[2] : "";
    if (action != "receive" && action != "open")
        throw r.Error(
            "expected 'push receive BODY [| DATA]' or 'push open [button=ID] BODY [| DATA]'");
    e.verb = action == "receive" ? ScriptVerb::PushReceive : ScriptVerb::PushOpen;
    std::size_t i = 3;
    constexpr std::string_view kButton = "button=";
    if (e.verb == ScriptVerb::PushOpen && i < r.words.size() && r.words[i].starts_with(kButton)) {
        e.button = r.words[i].substr(kButton.size());
        if (e.button.empty()) throw r.Error("'button=' names no button");
        ++i;
    }
    std::size_t bar = i;
    while (bar < r.words.size() && r.words[bar] != "|") ++bar;
    for (std::size_t k = i; k < bar; ++k) e.body += (k > i ? " " : "") + r.words[k];
    if (bar < r.words.size()) e.data = Rest(r, bar + 1);
}

ScriptEvent ParseLine(const LineReader& r, int fps) {
    ScriptEvent e;
    e.line = r.line;
    e.time = r.Number(0, 0, Limits::kMaxTime, "a time");
    e.frame = std::max<std::int64_t>(1, FramesToReach(e.time, fps));
    if (r.words.size() < 2) throw r.Error("expected 'TIME VERB ARGS'");
    const std::string& verb = r.words[1];
    auto point = [&](ScriptVerb v) {
        r.Expect(2, (verb + " X Y").c_str());
        e.verb = v;
        e.position = r.Point(2);
    };
    if (verb == "press")
        point(ScriptVerb::FingerDown);
    else if (verb == "move")
        point(ScriptVerb::FingerMove);
    else if (verb == "release")
        point(ScriptVerb::FingerUp);
    else if (verb == "mouse-press")
        point(ScriptVerb::MouseDown);
    else if (verb == "mouse-move")
        point(ScriptVerb::MouseMove);
    else if (verb == "mouse-release")
        point(ScriptVerb::MouseUp);
    else if (verb == "swipe")
        ReadSwipe(r, e, fps);
    else if (verb == "key") {
        r.Expect(1, "key NAME");
        e.verb = ScriptVerb::Key;
        if (!KeyFromName(r.words[2], e.key)) throw r.Error("unknown key '" + r.words[2] + "'");
    } else if (verb == "click") {
        r.Expect(1, "click OBJECT");
        e.verb = ScriptVerb::Click;
        e.name = r.words[2];
    } else if (verb == "axis") {
        ReadAxis(r, e);
    } else if (verb == "timescale") {
        r.Expect(1, "timescale V");
        e.verb = ScriptVerb::TimeScale;
        e.value = float(r.Number(2, 0, Limits::kMaxTimeScale, "a time scale"));
    } else if (verb == "pause" || verb == "resume") {
        r.Expect(0, verb.c_str());
        e.verb = verb == "pause" ? ScriptVerb::Pause : ScriptVerb::Resume;
    } else if (verb == "ads") {
        ReadAds(r, e);
    } else if (verb == "dialog") {
        r.Expect(1, "dialog yes|no");
        e.verb = ScriptVerb::Dialog;
        e.yes = YesOrNo(r, 2);
    } else if (verb == "call") {
        ReadCall(r, e);
    } else if (verb == "scene") {
        r.Expect(1, "scene NAME");
        e.verb = ScriptVerb::Scene;
        e.name = r.words[2];
    } else if (verb == "clock") {
        ReadClock(r, e);
    } else if (verb == "push") {
        ReadPush(r, e);
    } else {
        throw r.Error("unknown verb '" + verb + "'");
    }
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
    if (fps < 1 || fps > Limits::kMaxFps)
        throw ScriptError(file + ": cannot be played at " + std::to_string(fps) +
                          " frames per second (1 to " + std::to_string(Limits::kMaxFps) + ")");
    Script script{file, fps, {}};
    std::istringstream in(WithoutByteOrderMark(text));
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        LineReader r{file, number, {}};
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
