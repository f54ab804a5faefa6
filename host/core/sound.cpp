// Tones and the bell. Every tone is logged (when a log is open) as its time in milliseconds,
// frequency in Hz and duration in clock ticks, then handed to the front end's sink.
#include "host/core/sound.h"

#include "host/core/clock.h"

#include <cinttypes>
#include <cstdio>
#include <memory>

namespace host::sound {
namespace {

constexpr int kRestHz = 20000;
constexpr int kBellHz = 800;
constexpr int kBellMs = 120;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct State {
    Sink sink = nullptr;
    bool mute = false;
    std::unique_ptr<std::FILE, FileCloser> log;
};

State& state() {
    static State s;
    return s;
}

void play(int freq_hz, int duration_ms) {
    State& s = state();
    if (s.sink && !s.mute)
        s.sink(freq_hz, duration_ms);
}

} // namespace

void set_sink(Sink sink) {
    state().sink = sink;
}
void set_mute(bool mute) {
    state().mute = mute;
}

bool open_log(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    std::setvbuf(f, nullptr, _IOLBF, 0); // a line a tone, on disk at once
    std::fputs("# ms frequency ticks\n", f);
    state().log.reset(f);
    return true;
}

void tone(int freq_hz, int duration_ticks) {
    State& s = state();
    if (s.log)
        std::fprintf(s.log.get(), "%" PRIu64 " %d %d\n", clock::now_ms(), freq_hz, duration_ticks);
    // 18.2 ticks a second: a tick is 10000 / 182 ms.
    int duration_ms = duration_ticks * 10000 / 182;
    play(freq_hz >= kRestHz ? 0 : freq_hz, duration_ms);
}

void bell() {
    State& s = state();
    if (s.log)
        std::fprintf(s.log.get(), "%" PRIu64 " bell\n", clock::now_ms());
    play(kBellHz, kBellMs);
}

void reset() {
    State& s = state();
    s.sink = nullptr;
    s.mute = false;
    s.log.reset();
}

} // namespace host::sound
