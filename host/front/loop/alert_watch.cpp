// The watch over alerts. Any alert that opens while the window lacks the focus is shown: no
// key or click reaches the accessory then, so such an alert was raised by one of its timers
// (an appointment's alarm, the reminder, the alarm call, or a message about the day file
// they write), and each of those wants the person. The accessory knows nothing of it; the
// watch only reads the modal record between two turns, when it is still.
#include "host/front/loop/alert_watch.h"

#include "host/aes/queue/modal.h"

namespace host::front {
namespace {

bool alert_open() {
    return host::aes::modal_info().kind == host::aes::ModalInfo::Kind::Alert;
}

void withdraw(AlertWatch& watch, const DesktopNotices& notices) {
    watch.shown = false;
    if (notices.withdraw)
        notices.withdraw();
}

} // namespace

AlertWatch alert_watch_start() {
    return AlertWatch{host::aes::modal_begun(), false};
}

void alert_watch_turn(AlertWatch& watch, Frontend& fe, const DesktopNotices& notices) {
    uint64_t begun = host::aes::modal_begun();
    bool same_alert = alert_open() && begun == watch.begun_seen;
    // An alert over a dialog gives the dialog its record back when it is answered.
    if (watch.shown && !same_alert)
        withdraw(watch, notices);
    if (alert_open() && begun != watch.begun_seen && !fe.focused()) {
        fe.ask_attention();
        if (notices.show) {
            notices.show(host::aes::modal_info().lines);
            watch.shown = true;
        }
    }
    watch.begun_seen = begun;
}

void alert_watch_end(AlertWatch& watch, const DesktopNotices& notices) {
    if (watch.shown)
        withdraw(watch, notices);
}

} // namespace host::front
