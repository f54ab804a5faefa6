// The end signals' handler and its pipe. The handler does only what is safe in one: an atomic
// store and a write to a non-blocking pipe.
#include "host/front/loop/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace host::front {
namespace {

constexpr std::array kEndSignals{SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> pending{false};
int pipe_fds[2] = {-1, -1};

extern "C" void on_end_signal(int) {
    end_signal_raise();
}

} // namespace

void end_signal_raise() {
    int saved = errno;
    pending.store(true);
    char byte = 1;
    if (pipe_fds[1] >= 0 && write(pipe_fds[1], &byte, 1) < 0) {
        // A full pipe already says that a signal came.
    }
    errno = saved;
}

void end_signals_install() {
    if (pipe_fds[0] < 0 && pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0)
        pipe_fds[0] = pipe_fds[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = on_end_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    for (int sig : kEndSignals)
        sigaction(sig, &sa, nullptr);
}

void end_signals_block_here() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndSignals)
        sigaddset(&set, sig);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

bool end_signal_take() {
    return pending.exchange(false);
}

int end_signal_fd() {
    return pipe_fds[0];
}

void end_signal_drain() {
    char bytes[64];
    while (pipe_fds[0] >= 0 && read(pipe_fds[0], bytes, sizeof bytes) > 0) {
    }
}

} // namespace host::front
