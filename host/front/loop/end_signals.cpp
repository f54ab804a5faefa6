// The end signals' handler: an atomic store, which is safe in a handler.
#include "host/front/loop/end_signals.h"

#include <signal.h>

#include <array>
#include <atomic>

namespace host::front {
namespace {

constexpr std::array kEndSignals{SIGINT, SIGTERM, SIGHUP};

std::atomic<bool> pending{false};

extern "C" void on_end_signal(int) {
    end_signal_raise();
}

} // namespace

void end_signals_install() {
    struct sigaction sa {};
    sa.sa_handler = on_end_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    for (int sig : kEndSignals)
        sigaction(sig, &sa, nullptr);
}

void end_signal_raise() {
    pending.store(true);
}

bool end_signal_take() {
    return pending.exchange(false);
}

} // namespace host::front
