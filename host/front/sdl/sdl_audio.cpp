// Square waves for the speaker. The tone is shared with SDL's audio thread, so every change
// happens with the device locked.
#include "host/front/sdl/sdl_audio.h"

#include <cstdint>
#include <cstdio>

namespace host::front {
namespace {

constexpr int16_t kAmplitude = 3000; // a speaker's beep, not a blast

} // namespace

SdlAudio::~SdlAudio() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

bool SdlAudio::open() {
    if (device_ != 0) return true;
    if (failed_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "orva: no sound: %s\n", SDL_GetError());
        failed_ = true;
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudio::fill;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        std::fprintf(stderr, "orva: no sound: %s\n", SDL_GetError());
        failed_ = true;
        return false;
    }
    tone_.rate_hz = have.freq;
    return true;
}

void SdlAudio::tone(int freq_hz, int duration_ms) {
    if (freq_hz <= 0 && device_ == 0) return;
    if (!open()) return;
    SDL_LockAudioDevice(device_);
    tone_.freq_hz = freq_hz;
    tone_.samples_left = freq_hz > 0 ? static_cast<long>(duration_ms) * tone_.rate_hz / 1000 : 0;
    tone_.phase = 0;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudio::settle() {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    bool silent = tone_.samples_left <= 0;
    SDL_UnlockAudioDevice(device_);
    if (silent) SDL_PauseAudioDevice(device_, 1);
}

void SdlAudio::fill(void* self, Uint8* stream, int len) {
    Tone& t = static_cast<SdlAudio*>(self)->tone_;
    auto* out = reinterpret_cast<int16_t*>(stream);
    int n = len / static_cast<int>(sizeof(int16_t));
    for (int i = 0; i < n; ++i) {
        if (t.samples_left <= 0 || t.freq_hz <= 0) {
            out[i] = 0;
            continue;
        }
        out[i] = t.phase < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
        t.phase += static_cast<double>(t.freq_hz) / t.rate_hz;
        if (t.phase >= 1.0) t.phase -= 1.0;
        --t.samples_left;
    }
}

} // namespace host::front
