/*
 * Turns the words of a script line into a ScriptEvent, and later plays that event through the
 * driver, with one row of kVerbs tying both halves to a verb's name. A Read function checks the
 * word count first, since the words it then takes by index must exist, and throws an error with
 * file and line on bad input. The matching Play function runs inside a driver frame: it adds input
 * to that frame or acts on the session. The functions at the end walk the same table to build the
 * help text, the reference tables and the dictionary words.
 */
#include "app/script_verbs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "app/script_driver.h"
#include "app/session.h"
#include "platform/ui.h"

namespace fg {

namespace {

// Limits read as written: 1000000, not 1e+06.
std::string Decimal(double v) {
    // The 1e15 bound keeps the cast within std::int64_t and sends an infinity to the stream. A
    // fraction such as 0.5 also goes there, with the stream's default six significant digits.
    std::ostringstream s;
    if (v == std::floor(v) && std::abs(v) < 1e15)
        s << std::int64_t(v);
    else
        s << v;
    return s.str();
}

// The words from `first` on, one blank between each.
std::string Rest(const ScriptLine& r, std::size_t first) {
    // A `first` past the last word gives an empty string, so a caller need not check that there
    // are words left.
    std::string rest;
    for (std::size_t i = first; i < r.words.size(); ++i)
        rest += (i > first ? " " : "") + r.words[i];
    return rest;
}

// press, move, release and the mouse's: "VERB X Y".
template <ScriptVerb V>
void ReadPoint(const ScriptLine& r, ScriptEvent& e, int) {
    // words[1] is read before the count is checked, so the line must already hold its time and its
    // verb. The verb as written goes into the usage text, which lets one reader serve six verbs.
    r.Expect(2, (r.words[1] + " X Y").c_str());
    e.verb = V;
    e.position = r.Point(2);
}

// The words are 2 and 3 for the start, 4 and 5 for the end, and 6 for the seconds; the count check
// makes all of them present. The duration is turned into frames here, so the driver needs no
// seconds later.
void ReadSwipe(const ScriptLine& r, ScriptEvent& e, int fps) {
    r.Expect(5, "swipe X1 Y1 X2 Y2 SECONDS");
    e.verb = ScriptVerb::Swipe;
    e.position = r.Point(2);
    e.to = r.Point(4);
    // The range check includes its lower end, so 0 passes Number and needs the refusal of its own
    // below.
    double seconds = r.Number(6, 0, ScriptLimits::kMaxSwipeSeconds, "a swipe's duration");
    if (seconds <= 0) throw r.Error("a swipe lasts more than 0 seconds");
    // A move at least: the touch reports every phase, one a frame.
    e.frames = std::max<std::int64_t>(2, FramesToReach(seconds, fps));
}

// KeyFromName writes the key into the event and reports whether it knew the name, so an unknown
// key stops at its line before anything is played.
void ReadKey(const ScriptLine& r, ScriptEvent& e, int) {
    r.Expect(1, "key NAME");
    e.verb = ScriptVerb::Key;
    if (!KeyFromName(r.words[2], e.key)) throw r.Error("unknown key '" + r.words[2] + "'");
}

// "click OBJECT" and "scene NAME": one name.
template <ScriptVerb V>
void ReadName(const ScriptLine& r, ScriptEvent& e, int) {
    // The name is only stored here. A scene's name is checked by CheckSceneNames before the run,
    // while a click's button is looked for when the event is played, because which buttons are
    // shown depends on the run.
    r.Expect(1, V == ScriptVerb::Click ? "click OBJECT" : "scene NAME");
    e.verb = V;
    e.name = r.words[2];
}

// The value is the last word and the name is all the words before it, so the word count has a
// lower bound only and Expect does not fit.
void ReadAxis(const ScriptLine& r, ScriptEvent& e, int) {
    // Axis names may hold a blank ("Mouse X"): everything between the verb and the value.
    if (r.words.size() < 4) throw r.Error("expected 'axis NAME VALUE'");
    std::string name = Rest(r, 2);
    // Cuts the value and the blank before it off the joined words: "Mouse X 0.5" has 11
    // characters, less 3 for the value and 1 for the blank leaves 7, "Mouse X". The check for four
    // words above keeps this subtraction from going below zero.
    name.resize(name.size() - r.words.back().size() - 1);
    e.verb = ScriptVerb::Axis;
    if (!AxisFromName(name, e.axis)) throw r.Error("unknown axis '" + name + "'");
    e.value = float(r.Number(r.words.size() - 1, -ScriptLimits::kMaxAxisValue,
                             ScriptLimits::kMaxAxisValue, "an axis value"));
}

// 0 is accepted as a scale, unlike a swipe's duration; negative values are refused by the range.
void ReadTimeScale(const ScriptLine& r, ScriptEvent& e, int) {
    r.Expect(1, "timescale V");
    e.verb = ScriptVerb::TimeScale;
    e.value = float(r.Number(2, 0, ScriptLimits::kMaxTimeScale, "a time scale"));
}

// For verbs without arguments: a word after the verb is an error, and the usage shown is the verb
// itself.
template <ScriptVerb V>
void ReadBare(const ScriptLine& r, ScriptEvent& e, int) {
    r.Expect(0, r.words[1].c_str());
    e.verb = V;
}

// Only these two lower-case spellings are accepted. The caller must have made sure that word `i`
// exists.
bool YesOrNo(const ScriptLine& r, std::size_t i) {
    if (r.words[i] == "yes") return true;
    if (r.words[i] == "no") return false;
    throw r.Error("expected 'yes' or 'no', not '" + r.words[i] + "'");
}

// Takes a word that must be there; ReadAds leaves the event's network empty itself when the word
// is optional and missing.
AdNetwork Network(const ScriptLine& r, std::size_t i) {
    if (auto n = ParseAdNetwork(r.words[i])) return *n;
    throw r.Error("unknown ad network '" + r.words[i] + "' (AdMob, ironSource, UnityAds)");
}

// Reads both four-argument forms of `ads`, which differ only in the last word: yes or no for
// `fill`, seconds for the latency. The action is itself one of the four arguments, so the network
// is word 3, the format word 4 and the last value word 5.
void ReadAdBehaviour(const ScriptLine& r, ScriptEvent& e, bool fill) {
    r.Expect(4, fill ? "ads fill NETWORK FORMAT yes|no" : "ads latency NETWORK FORMAT SECONDS");
    e.verb = fill ? ScriptVerb::AdFill : ScriptVerb::AdLatency;
    e.network = Network(r, 3);
    auto format = ParseAdFormat(r.words[4]);
    if (!format)
        throw r.Error("unknown ad format '" + r.words[4] + "' (interstitial, rewarded, banner)");
    e.format = *format;
    if (fill)
        e.yes = YesOrNo(r, 5);
    else
        e.value = float(r.Number(5, 0, ScriptLimits::kMaxAdLatency, "an ad latency"));
}

// The action word picks the form, and a missing one becomes an empty string that falls through to
// the final error. `fill` and `latency` always set the network, which PlayAds relies on when it
// dereferences it; `close` and `watch` may leave it empty.
void ReadAds(const ScriptLine& r, ScriptEvent& e, int) {
    const std::string action = r.words.size() > 2 ? r.words[2] : "";
    if (action == "fill" || action == "latency") {
        ReadAdBehaviour(r, e, action == "fill");
    } else if (action == "close" || action == "watch") {
        if (r.words.size() > 4) throw r.Error("expected 'ads " + action + " [NETWORK]'");
        e.verb = action == "close" ? ScriptVerb::AdClose : ScriptVerb::AdWatch;
        if (r.words.size() == 4) e.network = Network(r, 3);
    } else {
        throw r.Error("expected 'ads fill', 'ads latency', 'ads close' or 'ads watch'");
    }
}

void ReadDialog(const ScriptLine& r, ScriptEvent& e, int) {
    r.Expect(1, "dialog yes|no");
    e.verb = ScriptVerb::Dialog;
    e.yes = YesOrNo(r, 2);
}

// Splits the target at its first dot: "call ZuData.Show_Admob_reward Health_reward" gives the name
// ZuData, the operation Show_Admob_reward and the argument Health_reward. Whether such a type and
// operation exist is not known here; CheckCalls tests that before the run.
void ReadCall(const ScriptLine& r, ScriptEvent& e, int) {
    if (r.words.size() < 3) throw r.Error("expected 'call TYPE.OPERATION [ARG]'");
    const std::string& target = r.words[2];
    auto dot = target.find('.');
    // A dot at either end would leave the type or the operation empty.
    if (dot == std::string::npos || dot == 0 || dot + 1 == target.size())
        throw r.Error("'" + target + "' does not name a component type and operation");
    e.verb = ScriptVerb::Call;
    e.name = target.substr(0, dot);
    e.operation = target.substr(dot + 1);
    // The argument stays unset when no word follows, because its presence helps to pick between
    // two operations of one name. Several words become one argument, joined by single blanks.
    if (r.words.size() > 3) e.argument = Rest(r, 3);
}

// "+N" or "+N" and a unit (s, m, h, d): whole seconds forward.
void ReadClock(const ScriptLine& r, ScriptEvent& e, int) {
    r.Expect(1, "clock +DURATION");
    const std::string& w = r.words[2];
    // The position of a letter in kUnits is also the index of its seconds in kScale, so both must
    // keep the same order and length.
    constexpr std::string_view kUnits = "smhd";
    constexpr std::int64_t kScale[] = {1, 60, 3600, 86400};
    // The empty test must come first, as back() on an empty string is undefined. A last character
    // that is no unit gives npos, which later means a scale of 1.
    std::size_t unit = w.empty() ? std::string_view::npos : kUnits.find(w.back());
    std::string_view digits(w);
    if (!digits.starts_with('+')) throw r.Error("'" + w + "' is not a step forward (+30d, +3600)");
    digits.remove_prefix(1);
    if (unit != std::string_view::npos) digits.remove_suffix(1);
    std::int64_t n = 0;
    // For "+30d" the sign and the unit are gone by now and "30" is parsed, giving 30 * 86400 =
    // 2592000 seconds. A number too big for 64 bits still has all its digits consumed, so it
    // passes the test below and is reported as out of range, not as malformed.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || ec == std::errc::invalid_argument || end != digits.data() + digits.size())
        throw r.Error("'" + w + "' is not a duration (+N with s, m, h or d)");
    std::int64_t scale = unit == std::string_view::npos ? 1 : kScale[unit];
    // Dividing the limit, instead of multiplying `n` first, refuses a large number before the
    // product could overflow.
    if (ec == std::errc::result_out_of_range || n > ScriptLimits::kMaxClockStep / scale)
        throw r.Error("a clock step " + w + " is out of range (0 to " +
                      std::to_string(ScriptLimits::kMaxClockStep) + " seconds)");
    e.verb = ScriptVerb::Clock;
    e.seconds = n * scale;
}

// The line is taken in order: the action, an optional button for `open`, the body up to the first
// lone '|', then the data. The body may be empty, since no word is required after the action.
void ReadPush(const ScriptLine& r, ScriptEvent& e, int) {
    const std::string action = r.words.size() > 2 ? r.words[2] : "";
    if (action != "receive" && action != "open")
        throw r.Error(
            "expected 'push receive BODY [| DATA]' or 'push open [button=ID] BODY [| DATA]'");
    e.verb = action == "receive" ? ScriptVerb::PushReceive : ScriptVerb::PushOpen;
    std::size_t i = 3;
    constexpr std::string_view kButton = "button=";
    // Only `open` has a button, so in a `receive` line a word starting with "button=" is ordinary
    // body text.
    if (e.verb == ScriptVerb::PushOpen && i < r.words.size() && r.words[i].starts_with(kButton)) {
        e.button = r.words[i].substr(kButton.size());
        if (e.button.empty()) throw r.Error("'button=' names no button");
        ++i;
    }
    // `bar` ends at the first word that is exactly "|", or at the end of the line when there is
    // none. With "push receive Hi you | {}" it is 5: words 3 and 4 form the body and word 6 the
    // data. A later '|' stays part of the data.
    std::size_t bar = i;
    while (bar < r.words.size() && r.words[bar] != "|") ++bar;
    for (std::size_t k = i; k < bar; ++k) e.body += (k > i ? " " : "") + r.words[k];
    if (bar < r.words.size()) e.data = Rest(r, bar + 1);
}

// What playing each verb does, through the driver's hands (app/script_driver.h).

// press, move, release (`Touch`: touch 0 with pointer button 0) and the mouse's (the pointer
// alone).
template <ScriptVerb Phase, bool Touch>
void PlayFinger(ScriptDriver& d, const ScriptEvent& e, InputFrame& frame) {
    // The phase comes from the template, not from e.verb: a mouse-press event holds MouseDown, but
    // its row passes FingerDown with `Touch` false. The driver's Finger thus has to know three
    // phases only.
    d.Finger(Phase, e.position, Touch, frame);
}

// Starts the gesture only; the driver carries it on in later frames, and other finger events wait
// until it is released.
void PlaySwipe(ScriptDriver& d, const ScriptEvent& e, InputFrame& frame) {
    d.StartSwipe(e, frame);
}

void PlayClick(ScriptDriver& d, const ScriptEvent& e, InputFrame& frame) {
    d.StartClick(e, frame);
}

// Keys are added to a list and do not take the finger, so several can be pressed in one frame,
// also during a swipe.
void PlayKey(ScriptDriver&, const ScriptEvent& e, InputFrame& frame) {
    frame.keysPressed.push_back(e.key);
}

// Nothing is written to the frame here: the driver stores the value and keeps it until another
// `axis` line replaces it. A line with 0 brings the axis back to rest.
void PlayAxis(ScriptDriver& d, const ScriptEvent& e, InputFrame&) {
    d.HoldAxis(e.axis, e.value);
}

// Acts on the world at once, so the driver sees the new scale when it works out how long this same
// frame may last.
void PlayTimeScale(ScriptDriver& d, const ScriptEvent& e, InputFrame&) {
    d.session().world().SetTimeScale(e.value);
}

// One body for both verbs: `pause` uses it with true and `resume` with false.
template <bool Paused>
void PlayPause(ScriptDriver& d, const ScriptEvent&, InputFrame&) {
    d.session().Pause(Paused);
}

// `fill` and `latency` only set how later loads behave and return early. `close` and `watch` need
// an ad on the screen, and a false result becomes an error.
void PlayAds(ScriptDriver& d, const ScriptEvent& e, InputFrame&) {
    SdkStandIns& sdks = d.session().sdks();
    if (e.verb == ScriptVerb::AdFill) return sdks.SetFill(*e.network, e.format, e.yes);
    if (e.verb == ScriptVerb::AdLatency) return sdks.SetLatency(*e.network, e.format, e.value);
    bool shown = e.verb == ScriptVerb::AdClose ? sdks.CloseAd(e.network) : sdks.WatchAd(e.network);
    // The network is named only when the line gave one: "no AdMob ad is showing to close" or just
    // "no ad is showing to close".
    if (!shown)
        throw d.Error(e, std::string("no ") +
                             (e.network ? std::string(AdNetworkName(*e.network)) + " " : "") +
                             "ad is showing to " +
                             (e.verb == ScriptVerb::AdClose ? "close" : "watch"));
}

// An open dialog is not enough: it can be queued behind an earlier prompt, and a player could not
// press its buttons yet. The two cases are tested in this order to give each its own message.
void PlayDialog(ScriptDriver& d, const ScriptEvent& e, InputFrame&) {
    SdkStandIns& sdks = d.session().sdks();
    if (!sdks.VisibleDialog()) throw d.Error(e, "no dialog is open");
    if (!d.session().engine().ui().prompts().DeviceDialogPresented())
        throw d.Error(e, "the dialog waits behind a prompt asked before it, not yet answered");
    sdks.AnswerDialog(e.yes);
}

void PlayCall(ScriptDriver& d, const ScriptEvent& e, InputFrame&) {
    d.Call(e);
}

void PlayScene(ScriptDriver& d, const ScriptEvent& e, InputFrame&) {
    d.session().OpenScene(e.name);
}

void PlayClock(ScriptDriver& d, const ScriptEvent& e, InputFrame&) {
    d.session().AdvanceClock(e.seconds);
}

// The fields are given by position: body, data, button. ReadPush fills in the button for `open`
// alone.
void PlayPush(ScriptDriver& d, const ScriptEvent& e, InputFrame&) {
    OneSignalStandIn& push = d.session().sdks().oneSignal();
    IncomingPush incoming{e.body, e.data, e.button};
    if (e.verb == ScriptVerb::PushReceive)
        push.Receive(incoming);
    else
        push.Open(incoming);
}

// `lead`, then `text` broken at blanks into lines of at most 100 characters, the lines after
// the first indented by `indent`.
std::string Wrapped(std::string lead, std::string_view text, std::size_t indent) {
    constexpr std::size_t kWidth = 100;
    // `out` collects the whole text, while `line` repeats the current line only to measure it. A
    // line of 95 characters takes a word of 4 (95 + 1 + 4 = 100) but breaks before one of 5.
    std::string out = lead, line = lead;
    std::istringstream words{std::string(text)};
    bool first = true;
    for (std::string word; words >> word; first = false) {
        // The first word follows the lead with no blank and no break, so the lead must bring its
        // own trailing blank. A single word longer than the width is not split and runs past it.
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

// Each verb's forms have a named array because a row holds only a span, which does not own what it
// points at. The texts are shown to users as they stand, so a change in a reader or a Play
// function needs the same change here.
constexpr ScriptForm kPress[] = {
    {"X Y", "a finger down, as on a phone: touch 0 and pointer button 0 together"}};
constexpr ScriptForm kMove[] = {{"X Y", "the finger moves"}};
constexpr ScriptForm kRelease[] = {{"X Y", "the finger lifts"}};
constexpr ScriptForm kSwipe[] = {
    {"X1 Y1 X2 Y2 SECONDS", "press, a move every frame, release once SECONDS have passed"}};
constexpr ScriptForm kMousePress[] = {{"X Y", "the mouse's button down alone, no touch"}};
constexpr ScriptForm kMouseMove[] = {{"X Y", "the mouse moves alone"}};
constexpr ScriptForm kMouseRelease[] = {{"X Y", "the mouse's button up alone"}};
constexpr ScriptForm kKey[] = {
    {"NAME",
     "a key pressed this frame: Space, Escape, Left, Right, Up, Down, W, A, S, D, F1, F2 "
     "(opens the ad test page, as in the window)"}};
constexpr ScriptForm kClick[] = {
    {"OBJECT",
     "a finger pressed and released at the centre of the one shown button of that "
     "name; a path of parent names and the name (LevelFailed/Retry) says which; no "
     "shown button, or several, is an error"}};
constexpr ScriptForm kAxis[] = {
    {"NAME VALUE", "hold an axis: Horizontal, Vertical, Mouse X, Mouse Y"}};
constexpr ScriptForm kTimeScale[] = {{"V", "game time runs V times as fast from then on"}};
// Empty arguments mark a verb that stands alone; the help then adds no blank after it and the
// reference no backticks.
constexpr ScriptForm kPause[] = {{"", "the app goes to the background"}};
constexpr ScriptForm kResume[] = {{"", "the app comes back"}};
// Each form is printed on its own, so a verb with several actions gets several lines in the help
// and several rows in the reference.
constexpr ScriptForm kAds[] = {
    {"fill NETWORK FORMAT yes|no",
     "whether that network's loads of that format find an ad, from the next load on"},
    {"latency NETWORK FORMAT SECONDS", "how long they take, in game time"},
    {"close [NETWORK]",
     "the player closes the full-screen ad on the screen (that network's); none showing is an "
     "error"},
    {"watch [NETWORK]", "the player watches it to the end; none showing is an error"},
};
constexpr ScriptForm kDialog[] = {
    {"yes|no", "the player presses a button of the open dialog; none open is an error"}};
constexpr ScriptForm kCall[] = {
    {"TYPE.OPERATION [ARG]",
     "calls an operation of the first live (enabled, shown) component of that type, or of a "
     "type derived from it (Ads_NewManger finds ZuData); ARG, the rest of the line, is the "
     "argument of an operation that takes one (call ZuData.Show_Admob_reward Health_reward); of "
     "two of one name, one with and one without an argument, the line's argument or its lack "
     "picks"}};
constexpr ScriptForm kScene[] = {
    {"NAME",
     "opens the scene of that name from build.json at the end of the frame, as F2 opens "
     "the ad test page; held while the launch runs; an unknown name is an error at its "
     "line before the run"}};
constexpr ScriptForm kClock[] = {
    {"+DURATION",
     "the wall clock moves forward (time passing outside the game): whole seconds, "
     "or with a unit s, m, h or d (clock +30d)"}};
constexpr ScriptForm kPush[] = {
    {"receive BODY [| DATA]",
     "a push notification with that text arrives while the game runs; DATA, after a lone '|', "
     "is its additional data as JSON text, handed to the push SDK as written (words joined by "
     "one blank; '#' still starts a comment)"},
    {"open [button=ID] BODY [| DATA]",
     "the player opens one: taps it, or presses its action button ID"},
};

// Gives the bare flag at the end of a row a name. Rows without it get the field's default, false,
// and do not wait for the finger.
constexpr bool kFinger = true;

// The order here is the order of the help, the reference and the dictionary. Names must be unique,
// as the lookup stops at the first match. Verbs that press, move or lift the pointer need kFinger,
// the mouse's included, or two of their phases could fall into one frame.
constexpr ScriptVerbRow kVerbs[] = {
    {"press", kPress, &ReadPoint<ScriptVerb::FingerDown>, &PlayFinger<ScriptVerb::FingerDown, true>,
     kFinger},
    {"move", kMove, &ReadPoint<ScriptVerb::FingerMove>, &PlayFinger<ScriptVerb::FingerMove, true>,
     kFinger},
    {"release", kRelease, &ReadPoint<ScriptVerb::FingerUp>, &PlayFinger<ScriptVerb::FingerUp, true>,
     kFinger},
    {"swipe", kSwipe, &ReadSwipe, &PlaySwipe, kFinger},
    {"mouse-press", kMousePress, &ReadPoint<ScriptVerb::MouseDown>,
     &PlayFinger<ScriptVerb::FingerDown, false>, kFinger},
    {"mouse-move", kMouseMove, &ReadPoint<ScriptVerb::MouseMove>,
     &PlayFinger<ScriptVerb::FingerMove, false>, kFinger},
    {"mouse-release", kMouseRelease, &ReadPoint<ScriptVerb::MouseUp>,
     &PlayFinger<ScriptVerb::FingerUp, false>, kFinger},
    {"key", kKey, &ReadKey, &PlayKey},
    {"click", kClick, &ReadName<ScriptVerb::Click>, &PlayClick, kFinger},
    {"axis", kAxis, &ReadAxis, &PlayAxis},
    {"timescale", kTimeScale, &ReadTimeScale, &PlayTimeScale},
    {"pause", kPause, &ReadBare<ScriptVerb::Pause>, &PlayPause<true>},
    {"resume", kResume, &ReadBare<ScriptVerb::Resume>, &PlayPause<false>},
    {"ads", kAds, &ReadAds, &PlayAds},
    {"dialog", kDialog, &ReadDialog, &PlayDialog},
    {"call", kCall, &ReadCall, &PlayCall},
    {"scene", kScene, &ReadName<ScriptVerb::Scene>, &PlayScene},
    {"clock", kClock, &ReadClock, &PlayClock},
    {"push", kPush, &ReadPush, &PlayPush},
};

// These rows only describe the ranges; the readers pass the same ScriptLimits constants to Number
// themselves. A new bound therefore has to be set in both places. The swipe's row says "more than
// 0" in its unit because the lower end shown, 0, is itself refused.
constexpr ScriptArgument kArguments[] = {
    {"TIME", 0, ScriptLimits::kMaxTime, "s of real time since launch"},
    {"X, Y, X1, Y1, X2, Y2", -ScriptLimits::kMaxCoordinate, ScriptLimits::kMaxCoordinate,
     "px of the game's screen, y upwards"},
    {"SECONDS of a swipe", 0, ScriptLimits::kMaxSwipeSeconds, "s, more than 0"},
    {"VALUE of an axis", -ScriptLimits::kMaxAxisValue, ScriptLimits::kMaxAxisValue, ""},
    {"V of a time scale", 0, ScriptLimits::kMaxTimeScale, ""},
    {"SECONDS of an ad latency", 0, ScriptLimits::kMaxAdLatency, "s of game time"},
    {"+DURATION", 0, double(ScriptLimits::kMaxClockStep), "s"},
};
}  // namespace

// Builds the error but does not throw it, so callers write `throw r.Error(...)`.
ScriptError ScriptLine::Error(const std::string& what) const {
    return ScriptError(file + ":" + std::to_string(line) + ": " + what);
}

// The 2 stands for the time and the verb, which come before the arguments: a swipe with 5
// arguments has 7 words.
void ScriptLine::Expect(std::size_t args, const char* usage) const {
    if (words.size() != args + 2) throw Error(std::string("expected '") + usage + "'");
}

// The caller must make sure that word `i` exists. Both ends of the range are allowed values.
double ScriptLine::Number(std::size_t i, double lo, double hi, const char* what) const {
    const std::string& w = words[i];
    double v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // The whole word has to be consumed, so "1.5x" is refused although it begins with a number.
    // from_chars also takes no leading '+', and it does not depend on the locale.
    if (ec == std::errc::invalid_argument || end != w.data() + w.size())
        throw Error("'" + w + "' is not a number");
    if (ec == std::errc::result_out_of_range)
        throw Error("'" + w + "' is too large or too small a number");
    // from_chars accepts "inf" and "nan". A NaN has to be stopped here, because both comparisons
    // of the range check below are false for it.
    if (!std::isfinite(v)) throw Error("'" + w + "' is not a finite number");
    if (v < lo || v > hi)
        throw Error(std::string(what) + " " + w + " is out of range (" + Decimal(lo) + " to " +
                    Decimal(hi) + ")");
    return v;
}

Vector2 ScriptLine::Point(std::size_t i) const {
    auto coordinate = [&](std::size_t k) {
        return float(
            Number(k, -ScriptLimits::kMaxCoordinate, ScriptLimits::kMaxCoordinate, "a coordinate"));
    };
    // A braced list is evaluated from left to right, so when both coordinates are bad the error
    // names X.
    return {coordinate(i), coordinate(i + 1)};
}

// The span refers to a constant table that lives as long as the program, so callers may keep it.
std::span<const ScriptVerbRow> ScriptVerbs() {
    return kVerbs;
}

// Returns a pointer into the constant table, or null for an unknown name, which the caller has to
// test. The match is exact, including case.
const ScriptVerbRow* FindScriptVerb(std::string_view name) {
    for (const ScriptVerbRow& row : kVerbs)
        if (row.name == name) return &row;
    return nullptr;
}

std::span<const ScriptArgument> ScriptArguments() {
    return kArguments;
}

std::string ScriptVerbsHelp() {
    std::string out;
    for (const ScriptVerbRow& row : kVerbs)
        for (const ScriptForm& form : row.forms) {
            std::string usage = "  ";
            usage.append(row.name);
            if (!form.arguments.empty()) usage.append(" ").append(form.arguments);
            // Pads the usage so that the help starts at column 41, matching the indent given to
            // Wrapped. "  press X Y" grows from 11 to 41 characters; a usage of 41 or more would
            // still get one blank, which keeps it apart from the help.
            usage.resize(std::max<std::size_t>(usage.size() + 1, 41), ' ');
            out += Wrapped(usage, form.help, 41);
        }
    // All ranges are joined into one text first, so Wrapped can break it wherever a line is full.
    std::string ranges;
    for (const ScriptArgument& a : kArguments)
        ranges.append(ranges.empty() ? "" : "; ")
            .append(a.names)
            .append(" ")
            .append(Decimal(a.min))
            .append(" to ")
            .append(Decimal(a.max));
    return out + Wrapped("Ranges: ", ranges + ".", 2) +
           "NETWORK: AdMob, ironSource, UnityAds; FORMAT: interstitial, rewarded, banner.\n";
}

namespace {
// A table cell's text: a '|' of its own would end the cell. Texts here are built by appending:
// GCC 12 misjudges a literal prepended to a temporary (-Wrestrict) at -O3.
std::string Cell(std::string_view text) {
    // "yes|no" becomes "yes\|no". Both branches make a std::string because the conditional needs
    // one common type.
    std::string out;
    for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}
}  // namespace

// Writes two Markdown tables, the first with one row for each form of a verb, the second with the
// argument ranges. Cell is applied to the forms' arguments and help, which can hold a '|'.
std::string ScriptReference() {
    std::string out = "| verb | arguments | what it does |\n|---|---|---|\n";
    for (const ScriptVerbRow& row : kVerbs)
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
    // The leading line break leaves an empty line, which ends the first table; without it these
    // lines would be read as more of its rows.
    out += "\n| argument | from | to | unit |\n|---|---|---|---|\n";
    for (const ScriptArgument& a : kArguments)
        out.append("| ")
            .append(a.names)
            .append(" | ")
            .append(Decimal(a.min))
            .append(" | ")
            .append(Decimal(a.max))
            .append(" | ")
            .append(a.unit)
            .append(" |\n");
    return out;
}

std::vector<std::string> ScriptDictionaryWords() {
    std::vector<std::string> words;
    // A linear search keeps the words in table order and adds a repeated word once, which is cheap
    // enough for a list this short.
    auto add = [&](std::string word) {
        if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
    };
    for (const ScriptVerbRow& row : kVerbs) {
        add(std::string(row.name));
        for (const ScriptForm& form : row.forms) {
            // An action word: the lower-case first word of a form ("fill", "receive").
            std::string_view first = form.arguments.substr(0, form.arguments.find(' '));
            // Keeps "fill" from "fill NETWORK FORMAT yes|no", but drops "X" as upper case and the
            // dialog's "yes|no" as a choice, not one word. The cast is needed because std::islower
            // is undefined for a negative char.
            if (!first.empty() && std::islower(static_cast<unsigned char>(first[0])) &&
                first.find('|') == std::string_view::npos)
                add(std::string(first));
        }
    }
    return words;
}

}  // namespace fg
