// Fuzz target: alert strings -> form_alert (alert_parse, the layout, the alert's tree and its
// form run). Input: the default button as a character ('0' + n), then the alert string
// ("1[3][Card file|not found.][ OK ]"). The alert runs on the accessory's thread and is
// answered with Return, then a click on its first button. While it is open its box must lie
// on the screen; it must return one of its buttons; and the screen under it must come back.
#include "gem/aes.h"
#include "host/aes/forms/alert_text.h"
#include "host/aes/queue/modal.h"
#include "host/aes/queue/queue.h"
#include "host/core/clock.h"
#include "host/vdi/screen.h"
#include "tests/kit/accessory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Call {
    int16_t defbutton = 0;
    std::string text;
    int16_t chosen = 0;
};

Call& call() {
    static Call c;
    return c;
}

void body() {
    call().chosen = form_alert(call().defbutton, call().text.c_str());
}

void check_open_alert() {
    if (!host::aes::modal_open())
        return;
    GRECT r = host::aes::modal_info().rect;
    if (r.g_x < 0 || r.g_y < 0 || r.g_x + r.g_w > host::vdi::screen_w() ||
        r.g_y + r.g_h > host::vdi::screen_h()) {
        std::fprintf(stderr, "alert: box %d,%d %dx%d leaves the screen\n", r.g_x, r.g_y, r.g_w,
                     r.g_h);
        std::abort();
    }
}

// A desktop of stripes, so that a box put back in the wrong place shows.
void paint_stripes() {
    for (int16_t y = 0; y < host::vdi::kScreenH; y += 8)
        host::vdi::fill({0, y, host::vdi::kScreenW, 4}, 7, int16_t(1 + (y / 8) % 15));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    host::clock::use_virtual(true);
    host::aes::queue_reset();
    host::aes::modal_clear();
    host::vdi::screen_reset(4);
    paint_stripes();
    const std::vector<uint8_t> before = host::vdi::pixels();
    call().defbutton = int16_t(data[0] - '0');
    call().text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    kit::hurried_run(body, kit::Hurry{"", false, check_open_alert});
    int buttons = int(host::aes::alert_parse(call().text.c_str()).buttons.size());
    if (call().chosen < 1 || call().chosen > buttons) {
        std::fprintf(stderr, "alert: chose button %d of %d\n", call().chosen, buttons);
        std::abort();
    }
    if (host::vdi::pixels() != before) {
        std::fprintf(stderr, "alert: the screen under the alert did not come back\n");
        std::abort();
    }
    return 0;
}
