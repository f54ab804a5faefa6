// Tones and the bell. Every tone is logged (when a log is open) as its time in milliseconds,
// frequency in Hz and duration in clock ticks, then handed to the front end's sink.
#include "host/core/sound.h"

#include "host/core/clock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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
    int log_error = 0; // the errno of the log's first failed line
};

State& state() {
    static State s;
    return s;
}

// A line a tone, on the disk at once; the first failure is kept for close_log.
void log_line(const std::string& line) {
    State& s = state();
    if (s.log && std::fputs(line.c_str(), s.log.get()) < 0 && s.log_error == 0)
        s.log_error = errno;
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
    std::setvbuf(f, nullptr, _IOLBF, 0);
    state().log.reset(f);
    state().log_error = 0;
    log_line("# ms frequency ticks\n");
    return true;
}

std::string close_log() {
    State& s = state();
    if (!s.log)
        return "";
    int error = s.log_error;
    if (std::fclose(s.log.release()) != 0 && error == 0)
        error = errno;
    s.log_error = 0;
    return error == 0 ? "" : std::strerror(error);
}

void tone(int freq_hz, int duration_ticks) {
    log_line(std::to_string(clock::now_ms()) + " " + std::to_string(freq_hz) + " " +
             std::to_string(duration_ticks) + "\n");
    // 18.2 ticks a second: a tick is 10000 / 182 ms.
    int duration_ms = duration_ticks * 10000 / 182;
    play(freq_hz >= kRestHz ? 0 : freq_hz, duration_ms);
}

void bell() {
    log_line(std::to_string(clock::now_ms()) + " bell\n");
    play(kBellHz, kBellMs);
}

void reset() {
    State& s = state();
    s.sink = nullptr;
    s.mute = false;
    s.log.reset();
    s.log_error = 0;
}

} // namespace host::sound
