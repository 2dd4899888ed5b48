// Optional extra lines ("trace") for hosts that ask for them: forces, timed calls, scene loads,
// and later subsystems' own kinds. Each kind costs one branch when off.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace fg {

enum class TraceKind { Forces, Calls, Scenes, Nav, Anim, Count };

class Tracer {
public:
    // Receives each enabled line without the time or the "trace" mark; the host adds them.
    using Sink = std::function<void(std::string_view line)>;

    void SetSink(Sink sink) { mSink = std::move(sink); }
    void Enable(TraceKind kind) { mEnabled[int(kind)] = true; }
    bool On(TraceKind kind) const { return mEnabled[int(kind)] && mSink; }
    // Emits the line if its kind is on; build costly lines only behind On().
    void Line(TraceKind kind, std::string_view line) const {
        if (On(kind)) mSink(line);
    }
    // "forces,calls" -> kinds enabled; false with `bad` set to the unknown name.
    bool EnableList(std::string_view list, std::string& bad);

private:
    Sink mSink;
    bool mEnabled[int(TraceKind::Count)] = {};
};

}  // namespace fg
