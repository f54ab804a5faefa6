// An alert's lines as a desktop notification says them: UTF-8, blanks tidied, the first line
// as the summary and the others as the body. Pure, so that it is tested without a desktop.
#pragma once

#include <string>
#include <vector>

namespace host::notify {

struct NoticeText {
    std::string summary; // the first line that holds any text
    std::string body;    // the lines after it, one a line
};

// cp437_lines as the alert shows them. Runs of blanks become one, blanks at the ends and empty
// lines go. With markup the body's &, < and > are written as entities, since a service that
// reads markup in the body would take them for it.
NoticeText notice_text(const std::vector<std::string>& cp437_lines, bool markup);

} // namespace host::notify
