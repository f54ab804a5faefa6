// The browser front end's C++ side. The program runs under ASYNCIFY: a wait hands the
// browser control (orva_web_sleep) and the page's events resume it, so the run loop is the
// same as in a window. The script side (web_frontend.js) queues the page's events; next()
// takes them one at a time. After each wait in which the accessory changed a file, the
// page is asked to save the drive.
#include "host/front/web/web_frontend.h"

#include "gem/gem.h"
#include "host/aes/queue/queue.h"
#include "host/core/clock.h"
#include "host/dos/faults.h"
#include "host/front/web/web_keys.h"
#include "host/vdi/screen.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <deque>
#include <vector>

extern "C" {
void orva_web_open(int scale, int width, int height);
void orva_web_draw(const uint32_t* rgba, int width, int height);
void orva_web_cursor(int shape, int visible);
int orva_web_take(int32_t* fields, char* text, int text_size);
void orva_web_sleep(double ms);
int orva_web_hurry();
void orva_web_sound(int freq_hz, int duration_ms);
int orva_web_focused();
void orva_web_attention();
void orva_web_save();
}

namespace host::front {
namespace {

// What orva_web_take hands over, as web_frontend.js numbers it.
enum Taken { kNone = -1, kMove, kPress, kRelease, kKey, kTyped, kQuit };
enum Modifier { kShift = 1, kCtrl = 2, kAlt = 4 };
enum Shape { kArrow, kBusy, kTextCursor };

constexpr size_t kTextSize = 256;
constexpr int kHurriedWaits = 10'000;

struct Pending {
    std::deque<InputEvent> events;
    std::vector<uint32_t> rgba = std::vector<uint32_t>(size_t(vdi::kScreenW) * vdi::kScreenH);
    uint32_t changes_saved = 0;
    int hurried_waits = 0;
};
Pending pending;

int16_t clamp_x(int x) {
    return static_cast<int16_t>(std::clamp(x, 0, vdi::kScreenW - 1));
}
int16_t clamp_y(int y) {
    return static_cast<int16_t>(std::clamp(y, 0, vdi::kScreenH - 1));
}

void push_key(uint16_t code) {
    if (code != 0)
        pending.events.push_back(InputEvent{InputKind::Key, 0, 0, code});
}

// Moves what the page has queued into pending; false when the page asks for the end.
bool take_page_events() {
    std::array<int32_t, 4> f{};
    std::array<char, kTextSize> text{};
    for (;;) {
        int kind = orva_web_take(f.data(), text.data(), int(text.size()));
        switch (kind) {
        case kNone:
            return true;
        case kQuit:
            return false;
        case kMove:
        case kPress:
        case kRelease: {
            InputKind k = kind == kMove    ? InputKind::Move
                          : kind == kPress ? InputKind::Press
                                           : InputKind::Release;
            pending.events.push_back(InputEvent{k, clamp_x(f[0]), clamp_y(f[1]), 0});
            break;
        }
        case kKey:
            push_key(web_key_code(text.data(), f[3] & kShift, f[3] & kCtrl, f[3] & kAlt));
            break;
        case kTyped:
            for (uint16_t code : web_text_keys(text.data()))
                push_key(code);
            break;
        default:
            break;
        }
    }
}

// Asks the page to save the drive when a DOS call has changed a file since the last save.
void save_changes() {
    uint32_t changes = host::dos::dos_change_count();
    if (changes == pending.changes_saved)
        return;
    pending.changes_saved = changes;
    orva_web_save();
}

// The page goes: a timed wait ends at once, so that the quit path runs to its end before the
// page does; a wait for input, or timed waits that keep coming (a dialog's clock), end the run.
Poll hurried(std::optional<uint64_t> deadline_ms) {
    if (!deadline_ms || ++pending.hurried_waits > kHurriedWaits)
        return Poll{Poll::Kind::End, {}, 0};
    return Poll{Poll::Kind::Deadline, {}, 0};
}

} // namespace

WebFrontend::WebFrontend(int scale) : painted_(UINT64_MAX) {
    pending = Pending{};
    pending.changes_saved = host::dos::dos_change_count();
    orva_web_open(scale, vdi::kScreenW, vdi::kScreenH);
}

void WebFrontend::present() {
    int16_t form = host::aes::mouse_form();
    bool visible = host::aes::mouse_hide_count() == 0;
    if (form != form_ || visible != cursor_shown_) {
        form_ = form;
        cursor_shown_ = visible;
        int shape = form == HOURGLASS ? kBusy : form == TEXT_CRSR ? kTextCursor : kArrow;
        orva_web_cursor(shape, visible);
    }
    if (vdi::pixels_painted() == painted_)
        return;
    painted_ = vdi::pixels_painted();
    std::array<uint32_t, 16> colours;
    for (int i = 0; i < 16; ++i) {
        vdi::Rgb c = vdi::palette(i);
        // The canvas's bytes are R, G, B, A in memory order.
        colours[i] = 0xFF000000u | uint32_t{c.b} << 16 | uint32_t{c.g} << 8 | c.r;
    }
    const std::vector<uint8_t>& px = vdi::pixels();
    for (size_t i = 0; i < px.size() && i < pending.rgba.size(); ++i)
        pending.rgba[i] = colours[px[i] & 15];
    orva_web_draw(pending.rgba.data(), vdi::kScreenW, vdi::kScreenH);
}

Poll WebFrontend::next(std::optional<uint64_t> deadline_ms) {
    for (;;) {
        if (!take_page_events())
            return Poll{Poll::Kind::Quit, {}, 0};
        if (!pending.events.empty()) {
            Poll p{Poll::Kind::Event, pending.events.front(), 0};
            pending.events.pop_front();
            return p;
        }
        if (orva_web_hurry())
            return hurried(deadline_ms);
        uint64_t now = now_ms();
        if (deadline_ms && now >= *deadline_ms)
            return Poll{Poll::Kind::Deadline, {}, 0};
        save_changes();
        orva_web_sleep(deadline_ms ? double(*deadline_ms - now) : -1.0);
    }
}

uint64_t WebFrontend::now_ms() {
    return host::clock::real_ms();
}

void WebFrontend::sound(int freq_hz, int duration_ms) {
    orva_web_sound(freq_hz, duration_ms);
}

bool WebFrontend::focused() {
    return orva_web_focused() != 0;
}

void WebFrontend::ask_attention() {
    orva_web_attention();
}

} // namespace host::front
