// The window host's speaker: SDL2 audio on the default output device, the game's sounds
// synthesised when it opens (engine/audio/sound_synth.h) and mixed on SDL's audio thread.
// Main thread only; the mixer is reached under the device's lock.
#pragma once

#include <memory>
#include <stdexcept>

#include "platform/audio.h"

namespace fg {

class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SdlSpeaker final : public Audio {
public:
    // Opens the output at master `volume` (0..1). Throws AudioError with SDL's reason when no
    // device can be opened (a machine without sound); the game then plays on in silence.
    explicit SdlSpeaker(float volume);
    ~SdlSpeaker() override;
    SdlSpeaker(const SdlSpeaker&) = delete;
    SdlSpeaker& operator=(const SdlSpeaker&) = delete;

    void Play(std::string_view name, float volume) override;
    void Loop(std::string_view name, float volume) override;
    // Mutes or unmutes; returns the new state.
    bool ToggleMute();
    // Holds the output still (a minimised window: the game is paused) or lets it play on.
    void Hold(bool held);

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

}  // namespace fg
