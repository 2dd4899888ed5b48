// The page's speaker (engine/audio/sdl_speaker.h on SDL2's Emscripten backend: WebAudio) under
// the browser's autoplay rule: an AudioContext made before the player's first gesture starts
// suspended. Every touch, click or key while it is suspended asks it to resume (a touch counts
// on its release, when the browser grants the page its user activation). Main thread only.
#pragma once

#include <memory>

#include "engine/audio/sdl_speaker.h"
#include "platform/log.h"

namespace fg {

class PageSound {
public:
    // Opens the speaker at master `volume` (0..1); without one (no WebAudio) the game plays on
    // in silence, which `log` is told.
    PageSound(float volume, Log& log);

    SdlSpeaker* speaker() { return mSpeaker.get(); }
    // Once a frame: says once in the log when the browser starts the sound, or once when it is
    // still suspended a second after the player's first gesture.
    void Watch();

private:
    std::unique_ptr<SdlSpeaker> mSpeaker;
    Log& mLog;
    bool mToldStarted = false, mToldSuspended = false;
};

}  // namespace fg
