// The host side of run_on_accessory. A click is a press and a release at the centre of the
// button, two answers in a row, so that graf_watchbox sees the button let go inside it. The
// modal record tells one alert or dialog from the next, by everything it shows: a new alert
// after the one Return closed gets its Return too, unless it looks exactly the same.
#include "accessory_run.h"

#include "host/aes/queue/modal.h"
#include "host/core/baton.h"
#include "host/core/clock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <vector>

namespace fuzz {
namespace {

using host::InputEvent;
using host::InputKind;
using host::aes::ModalInfo;

// What tells one open alert or dialog from the next.
struct ModalSeen {
    bool open = false;
    ModalInfo::Kind kind{};
    int16_t x = 0, y = 0, w = 0, h = 0;
    std::vector<std::string> lines, buttons, fields;
    std::vector<bool> defaults;
    bool operator==(const ModalSeen&) const = default;
};

ModalSeen modal_seen() {
    ModalSeen seen;
    seen.open = host::aes::modal_open();
    if (!seen.open)
        return seen;
    const ModalInfo& info = host::aes::modal_info();
    seen.kind = info.kind;
    seen.x = info.rect.g_x, seen.y = info.rect.g_y, seen.w = info.rect.g_w, seen.h = info.rect.g_h;
    seen.lines = info.lines;
    for (const host::aes::ModalButton& b : info.buttons) {
        seen.buttons.push_back(b.text);
        seen.defaults.push_back(b.is_default);
    }
    for (const host::aes::ModalField& f : info.fields)
        seen.fields.push_back(f.text);
    return seen;
}

void queue_click_on_first_button(std::deque<InputEvent>& queued) {
    GRECT r = host::aes::modal_info().buttons.front().rect;
    int16_t x = int16_t(r.g_x + r.g_w / 2), y = int16_t(r.g_y + r.g_h / 2);
    queued.push_back({InputKind::Press, x, y, 0});
    queued.push_back({InputKind::Release, x, y, 0});
}

// The host's side of one modal: what it is answered with next. A new dialog is typed into
// first; the modal counts as answered from the state the keys leave.
struct Answering {
    const Answers& answers;
    std::optional<ModalSeen> modal; // as it stood when it was last answered
    bool typed = false;             // keys went to a new dialog and it has not been answered yet
    int tries = 0;                  // answers it got

    void queue_next(std::deque<InputEvent>& queued) {
        ModalSeen now = modal_seen();
        if (modal != now && !typed) {
            tries = 0;
            if (now.open && now.kind == ModalInfo::Kind::Dialog && !answers.typed.empty()) {
                for (char c : answers.typed)
                    queued.push_back({InputKind::Key, 0, 0, uint16_t(uint8_t(c))});
                typed = true;
                return;
            }
        }
        typed = false;
        modal = now;
        bool click = (tries++ % 2 == 0) == answers.click_first;
        if (click && now.open && !host::aes::modal_info().buttons.empty())
            queue_click_on_first_button(queued);
        else
            queued.push_back({InputKind::Key, 0, 0, KEY_RETURN});
    }
};

} // namespace

void run_on_accessory(void (*body)(), const Answers& answers, void (*on_wait)(), int max_waits) {
    host::baton::start(body);
    std::deque<InputEvent> queued;
    Answering answering{answers, std::nullopt, false, 0};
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
        if (queued.empty())
            answering.queue_next(queued);
        host::baton::resume({false, queued.front()});
        queued.pop_front();
    }
}

} // namespace fuzz
