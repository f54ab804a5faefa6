// The alert string reader. Groups are read one after another from a cursor into the string;
// a group without its '[' starts where the last one ended, one without its ']' at the end.
#include "host/aes/forms/alert_text.h"

#include <cstring>
#include <string_view>

namespace host::aes {
namespace {

constexpr int kLastIcon = 3;
constexpr const char* kFallbackButton = " OK ";

// The pieces of one group from pos on, with pos left after the group's ']'.
std::vector<std::string> read_group(std::string_view s, std::size_t& pos) {
    std::vector<std::string> pieces(1);
    if (pos < s.size() && s[pos] == '[')
        ++pos;
    while (pos < s.size()) {
        char c = s[pos++];
        bool doubled = pos < s.size() && s[pos] == c;
        if ((c == '|' || c == ']') && doubled) {
            pieces.back() += c;
            ++pos;
        } else if (c == '|') {
            pieces.emplace_back();
        } else if (c == ']') {
            break;
        } else {
            pieces.back() += c;
        }
    }
    return pieces;
}

// The icon group: one character between brackets; a digit 1..3 names an icon, anything else
// none. false when the string does not open with such a group.
bool read_icon(std::string_view s, std::size_t& pos, int& icon) {
    if (s.size() < 3 || s[0] != '[' || s[2] != ']')
        return false;
    icon = (s[1] >= '1' && s[1] <= '0' + kLastIcon) ? s[1] - '0' : 0;
    pos = 3;
    return true;
}

void limit(std::vector<std::string>& pieces, std::size_t count, std::size_t chars) {
    if (pieces.size() > count)
        pieces.resize(count);
    for (std::string& p : pieces)
        if (p.size() > chars)
            p.resize(chars);
}

} // namespace

AlertText alert_parse(const char* s) {
    std::string_view text =
        s ? std::string_view(s, strnlen(s, kAlertMaxString)) : std::string_view();
    AlertText alert;
    std::size_t pos = 0;
    if (!read_icon(text, pos, alert.icon))
        pos = 0;
    alert.lines = read_group(text, pos);
    if (pos < text.size())
        alert.buttons = read_group(text, pos);
    else
        alert.buttons = {kFallbackButton};
    limit(alert.lines, kAlertMaxLines, kAlertMaxLineChars);
    limit(alert.buttons, kAlertMaxButtons, kAlertMaxButtonChars);
    return alert;
}

} // namespace host::aes
