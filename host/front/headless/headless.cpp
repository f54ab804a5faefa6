// Running script lines. Lines that only look (screenshot, dump, expect-text) run between two
// resumes of the accessory, when the screen is still; lines that give input queue events
// and hand them out one at a time.
#include "host/front/headless/headless.h"

#include "host/aes/menus/menus.h"
#include "host/aes/queue/modal.h"
#include "host/aes/queue/queue.h"
#include "host/core/clock.h"
#include "host/core/rect.h"
#include "host/core/text.h"
#include "host/front/headless/dump.h"
#include "host/front/headless/reading.h"
#include "host/front/loop/end_signals.h"
#include "host/front/loop/keys.h"
#include "host/vdi/cp437.h"
#include "host/vdi/screen.h"

#include <algorithm>
#include <cstdio>

namespace host::front {
namespace {

// Turns a script into the stream of Polls that drives the accessory. next() hands out queued
// events first, then lets a running wait pass, and only then reads another line; run_line() either
// queues events, sets a wait, or acts at once. Because of that order a line runs only after the
// events of the lines before it have been handed out and their waits are over. Once the script is
// done, after_script() decides how the run ends.
InputEvent event(InputKind kind, int16_t x = 0, int16_t y = 0, uint16_t key = 0) {
    return InputEvent{kind, x, y, key};
}

// Script texts are compared with the screen's as a person reads them: blanks at either end
// do not count.
std::string trimmed_utf8(const std::string& cp437) {
    return host::cp437::to_utf8(host::trim_spaces(cp437));
}

// Gives 'Open', 'Close' for the failure messages, so that a script's writer sees which names would
// have matched; an empty list reads "none".
std::string quoted_list(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts)
        out += (out.empty() ? "'" : ", '") + t + "'";
    return out.empty() ? "none" : out;
}

const char* modal_name(host::aes::ModalInfo::Kind kind) {
    switch (kind) {
    case host::aes::ModalInfo::Kind::Alert:
        return "alert";
    case host::aes::ModalInfo::Kind::Dialog:
        return "dialog";
    case host::aes::ModalInfo::Kind::Fsel:
        return "item selector";
    case host::aes::ModalInfo::Kind::None:
        break;
    }
    return "nothing";
}

} // namespace

// The stream is held by reference and read throughout the run, so it must outlive the front end.
HeadlessFrontend::HeadlessFrontend(std::istream& in, std::string name)
    : in_(in), name_(std::move(name)) {}

Poll HeadlessFrontend::next(std::optional<uint64_t> deadline_ms) {
    for (;;) {
        // A signal ends the run as quit does; the lines after it never run.
        if (end_signal_take()) {
            script_done_ = quit_given_ = true;
            return Poll{Poll::Kind::Quit, {}, 0};
        }
        if (!pending_.empty()) {
            Poll p{Poll::Kind::Event, pending_.front(), 0};
            pending_.pop_front();
            return p;
        }
        if (wait_until_ms_ && now_ms() >= *wait_until_ms_)
            wait_until_ms_.reset();
        if (wait_until_ms_) {
            if (deadline_ms && *deadline_ms <= *wait_until_ms_)
                return reach(*deadline_ms);
            time_.advance_to(*wait_until_ms_);
            continue;
        }
        if (script_done_)
            return after_script(deadline_ms);
        std::string line;
        if (!std::getline(in_, line)) {
            script_done_ = true;
            continue;
        }
        ++line_no_;
        Parsed parsed = script_parse_line(line);
        if (!parsed.error.empty()) {
            fail(parsed.error);
            return Poll{Poll::Kind::End, {}, 1};
        }
        if (!parsed.command)
            continue;
        Step step = run_line(*parsed.command);
        if (step == Step::Fail)
            return Poll{Poll::Kind::End, {}, 1};
        if (step == Step::Quit)
            script_done_ = true;
    }
}

// After the last line: ask for the quit once, which answers an open dialog or alert, then let
// the accessory's timers run out; with nothing left to wait for, or a dialog that the end
// could not answer and no one else will, the run ends.
Poll HeadlessFrontend::after_script(std::optional<uint64_t> deadline_ms) {
    if (!quit_given_) {
        quit_given_ = true;
        return Poll{Poll::Kind::Quit, {}, 0};
    }
    if (host::aes::modal_open())
        return Poll{Poll::Kind::End, {}, 0};
    if (!deadline_ms)
        return Poll{Poll::Kind::End, {}, 0};
    return reach(*deadline_ms);
}

// A deadline already passed costs a millisecond, so that an accessory polling with a zero
// timer still lets time go on.
Poll HeadlessFrontend::reach(uint64_t deadline_ms) {
    // With the clock at 1000, a deadline of 400 or 1000 moves it to 1001, and one of 1500 to 1500.
    time_.advance_to(std::max(deadline_ms, now_ms() + 1));
    return Poll{Poll::Kind::Deadline, {}, 0};
}

// Returns Step::Fail so that a command can report and give up in one return statement; next() then
// ends the run with status 1.
HeadlessFrontend::Step HeadlessFrontend::fail(const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", name_.c_str(), line_no_, message.c_str());
    return Step::Fail;
}

void HeadlessFrontend::press_release(GRECT r) {
    pending_.push_back(event(InputKind::Press, rect_centre_x(r), rect_centre_y(r)));
    pending_.push_back(event(InputKind::Release, rect_centre_x(r), rect_centre_y(r)));
}

HeadlessFrontend::Step HeadlessFrontend::run_line(const Command& cmd) {
    switch (cmd.op) {
    case Op::Wait:
        // Only the target time is set here; next() moves the clock. A wait of 0 is cleared in the
        // next round without giving the accessory a turn.
        wait_until_ms_ = now_ms() + cmd.ms;
        return Step::Next;
    case Op::Move:
        pending_.push_back(event(InputKind::Move, cmd.x, cmd.y));
        return Step::Next;
    case Op::Press:
        pending_.push_back(event(InputKind::Press, cmd.x, cmd.y));
        return Step::Next;
    case Op::Release:
        pending_.push_back(event(InputKind::Release, cmd.x, cmd.y));
        return Step::Next;
    case Op::Click:
        // A rect of one pixel has its centre on the point itself, so a click shares the press and
        // release of buttons and menu items.
        press_release(GRECT{cmd.x, cmd.y, 1, 1});
        return Step::Next;
    case Op::Key:
        pending_.push_back(event(InputKind::Key, 0, 0, cmd.key));
        return Step::Next;
    case Op::Type:
        // One key event for each code page 437 byte. The cast keeps bytes from 0x80 up from
        // turning negative where char is signed.
        for (char c : host::cp437::from_utf8(cmd.text))
            pending_.push_back(event(InputKind::Key, 0, 0, key_for_char(static_cast<uint8_t>(c))));
        return Step::Next;
    case Op::Menu:
        return run_menu(cmd);
    case Op::Button:
        return run_button(cmd);
    case Op::Fsel:
        return run_fsel(cmd);
    case Op::Screenshot:
        return host::vdi::write_png(cmd.text, cmd.area)
                   ? Step::Next
                   : fail("cannot write the screenshot " + cmd.text);
    case Op::Dump:
        return dump_write(cmd.text) ? Step::Next : fail("cannot write the dump " + cmd.text);
    case Op::ExpectText:
        // Looked up once, on the screen as it stands, with no retry: a text that a timer brings up
        // needs a wait line before this one. The runs are in code page 437, so the script's UTF-8
        // is converted to match.
        if (reading_contains(host::vdi::text_runs(), host::cp437::from_utf8(cmd.text)))
            return Step::Next;
        return fail("the text '" + cmd.text + "' is not on the screen");
    case Op::Focus:
        focused_ = cmd.focus_in;
        return Step::Next;
    case Op::Quit:
        return Step::Quit;
    }
    return Step::Next;
}

// As a person does it: onto the title, which drops the menu, then a click on the item.
HeadlessFrontend::Step HeadlessFrontend::run_menu(const Command& cmd) {
    host::aes::MenuBarInfo bar = host::aes::menus_info();
    std::vector<std::string> titles;
    for (const auto& title : bar.titles) {
        titles.push_back(trimmed_utf8(title.text));
        if (titles.back() != cmd.text)
            continue;
        std::vector<std::string> items;
        for (const auto& item : title.items) {
            items.push_back(trimmed_utf8(item.text));
            if (items.back() != cmd.item)
                continue;
            if (item.disabled)
                return fail("menu item '" + cmd.item + "' under '" + cmd.text + "' is disabled");
            pending_.push_back(
                event(InputKind::Move, rect_centre_x(title.rect), rect_centre_y(title.rect)));
            press_release(item.rect);
            return Step::Next;
        }
        return fail("no menu item '" + cmd.item + "' under '" + cmd.text + "' (there are " +
                    quoted_list(items) + ")");
    }
    return fail("no menu '" + cmd.text + "' in the menu bar (there are " + quoted_list(titles) +
                ")");
}

// Clicks the first button whose trimmed text equals the script's. The event goes through the queue
// like any other click, so the alert or dialog is still open when this returns.
HeadlessFrontend::Step HeadlessFrontend::run_button(const Command& cmd) {
    const host::aes::ModalInfo& m = host::aes::modal_info();
    if (m.kind == host::aes::ModalInfo::Kind::None)
        return fail("no alert, dialog or item selector is open for button '" + cmd.text + "'");
    std::vector<std::string> texts;
    for (const auto& b : m.buttons) {
        texts.push_back(trimmed_utf8(b.text));
        if (texts.back() != cmd.text)
            continue;
        press_release(b.rect);
        return Step::Next;
    }
    return fail(std::string("no button '") + cmd.text + "' in the open " + modal_name(m.kind) +
                " (there are " + quoted_list(texts) + ")");
}

HeadlessFrontend::Step HeadlessFrontend::run_fsel(const Command& cmd) {
    if (host::aes::modal_info().kind != host::aes::ModalInfo::Kind::Fsel)
        return fail("no item selector is open for fsel " + cmd.text);
    if (!host::aes::fsel_choose(host::cp437::from_utf8(cmd.text)))
        return fail("the item selector did not take " + cmd.text);
    // The selector has its answer; the accessory needs a turn to see it.
    host::aes::MouseState m = host::aes::mouse();
    // The move goes to where the mouse already is, so it gives the accessory its turn without
    // shifting the pointer.
    pending_.push_back(event(InputKind::Move, m.x, m.y));
    return Step::Next;
}

} // namespace host::front
