// The PC speaker as an SDL audio stream: one square-wave tone at a time, opened on the first
// tone so that a silent run never touches the sound device.
#pragma once

#include <SDL.h>

namespace host::front {

class SdlAudio {
public:
    SdlAudio() = default;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    ~SdlAudio();

    // Starts freq_hz for duration_ms, replacing a tone still sounding; freq 0 silences.
    // Without a sound device the tone is dropped.
    void tone(int freq_hz, int duration_ms);
    // Pauses the device once the tone has ended, so that silence costs no work.
    void settle();

private:
    struct Tone {
        int freq_hz = 0;
        long samples_left = 0;
        double phase = 0; // 0..1 through the current period
        int rate_hz = 44100;
    };
    static void fill(void* self, Uint8* stream, int len);
    bool open();

    SDL_AudioDeviceID device_ = 0;
    bool failed_ = false;
    Tone tone_;
};

} // namespace host::front
