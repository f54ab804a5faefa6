// Tidying an alert's lines for the desktop: its lines are laid out in cells with blanks for
// room, which a notification does not need.
#include "host/notify/notice_text.h"

#include "host/vdi/cp437.h"

namespace host::notify {
namespace {

std::string tidied(const std::string& cp437) {
    std::string out;
    bool blank = false;
    for (char c : host::cp437::to_utf8(cp437)) {
        if (c == ' ') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

} // namespace

NoticeText notice_text(const std::vector<std::string>& cp437_lines, bool markup) {
    NoticeText notice;
    for (const std::string& line : cp437_lines) {
        std::string text = tidied(line);
        if (text.empty())
            continue;
        if (notice.summary.empty()) {
            notice.summary = text;
            continue;
        }
        if (!notice.body.empty())
            notice.body += '\n';
        notice.body += markup ? escaped(text) : text;
    }
    return notice;
}

} // namespace host::notify
