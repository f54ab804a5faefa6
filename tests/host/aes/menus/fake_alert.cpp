/*
 * Defines form_alert for the tests: it answers 1 without waiting and keeps the latest arguments,
 * null text as empty.
 */
#include "fake_alert.h"

#include "gem/aes.h"

namespace fake_alert {

Shown& shown() {
    static Shown s;
    return s;
}

} // namespace fake_alert

int16_t form_alert(int16_t defbutton, const char* text) {
    fake_alert::Shown& s = fake_alert::shown();
    ++s.count;
    s.default_button = defbutton;
    s.text = text ? text : "";
    return 1;
}
