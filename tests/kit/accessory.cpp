// The host side of accessory code run on its own thread: the run loop of the program reduced to
// one body, with a person in place of the front end.
#include "tests/kit/accessory.h"

#include "host/aes/queue/queue.h"
#include "host/core/baton.h"
#include "host/core/clock.h"
#include "host/core/rect.h"
#include "host/core/text.h"
#include "host/front/loop/keys.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>

namespace kit {
namespace {

using host::InputEvent;
using host::InputKind;
using host::aes::ModalInfo;

constexpr int kScriptedWaits = 20000;

Reply input(InputEvent event) {
    return Reply{Reply::Kind::Input, event};
}

constexpr Reply kTimeout{Reply::Kind::Timeout, {}};
constexpr Reply kStop{Reply::Kind::Stop, {}};

// A press and a release at the centre of r, so that graf_watchbox sees the button let go
// inside it.
void click_at_centre(const GRECT& r, std::deque<InputEvent>& events) {
    int16_t x = host::rect_centre_x(r), y = host::rect_centre_y(r);
    events.push_back({InputKind::Press, x, y, 0});
    events.push_back({InputKind::Release, x, y, 0});
}

// ---- the scripted person ----

class Scripted {
  public:
    Scripted(Answer answer, Seen seen) : answer_(std::move(answer)), seen_(std::move(seen)) {}

    Reply operator()() {
        if (events_.empty() && !next_step())
            return kStop;
        if (events_.empty())
            return kTimeout;
        InputEvent event = events_.front();
        events_.pop_front();
        return input(event);
    }

  private:
    // The events of the next step, or none for a timeout; false when the run cannot go on.
    bool next_step() {
        if (steps_.empty()) {
            const ModalInfo& modal = host::aes::modal_info();
            if (modal.kind != ModalInfo::Kind::None) {
                seen_(modal);
                std::vector<Step> answered = answer_(modal);
                if (answered.empty())
                    return false;
                steps_.assign(answered.begin(), answered.end());
            } else {
                return host::baton::deadline_ms().has_value();
            }
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        return events_of(step);
    }

    // False when the step names a button the modal lacks or a path the selector refuses.
    bool events_of(const Step& step) {
        if (step.kind == Step::Kind::Key) {
            events_.push_back({InputKind::Key, 0, 0, step.key});
            return true;
        }
        if (step.kind == Step::Kind::Choose) {
            if (!host::aes::fsel_choose(step.text))
                return false;
            host::aes::MouseState m = host::aes::mouse();
            events_.push_back({InputKind::Move, m.x, m.y, 0});
            return true;
        }
        for (const host::aes::ModalButton& b : host::aes::modal_info().buttons)
            if (host::trim_spaces(b.text) == step.text) {
                click_at_centre(b.rect, events_);
                return true;
            }
        return false;
    }

    Answer answer_;
    Seen seen_;
    std::deque<Step> steps_;
    std::deque<InputEvent> events_;
};

// ---- the hurried person ----

// What tells one open alert or dialog from the next: everything it shows.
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

// A new dialog is typed into first; the modal counts as answered from the state the keys leave.
class Hurried {
  public:
    explicit Hurried(const Hurry& hurry) : hurry_(hurry) {}

    Reply operator()() {
        if (hurry_.on_wait)
            hurry_.on_wait();
        if (host::baton::deadline_ms())
            return kTimeout;
        if (events_.empty())
            queue_next();
        InputEvent event = events_.front();
        events_.pop_front();
        return input(event);
    }

  private:
    void queue_next() {
        ModalSeen now = modal_seen();
        if (modal_ != now && !typed_) {
            tries_ = 0;
            if (now.open && now.kind == ModalInfo::Kind::Dialog && !hurry_.typed.empty()) {
                for (char c : hurry_.typed)
                    events_.push_back({InputKind::Key, 0, 0, uint16_t(uint8_t(c))});
                typed_ = true;
                return;
            }
        }
        typed_ = false;
        modal_ = now;
        bool click = (tries_++ % 2 == 0) == hurry_.click_first;
        if (click && now.open && !host::aes::modal_info().buttons.empty())
            click_at_centre(host::aes::modal_info().buttons.front().rect, events_);
        else
            events_.push_back({InputKind::Key, 0, 0, KEY_RETURN});
    }

    Hurry hurry_;
    std::deque<InputEvent> events_;
    std::optional<ModalSeen> modal_; // as it was when it was last answered
    bool typed_ = false;             // keys went to a new dialog, not answered yet
    int tries_ = 0;                  // answers it got
};

} // namespace

RunEnd accessory_run(void (*body)(), const Person& person, int max_waits) {
    host::baton::start(body);
    for (int waits = 0; !host::baton::finished(); ++waits) {
        if (waits == max_waits)
            return RunEnd::TooLong;
        Reply reply = person();
        switch (reply.kind) {
        case Reply::Kind::Input:
            host::baton::resume(host::baton::Wake{false, reply.event});
            break;
        case Reply::Kind::Timeout: {
            uint64_t deadline = host::baton::deadline_ms().value_or(0);
            host::clock::advance_to(std::max(deadline, host::clock::now_ms() + 1));
            host::baton::resume(host::baton::Wake{true, {}});
            break;
        }
        case Reply::Kind::Stop:
            return RunEnd::Stopped;
        }
    }
    return RunEnd::Ended;
}

Step key_step(uint16_t key) {
    return Step{Step::Kind::Key, key, {}};
}

Step button_step(std::string text) {
    return Step{Step::Kind::Button, 0, std::move(text)};
}

Step choose_step(std::string dos_path) {
    return Step{Step::Kind::Choose, 0, std::move(dos_path)};
}

std::vector<Step> type_steps(std::string_view text) {
    std::vector<Step> steps;
    for (char c : text)
        steps.push_back(key_step(host::front::key_for_char(static_cast<uint8_t>(c))));
    return steps;
}

std::string modal_text(const ModalInfo& modal) {
    switch (modal.kind) {
    case ModalInfo::Kind::None:
        return "nothing";
    case ModalInfo::Kind::Fsel:
        return "item selector: " + modal.directory;
    case ModalInfo::Kind::Dialog: {
        std::string text = "dialog:";
        for (const host::aes::ModalField& f : modal.fields)
            text += " '" + f.text + "'";
        return text;
    }
    case ModalInfo::Kind::Alert:
        break;
    }
    std::string text = "alert:";
    for (const std::string& line : modal.lines)
        text += (text.back() == ':' ? " " : " | ") + host::trim_spaces(line);
    for (const host::aes::ModalButton& b : modal.buttons)
        text += " [" + host::trim_spaces(b.text) + "]";
    return text;
}

Person scripted(Answer answer, Seen seen) {
    return Scripted(std::move(answer), std::move(seen));
}

bool scripted_run(void (*body)(), const Answer& answer, const Seen& seen) {
    return accessory_run(body, scripted(answer, seen), kScriptedWaits) == RunEnd::Ended;
}

Person hurried(const Hurry& hurry) {
    return Hurried(hurry);
}

void hurried_run(void (*body)(), const Hurry& hurry, int max_waits) {
    if (accessory_run(body, hurried(hurry), max_waits) != RunEnd::Ended) {
        std::fprintf(stderr, "accessory run: still waiting after %d answers\n", max_waits);
        std::abort();
    }
}

} // namespace kit
