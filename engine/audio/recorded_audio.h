// The speaker as the report sees it: every request is an output of kind "sound" (name,
// volume, and "loop": true for a loop), then goes on to a real speaker when the host has one.
#pragma once

#include <functional>

#include "engine/host/outputs.h"
#include "platform/audio.h"

namespace fg {

class RecordedAudio final : public Audio {
public:
    // `gameTime` stamps each output. Both must outlive this.
    RecordedAudio(Outputs& outputs, std::function<double()> gameTime)
        : mOutputs(outputs), mGameTime(std::move(gameTime)) {}
    // Where requests go after they are recorded; null: nowhere (headless). Must outlive this.
    void SetSpeaker(Audio* speaker) { mSpeaker = speaker; }

    void Play(std::string_view name, float volume) override;
    void Loop(std::string_view name, float volume) override;

private:
    void Record(std::string_view name, float volume, bool loop);

    Outputs& mOutputs;
    std::function<double()> mGameTime;
    Audio* mSpeaker = nullptr;
};

// `volume` within 0..1 (not a number: 0).
float ClampVolume(float volume);

}  // namespace fg
