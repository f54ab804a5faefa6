// An alert's lines as the desktop gets them.
#include "host/notify/notice_text.h"

#include <gtest/gtest.h>

namespace host::notify {
namespace {

TEST(NoticeText, BlanksTidiedAndTheFirstLineAsSummary) {
    struct Case {
        std::vector<std::string> lines;
        bool markup;
        const char* summary;
        const char* body;
    } cases[] = {
        {{" ORVA Office:          ", " It is now     9:30Hours", " You have an alarm call!     "},
         false,
         "ORVA Office:",
         "It is now 9:30Hours\nYou have an alarm call!"},
        // empty lines of the alert go; code page 437 becomes UTF-8
        {{"", "  Termin  ", " ",
          " Gr\x81\xE1"
          "e \xB3 Tee "},
         false,
         "Termin",
         "Grüße │ Tee"},
        // a service that reads markup gets the body's own marks as entities, not the summary's
        {{"a<b", "Tom & Jerry <3"}, true, "a<b", "Tom &amp; Jerry &lt;3"},
        {{"a<b", "Tom & Jerry <3"}, false, "a<b", "Tom & Jerry <3"},
        {{"   "}, false, "", ""},
    };
    for (const Case& c : cases) {
        NoticeText n = notice_text(c.lines, c.markup);
        EXPECT_EQ(n.summary, c.summary);
        EXPECT_EQ(n.body, c.body);
    }
}

} // namespace
} // namespace host::notify
