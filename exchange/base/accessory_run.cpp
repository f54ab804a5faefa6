// The host side of an accessory run: between two turns of the accessory nothing moves, so the
// alert it shows can be read from modal_info and answered by a click on one of its buttons.
// Time is virtual, so a tone or a pause the accessory waits for passes at once.
#include "exchange/base/accessory_run.h"

#include "host/aes/events/gem_reset.h"
#include "host/aes/queue/modal.h"
#include "host/core/baton.h"
#include "host/core/clock.h"
#include "host/core/rect.h"
#include "host/core/text.h"
#include "host/vdi/cp437.h"
#include "shell/start.h"

namespace exchange {
namespace {

const std::function<void()>* running_body = nullptr;

// Each run starts the accessory afresh, as the program loads it, with its trees prepared: their
// line and field buffers are where the card and day file code reads and writes texts. The
// office is not brought to today: that would remove old day files, which no command may do.
void run_body() {
    acc_init_without_day();
    (*running_body)();
}

void reset_host() {
    host::clock::use_virtual(true);
    host::aes::gem_reset(4);
}

std::string trimmed(const std::string& cp437) {
    return host::cp437::to_utf8(host::trim_spaces(cp437));
}

std::string alert_text(const host::aes::ModalInfo& info) {
    std::string text;
    for (const std::string& line : info.lines) {
        std::string part = trimmed(line);
        if (part.empty())
            continue;
        if (!text.empty())
            text += ' ';
        text += part;
    }
    return text;
}

const host::aes::ModalButton* answer_button(const host::aes::ModalInfo& info) {
    const host::aes::ModalButton* chosen = nullptr;
    for (const host::aes::ModalButton& b : info.buttons) {
        if (trimmed(b.text) == "Cancel")
            return &b;
        if (b.is_default || !chosen)
            chosen = &b;
    }
    return chosen;
}

void send(host::InputKind kind, const GRECT& r) {
    host::InputEvent event;
    event.kind = kind;
    event.x = host::rect_centre_x(r);
    event.y = host::rect_centre_y(r);
    host::baton::resume(host::baton::Wake{false, event});
}

} // namespace

AccessoryRun accessory_run(const std::function<void()>& body) {
    AccessoryRun run;
    reset_host();
    running_body = &body;
    host::baton::start(run_body);
    while (!host::baton::finished()) {
        const host::aes::ModalInfo& info = host::aes::modal_info();
        const host::aes::ModalButton* button =
            info.kind == host::aes::ModalInfo::Kind::Alert ? answer_button(info) : nullptr;
        if (button) {
            run.alerts.push_back(alert_text(info));
            GRECT r = button->rect;
            for (host::InputKind kind :
                 {host::InputKind::Move, host::InputKind::Press, host::InputKind::Release})
                if (!host::baton::finished())
                    send(kind, r);
        } else if (std::optional<uint64_t> deadline = host::baton::deadline_ms()) {
            host::clock::advance_to(*deadline);
            host::baton::resume(host::baton::Wake{true, {}});
        } else {
            host::baton::abandon();
            run.finished = false;
            break;
        }
    }
    running_body = nullptr;
    return run;
}

std::string accessory_failure(const AccessoryRun& run) {
    std::string text = run.finished ? "the accessory reported: "
                                    : "the accessory stopped to wait for input; it reported: ";
    if (run.alerts.empty())
        return text + "nothing";
    for (size_t i = 0; i < run.alerts.size(); ++i)
        text += (i ? "; " : "") + run.alerts[i];
    return text;
}

} // namespace exchange
