// The host side of one operation: the run loop of the program cut down to what a fault-injection
// run needs, with a scripted person in place of the front end.
#include "tests/kit/accessory.h"

#include "host/aes/events/application.h"
#include "host/aes/events/gem_reset.h"
#include "host/aes/queue/queue.h"
#include "host/core/baton.h"
#include "host/core/clock.h"
#include "host/core/sound.h"
#include "host/dos/config.h"
#include "host/front/loop/keys.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace kit {
namespace {

constexpr int kScreenPlanes = 4;
constexpr int kMaxTurns = 20000; // far beyond any one operation: a run this long never ends

using host::aes::ModalInfo;

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int16_t centre(int16_t start, int16_t size) {
    return static_cast<int16_t>(start + size / 2);
}

void resume_with(host::InputEvent event) {
    host::baton::resume(host::baton::Wake{false, event});
}

// False when the step names a button the modal lacks or a path the selector refuses.
bool perform(const Step& step) {
    if (step.kind == Step::Kind::Key) {
        resume_with({host::InputKind::Key, 0, 0, step.key});
        return true;
    }
    if (step.kind == Step::Kind::Choose) {
        if (!host::aes::fsel_choose(step.text))
            return false;
        host::aes::MouseState m = host::aes::mouse();
        resume_with({host::InputKind::Move, m.x, m.y, 0});
        return true;
    }
    for (const host::aes::ModalButton& b : host::aes::modal_info().buttons) {
        if (trimmed(b.text) != step.text)
            continue;
        int16_t x = centre(b.rect.g_x, b.rect.g_w), y = centre(b.rect.g_y, b.rect.g_h);
        resume_with({host::InputKind::Press, x, y, 0});
        resume_with({host::InputKind::Release, x, y, 0});
        return true;
    }
    return false;
}

} // namespace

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
        text += (text.back() == ':' ? " " : " | ") + trimmed(line);
    for (const host::aes::ModalButton& b : modal.buttons)
        text += " [" + trimmed(b.text) + "]";
    return text;
}

void host_begin(const std::filesystem::path& data_dir, const host::dos::DosClock& clock) {
    host::aes::gem_reset(kScreenPlanes);
    host::sound::set_mute(true);
    host::clock::use_virtual(true);
    host::dos::DosConfig config;
    config.data_dir = data_dir.string();
    config.current_drive = 'C';
    config.clock = clock;
    std::string error = host::dos::dos_configure(config);
    if (!error.empty()) {
        std::fprintf(stderr, "test kit: %s\n", error.c_str());
        std::abort();
    }
}

bool host_run(void (*body)(), const Answer& answer, const Seen& seen) {
    host::baton::start(body);
    std::deque<Step> steps;
    for (int turn = 0; !host::baton::finished(); ++turn) {
        if (turn == kMaxTurns)
            return false;
        if (steps.empty()) {
            const ModalInfo& modal = host::aes::modal_info();
            if (modal.kind != ModalInfo::Kind::None) {
                seen(modal);
                std::vector<Step> answered = answer(modal);
                if (answered.empty())
                    return false;
                steps.assign(answered.begin(), answered.end());
            } else if (std::optional<uint64_t> deadline = host::baton::deadline_ms()) {
                host::clock::advance_to(std::max(*deadline, host::clock::now_ms() + 1));
                host::baton::resume(host::baton::Wake{true, {}});
                continue;
            } else {
                return false;
            }
        }
        if (!perform(steps.front()))
            return false;
        steps.pop_front();
    }
    return true;
}

} // namespace kit
