// The host side of run_on_accessory. A click is a press and a release at the centre of the
// button, two answers in a row, so that graf_watchbox sees the button let go inside it. The
// modal record seen when Return was sent tells whether Return closed it: a new alert after
// the one Return closed gets its Return too.
#include "accessory_run.h"

#include "host/aes/queue/modal.h"
#include "host/core/baton.h"
#include "host/core/clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace fuzz {
namespace {

constexpr uint16_t kReturnKey = 0x1C0D;

std::deque<host::InputEvent> click_first_button() {
    GRECT r = host::aes::modal_info().buttons.front().rect;
    int16_t x = int16_t(r.g_x + r.g_w / 2), y = int16_t(r.g_y + r.g_h / 2);
    return {host::InputEvent{host::InputKind::Press, x, y, 0},
            host::InputEvent{host::InputKind::Release, x, y, 0}};
}

// What tells one open alert or dialog from the next.
struct ModalSeen {
    bool open = false;
    host::aes::ModalInfo::Kind kind{};
    int16_t x = 0, y = 0, w = 0, h = 0;
    std::vector<std::string> lines, buttons;
    bool operator==(const ModalSeen&) const = default;
};

ModalSeen modal_seen() {
    ModalSeen seen;
    seen.open = host::aes::modal_open();
    if (!seen.open)
        return seen;
    const host::aes::ModalInfo& info = host::aes::modal_info();
    seen.kind = info.kind;
    seen.x = info.rect.g_x, seen.y = info.rect.g_y, seen.w = info.rect.g_w, seen.h = info.rect.g_h;
    seen.lines = info.lines;
    for (const host::aes::ModalButton& b : info.buttons)
        seen.buttons.push_back(b.text);
    return seen;
}

} // namespace

void run_on_accessory(void (*body)(), void (*on_wait)(), int max_waits) {
    host::baton::start(body);
    std::deque<host::InputEvent> clicks;
    std::optional<ModalSeen> at_return; // the modal record when the last answer was Return
    for (int waits = 0; !host::baton::finished(); ++waits) {
        if (waits == max_waits) {
            std::fprintf(stderr, "accessory run: still waiting after %d answers\n", max_waits);
            std::abort();
        }
        if (on_wait)
            on_wait();
        if (std::optional<uint64_t> deadline = host::baton::deadline_ms()) {
            host::clock::advance_to(std::max(*deadline, host::clock::now_ms()));
            host::baton::resume({true, {}});
            continue;
        }
        if (clicks.empty() && host::aes::modal_open() && at_return == modal_seen() &&
            !host::aes::modal_info().buttons.empty())
            clicks = click_first_button();
        if (!clicks.empty()) {
            host::baton::resume({false, clicks.front()});
            clicks.pop_front();
            at_return.reset();
            continue;
        }
        host::baton::resume({false, {host::InputKind::Key, 0, 0, kReturnKey}});
        at_return = modal_seen();
    }
}

} // namespace fuzz
