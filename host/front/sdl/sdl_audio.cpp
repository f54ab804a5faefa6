// The speaker's square wave through SDL. The wave is shared with SDL's audio thread, so every
// change happens with the device locked.
#include "host/front/sdl/sdl_audio.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>

namespace host::front {
namespace {

// ALSA prints its own errors on stderr, eight lines of them on a machine without a sound
// card, before SDL reports the failure that we pass on in one line. SDL loads ALSA at run
// time, so its error handler is reached the same way; the library stays loaded, as SDL keeps
// it too.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

void alsa_error_ignored(const char*, int, const char*, int, const char*, ...) {}

void silence_alsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa)
        return;
    using SetHandler = int (*)(AlsaErrorHandler);
    auto set_handler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set_handler)
        set_handler(&alsa_error_ignored);
}

} // namespace

SdlAudio::~SdlAudio() {
    if (device_ != 0)
        SDL_CloseAudioDevice(device_);
}

bool SdlAudio::open() {
    if (device_ != 0)
        return true;
    if (failed_)
        return false;
    silence_alsa();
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
    wave_.rate_hz = have.freq;
    return true;
}

void SdlAudio::tone(int freq_hz, int duration_ms) {
    if (freq_hz <= 0 && device_ == 0)
        return;
    if (!open())
        return;
    SDL_LockAudioDevice(device_);
    square_wave_start(wave_, freq_hz, duration_ms);
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudio::settle() {
    if (device_ == 0)
        return;
    SDL_LockAudioDevice(device_);
    bool silent = square_wave_silent(wave_);
    SDL_UnlockAudioDevice(device_);
    if (silent)
        SDL_PauseAudioDevice(device_, 1);
}

void SdlAudio::fill(void* self, Uint8* stream, int len) {
    square_wave_fill(static_cast<SdlAudio*>(self)->wave_, reinterpret_cast<int16_t*>(stream),
                     len / static_cast<int>(sizeof(int16_t)));
}

} // namespace host::front
