// The PC speaker as an SDL audio stream: one square-wave tone at a time (square_wave.h),
// opened on the first tone so that a silent run never touches the sound device.
#pragma once

#include "host/front/sdl/square_wave.h"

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
    // Pauses the device once the tone has died away, so that silence costs no work.
    void settle();

  private:
    static void fill(void* self, Uint8* stream, int len);
    bool open();

    SDL_AudioDeviceID device_ = 0;
    bool failed_ = false;
    SquareWave wave_;
};

} // namespace host::front
