#include "engine/audio/recorded_audio.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace fg {

float ClampVolume(float volume) {
    return std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f);
}

void RecordedAudio::Play(std::string_view name, float volume) {
    Record(name, volume, false);
    if (mSpeaker) mSpeaker->Play(name, volume);
}

void RecordedAudio::Loop(std::string_view name, float volume) {
    Record(name, volume, true);
    if (mSpeaker) mSpeaker->Loop(name, volume);
}

// Volumes are reported to three decimals: a float's last digits say nothing.
void RecordedAudio::Record(std::string_view name, float volume, bool loop) {
    double shown = std::round(double(ClampVolume(volume)) * 1000) / 1000;
    std::vector<std::pair<std::string, OutputValue>> members{{"name", std::string(name)},
                                                             {"volume", shown}};
    if (loop) members.emplace_back("loop", true);
    mOutputs.Record(mGameTime(), OutputKind::Sound, std::move(members));
}

}  // namespace fg
