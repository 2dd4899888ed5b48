#include "engine/audio/sdl_speaker.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/mixer.h"
#include "engine/audio/sound_synth.h"

namespace fg {

struct SdlSpeaker::Impl {
    Mixer mixer;
    SDL_AudioDeviceID device = 0;
    bool started = false;

    static void Fill(void* self, Uint8* stream, int bytes) {
        static_cast<Impl*>(self)->mixer.Mix(reinterpret_cast<std::int16_t*>(stream),
                                            std::size_t(bytes) / sizeof(std::int16_t));
    }
    // Holds the device's lock: the audio thread is not mixing meanwhile.
    struct Locked {
        explicit Locked(SDL_AudioDeviceID d) : device(d) { SDL_LockAudioDevice(device); }
        ~Locked() { SDL_UnlockAudioDevice(device); }
        SDL_AudioDeviceID device;
    };

    ~Impl() {
        if (device) SDL_CloseAudioDevice(device);
        if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

SdlSpeaker::SdlSpeaker(float volume) : mImpl(std::make_unique<Impl>()) {
    Impl& m = *mImpl;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        throw AudioError(std::string("no audio: ") + SDL_GetError());
    m.started = true;
    // SDL falls back to drivers that play nowhere ("disk" writes a file into the current
    // folder); they count as no sound unless SDL_AUDIODRIVER asks for them.
    std::string_view driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    if ((driver == "disk" || driver == "dummy") && !(asked && driver == asked))
        throw AudioError("no sound device (SDL offers only its '" + std::string(driver) +
                         "' driver)");
    for (std::string_view name : {sounds::kKick, sounds::kNet, sounds::kPost, sounds::kWhistle,
                                  sounds::kCheer, sounds::kGroan, sounds::kClick, sounds::kCrowd})
        m.mixer.Add(std::string(name), SynthesiseSound(name));
    m.mixer.SetMasterVolume(volume);
    SDL_AudioSpec want{}, got{};
    want.freq = kSoundSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;  // about 23 ms: a kick is heard with the frame that makes it
    want.callback = &Impl::Fill;
    want.userdata = &m;
    m.device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (!m.device) throw AudioError(std::string("cannot open the audio output: ") + SDL_GetError());
    SDL_PauseAudioDevice(m.device, 0);
}

SdlSpeaker::~SdlSpeaker() = default;

void SdlSpeaker::Play(std::string_view name, float volume) {
    Impl::Locked lock(mImpl->device);
    mImpl->mixer.Play(name, volume);
}

void SdlSpeaker::Loop(std::string_view name, float volume) {
    Impl::Locked lock(mImpl->device);
    mImpl->mixer.Loop(name, volume);
}

void SdlSpeaker::Hold(bool held) {
    SDL_PauseAudioDevice(mImpl->device, held ? 1 : 0);
}

bool SdlSpeaker::ToggleMute() {
    Impl::Locked lock(mImpl->device);
    mImpl->mixer.SetMuted(!mImpl->mixer.muted());
    return mImpl->mixer.muted();
}

}  // namespace fg
