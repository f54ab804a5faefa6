// What the open modal shows, for the dump and the script; and the item selector's way to take
// a path typed by the script.
#include "host/aes/queue/modal.h"

namespace host::aes {
namespace {

struct State {
    ModalInfo info;
    FselChooser chooser = nullptr;
    uint64_t begun = 0;
    bool waiting = false;
};

State& state() {
    static State s;
    return s;
}

} // namespace

ModalInfo& modal_info() {
    return state().info;
}
bool modal_open() {
    return state().info.kind != ModalInfo::Kind::None;
}
void modal_clear() {
    state().info = ModalInfo{};
    state().waiting = false;
}
uint64_t modal_begun() {
    return state().begun;
}
void modal_note_begun() {
    ++state().begun;
}
void modal_set_waiting(bool waiting) {
    state().waiting = waiting;
}
bool modal_waiting() {
    return state().waiting;
}
void set_fsel_chooser(FselChooser chooser) {
    state().chooser = chooser;
}
bool fsel_choose(const std::string& cp437_path) {
    return state().chooser && state().chooser(cp437_path);
}

} // namespace host::aes
