// form_do, form_center and form_dial (declared in gem/aes.h), and the pieces of form_do that
// the alert and the item selector run in loops of their own: a running form handles one
// input event at a time, keys as GEM's form keyboard handling does and presses as its form
// buttons do.
#pragma once

#include "gem/gem.h"
#include "host/core/input.h"

#include <optional>

namespace host::aes {

constexpr int16_t kFormGoOn = -1; // form_handle: the form stays open
constexpr int kBeep_hz = 440;     // a click outside the form
constexpr int kBeep_ticks = 2;

// A form in progress: the field with the cursor (0 for none) and the cursor's index.
struct FormRun {
    OBJECT* tree = nullptr;
    int16_t field = 0;
    int16_t idx = 0;
};

// Puts the cursor into start: 0 takes the first editable field, -1 none.
FormRun form_begin(OBJECT* tree, int16_t start);
// One event: returns the exit object (left SELECTED), or kFormGoOn.
int16_t form_handle(FormRun& run, const InputEvent& ev);
void form_end(FormRun& run); // removes the cursor
// Moves the cursor to another field (end of its text); 0 removes it.
void form_move_cursor(FormRun& run, int16_t field);

// The program is to end: a dialog or alert is left as Return leaves it, through its default
// object, so that what was typed into it is kept as the person would keep it. kFormGoOn while
// no end is asked for, when the form has no default object, or when the end has answered
// all it answers (session::kEndAnswers).
int16_t form_answer_end(FormRun& run);
// The next input event for a modal form, nullopt when it was woken without one (the program
// is to end).
std::optional<InputEvent> form_next_input();

// A field that can take the cursor: an editable text object, neither disabled nor hidden
// (itself or by an ancestor).
bool form_is_field(OBJECT* tree, int16_t obj);
int16_t form_last_object(const OBJECT* tree);   // the object with LASTOB
bool form_is_hidden(OBJECT* tree, int16_t obj); // itself or an ancestor has HIDETREE

// modal_info() as a Dialog: the root's rectangle, the fields and the buttons as they are now.
void form_publish_dialog(const FormRun& run);

} // namespace host::aes
