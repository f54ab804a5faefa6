// Reading GEM's alert strings: "[icon][line|line|...][button|button|...]". A string that
// breaks the rules is read as far as it makes sense and never beyond its NUL: a first group
// that is not one character is taken as the lines, lines and buttons beyond the limits are
// dropped, and an alert always keeps at least one button to close it.
#pragma once

#include <string>
#include <vector>

namespace host::aes {

constexpr int kAlertMaxLines = 5;
constexpr int kAlertMaxButtons = 3;
constexpr int kAlertMaxLineChars = 46; // longer lines would not fit the screen beside buttons
constexpr int kAlertMaxButtonChars = 20;
constexpr std::size_t kAlertMaxString = 4096; // characters read at most from one string

struct AlertText {
    int icon = 0; // 0 none, 1 note, 2 question, 3 stop
    std::vector<std::string> lines;
    std::vector<std::string> buttons; // never empty
};

// "||" and "]]" stand for a '|' and a ']' within a line or a button. nullptr reads as "".
AlertText alert_parse(const char* s);

} // namespace host::aes
