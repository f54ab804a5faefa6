// What the open alert, dialog or item selector shows, kept up to date by the modal call that
// runs it, for the headless dump and the script's button and fsel commands. Texts are code
// page 437. Kind None while nothing modal is open.
#pragma once

#include "gem/gem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host::aes {

struct ModalButton {
    int16_t object = -1;
    std::string text;
    GRECT rect{};
    bool is_default = false;
};

struct ModalField {
    int16_t object = -1;
    std::string text, tmplt;
    GRECT rect{};
    int cursor = -1; // index into text; -1 without the cursor
};

struct ModalInfo {
    enum class Kind { None, Alert, Dialog, Fsel } kind = Kind::None;
    GRECT rect{};
    int icon = 0;                   // alert
    std::vector<std::string> lines; // alert
    std::vector<ModalButton> buttons;
    std::vector<ModalField> fields;   // dialog
    std::string directory, selection; // item selector
    std::vector<std::string> entries; // item selector, as listed
};

ModalInfo& modal_info(); // the modal calls write it
bool modal_open();
void modal_clear();
// How many modal calls have begun since the start: tells a new alert from one still open.
uint64_t modal_begun();
void modal_note_begun(); // each modal call, as it begins

// The open modal waits for the person's next input (not for a drag within it): a quit asked
// for now needs the modal to be woken to answer it.
void modal_set_waiting(bool waiting);
bool modal_waiting();

// The item selector takes a full path typed by the script (directory and name) and chooses
// OK; false when no item selector is open. Set by the item selector while it runs.
using FselChooser = bool (*)(const std::string& cp437_path);
void set_fsel_chooser(FselChooser chooser);
bool fsel_choose(const std::string& cp437_path);

} // namespace host::aes
