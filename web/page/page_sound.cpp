#include "web/page/page_sound.h"

#include <emscripten/emscripten.h>

#include <string>

namespace fg {
namespace {

enum class ContextState { None, Suspended, Running, Other };

// SDL2's Emscripten backend keeps its AudioContext in Module.SDL2.audioContext.
ContextState State() {
    int state = EM_ASM_INT({
        var ctx = Module["SDL2"] && Module["SDL2"].audioContext;
        if (!ctx) return 0;
        return ctx.state == "suspended" ? 1 : ctx.state == "running" ? 2 : 3;
    });
    return ContextState(state);
}

// Every gesture that grants the page its user activation asks a suspended context to resume;
// the first one's time is kept for Watch.
void ResumeOnGestures() {
    EM_ASM({
        var ctx = Module["SDL2"] && Module["SDL2"].audioContext;
        if (!ctx) return;
        var sound = Module["flickgoalSound"] = {firstGesture : -1};
        function resume() {
            if (sound.firstGesture < 0) sound.firstGesture = performance.now();
            if (ctx.state == "suspended") ctx.resume().catch(function(){});
        }
        // In parentheses: a comma outside them would end the macro's argument.
        ([ "touchend", "mouseup", "pointerup", "keydown", "click" ]).forEach(function(type) {
            window.addEventListener(type, resume, true);
        });
    });
}

// Seconds since the player's first gesture; negative before it.
double SecondsSinceFirstGesture() {
    return EM_ASM_DOUBLE({
        var sound = Module["flickgoalSound"];
        return !sound || sound.firstGesture < 0 ? -1
                                                : (performance.now() - sound.firstGesture) / 1000;
    });
}

}  // namespace

PageSound::PageSound(float volume, Log& log) : mLog(log) {
    try {
        mSpeaker = std::make_unique<SdlSpeaker>(volume);
    } catch (const AudioError& e) {
        mLog.Warning(std::string("web: ") + e.what() + "; playing without sound");
        return;
    }
    ResumeOnGestures();
}

void PageSound::Watch() {
    if (!mSpeaker || mToldStarted) return;
    ContextState state = State();
    if (state == ContextState::Running) {
        mLog.Info("web: the browser plays the sound (M mutes and unmutes)");
        mToldStarted = true;
    } else if (state == ContextState::Suspended && !mToldSuspended &&
               SecondsSinceFirstGesture() > 1) {
        mLog.Warning(
            "web: the sound is still suspended a second after the player's first touch or key:"
            " the browser does not let the page play it");
        mToldSuspended = true;
    }
}

}  // namespace fg
