// Alerts: the accessory's own alert strings read and laid out, malformed strings read as far
// as they go, the answers form_alert gives, the screen it leaves, and form_error's texts.
#include "host/aes/forms/alert.h"

#include "forms_fixture.h"
#include "gem/aes.h"
#include "host/aes/forms/field.h"
#include "host/aes/forms/form.h"
#include "host/aes/forms/form_error.h"
#include "host/core/baton.h"
#include "host/core/rect.h"
#include "support/dos/dos.h"

using namespace forms_test;
using namespace host::aes;

namespace {

using Lines = std::vector<std::string>;

// The two lines are 21 and 17 characters with their padding and both labels are 9. The layout test
// below computes its cell counts from the 21 and the 9, so changing a space here moves its
// expected numbers.
const char* const kCreate = "[3][ This cardfile does  | not exist       ! ][ Create  | Cancel  ]";
const char* const kReminder = "[2][ ORVA Diary          : | You wanted to be reminded about  | "
                              "your worklist   !!! ][ Cancel  | Examine ]";
// The empty-looking part between two bars is a line of its own holding one space. That makes five
// lines, which is also the most that alert_parse keeps.
const char* const kAppointment =
    "[1][ ORVA Office:          | It is now   14:30Hours| You have an appointment at14:30Hours| "
    "| Meeting with the tax advisor!! ][ OK ]";

// Each row checks that the spaces around lines and labels survive parsing. They are part of the
// width that alert_layout measures, so trimming them would shift the button column.
TEST(AlertText, TheAccessorysAlertsReadWhole) {
    struct Case {
        const char* s;
        int icon;
        Lines lines, buttons;
    } cases[] = {
        {kCreate, 3, {" This cardfile does  ", " not exist       ! "}, {" Create  ", " Cancel  "}},
        {"[3][A T T E N T I O N! | The active cardfile will| be deleted    ][ OK | Cancel  ]",
         3,
         {"A T T E N T I O N! ", " The active cardfile will", " be deleted    "},
         {" OK ", " Cancel  "}},
        {"[3][ No cards in index     ][ GO ON  ]", 3, {" No cards in index     "}, {" GO ON  "}},
        {"[3][All windows are   |allready taken !][ GO ON  ]",
         3,
         {"All windows are   ", "allready taken !"},
         {" GO ON  "}},
        {kReminder,
         2,
         {" ORVA Diary          : ", " You wanted to be reminded about  ", " your worklist   !!! "},
         {" Cancel  ", " Examine "}},
        {"[1][Please insert       |GEM Startup disk  in|Drive    C:    ][OK|Cancel ]",
         1,
         {"Please insert       ", "GEM Startup disk  in", "Drive    C:    "},
         {"OK", "Cancel "}},
        {kAppointment,
         1,
         {" ORVA Office:          ", " It is now   14:30Hours",
          " You have an appointment at14:30Hours", " ", " Meeting with the tax advisor!! "},
         {" OK "}},
    };
    for (const auto& c : cases) {
        AlertText t = alert_parse(c.s);
        EXPECT_EQ(t.icon, c.icon) << c.s;
        EXPECT_EQ(t.lines, c.lines) << c.s;
        EXPECT_EQ(t.buttons, c.buttons) << c.s;
    }
}

// Each row breaks one part of the "[icon][lines][buttons]" form. An icon that is missing or not
// known becomes 0, missing buttons become a single " OK ", and surplus entries are dropped: seven
// lines shrink to five, four buttons to three. A doubled "|" or "]" stands for the character
// itself, so "a||b]]c" is the one line "a|b]c".
TEST(AlertText, MalformedStringsShowWhatTheyCan) {
    // The table below keeps only a pointer into this string, so it has to live as long as the
    // table does.
    const std::string long_alert = "[1][" + std::string(100, 'w') + "][OK]";
    struct Case {
        const char* what;
        const char* s;
        int icon;
        Lines lines, buttons;
    } cases[] = {
        {"empty", "", 0, {""}, {" OK "}},
        {"null", nullptr, 0, {""}, {" OK "}},
        {"no brackets", "Hello", 0, {"Hello"}, {" OK "}},
        {"letter for an icon", "[x][Hello][OK]", 0, {"Hello"}, {"OK"}},
        {"unknown icon", "[7][Hello][OK]", 0, {"Hello"}, {"OK"}},
        {"no icon group", "[Hello][OK]", 0, {"Hello"}, {"OK"}},
        {"too many", "[1][a|b|c|d|e|f|g][1|2|3|4]", 1, {"a", "b", "c", "d", "e"}, {"1", "2", "3"}},
        {"escapes", "[1][a||b]]c][O||K]", 1, {"a|b]c"}, {"O|K"}},
        {"lines not closed", "[1][missing end", 1, {"missing end"}, {" OK "}},
        {"buttons not closed", "[1][text][OK", 1, {"text"}, {"OK"}},
        {"no buttons", "[1][text]", 1, {"text"}, {" OK "}},
        {"long line", long_alert.c_str(), 1, {std::string(kAlertMaxLineChars, 'w')}, {"OK"}},
    };
    // Failures are reported by the row's label, since the string itself is empty in one row and
    // null in another.
    for (const auto& c : cases) {
        AlertText t = alert_parse(c.s);
        EXPECT_EQ(t.icon, c.icon) << c.what;
        EXPECT_EQ(t.lines, c.lines) << c.what;
        EXPECT_EQ(t.buttons, c.buttons) << c.what;
    }
}

// Positions are relative to the alert's box and count in cells of 8 by 16 pixels. With an icon the
// text starts at cell 8, pixel 64.
TEST(AlertLayout, IconLinesAndAButtonColumnInCells) {
    AlertLayout l = alert_layout(alert_parse(kCreate));
    EXPECT_EQ(l.icon.g_x, 16);
    EXPECT_EQ(l.icon.g_y, 16);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0].g_x, 64);
    EXPECT_EQ(l.lines[1].g_y, 32);
    ASSERT_EQ(l.buttons.size(), 2u);
    EXPECT_EQ(l.buttons[0].g_x, (8 + 21 + 2) * 8); // two cells after the longest line
    EXPECT_EQ(l.buttons[0].g_w, 10 * 8);           // the longest label and one cell more
    EXPECT_EQ(l.buttons[0].g_y, 16);
    EXPECT_EQ(l.buttons[1].g_y, 48);
    // In cells this is 31 up to the button column, 10 for the buttons and 2 of margin: 43 cells,
    // or 344 pixels.
    EXPECT_EQ(l.box_w, (31 + 10 + 2) * 8);
    EXPECT_EQ(l.box_h, 6 * 16 - 3);

    // Icon 0 takes no room, so the text moves left from pixel 64 to 16, where the icon would have
    // stood.
    AlertLayout plain = alert_layout(alert_parse("[0][One][OK]"));
    EXPECT_EQ(plain.icon.g_w, 0);
    EXPECT_EQ(plain.lines[0].g_x, 16);
    EXPECT_EQ(plain.box_h, 3 * 16 - 3);
}

TEST(AlertLayout, TheLongestAlertsFitTheScreen) {
    // This reaches the limits together: the longest line, five lines, three buttons and the
    // longest label. If either length constant grows too far, the width check below fails here
    // first.
    std::string widest = "[1][" + std::string(kAlertMaxLineChars, 'w') + "|a|b|c|d][" +
                         std::string(kAlertMaxButtonChars, 'b') + "|x|y]";
    for (const char* s : {kAppointment, kReminder, widest.c_str()}) {
        AlertLayout l = alert_layout(alert_parse(s));
        EXPECT_LE(l.box_w + 4, 640) << s; // with the shadow
        // Buttons share one column, so the left edge of the first one bounds the lines: a line
        // reaching past it would run into the labels.
        for (std::size_t i = 0; i < l.lines.size(); ++i)
            EXPECT_LE(l.lines[i].g_x + l.lines[i].g_w, l.buttons[0].g_x) << s;
    }
}

class Alert : public Host {};

TEST_F(Alert, ReturnChoosesTheDefaultAndEscDoesNothing) {
    // Both keys go to one call. If Esc ended the alert, the answer would not be 2 and the Return
    // would be left over for the next form_alert.
    queue({key(KEY_ESC), key(KEY_RETURN)});
    EXPECT_EQ(form_alert(2, kCreate), 2);
    queue({key(KEY_RETURN)});
    EXPECT_EQ(form_alert(1, "[3][ No cards in index     ][ GO ON  ]"), 1);
}

// A default of 0 means that no button answers Return. The key is taken and the alert stays open
// until the click on the second button.
TEST_F(Alert, WithoutDefaultOnlyAClickAnswers) {
    AlertText text = alert_parse(kReminder);
    AlertLayout l = alert_layout(text);
    // Centred as form_center centres: the buttons' screen places follow from the layout.
    int16_t x = int16_t(((640 - l.box_w) / 2) & ~7), y = int16_t(19 + (461 - l.box_h) / 2);
    // The layout knows nothing of the screen, so the box's place must be added before the
    // rectangle can be clicked.
    GRECT examine = l.buttons[1];
    examine.g_x += x;
    examine.g_y += y;
    queue({key(KEY_RETURN), press(2, 2), release(2, 2)});
    queue_click(examine);
    EXPECT_EQ(form_alert(0, kReminder), 2);
    ASSERT_EQ(tones().size(), 1u); // the click beside the alert
}

TEST_F(Alert, TheScreenUnderItComesBackWithoutRedraws) {
    host::vdi::fill({0, 0, 640, 480}, 4, BLUE);
    host::vdi::text(200, 200, "underneath", -1, host::vdi::Font::System, BLACK, true);
    // Pixels and the recorded text are compared separately, because a restore could bring back one
    // and lose the other.
    std::vector<uint8_t> before = host::vdi::pixels();
    std::string text_before = all_text();
    // The pointer is the one thing not put back: an hourglass goes in and the arrow is expected
    // afterwards.
    set_mouse_form(HOURGLASS);
    queue({key(KEY_RETURN)});
    form_alert(1, kAppointment);
    EXPECT_EQ(host::vdi::pixels(), before);
    EXPECT_EQ(all_text(), text_before);
    // The area under the alert is restored without asking any window to repaint, so no message may
    // be waiting.
    EXPECT_FALSE(msg_pending());
    EXPECT_EQ(mouse_form(), ARROW);
    EXPECT_FALSE(modal_open());
}

// baton::start is given a function without arguments or result, so the answer travels through this
// variable.
int16_t alert_answer = 0;
void ask_reminder() {
    alert_answer = form_alert(1, kReminder);
}

TEST_F(Alert, WhileOpenItShowsItsLinesWholeAndItsButtons) {
    host::baton::start(ask_reminder);
    const ModalInfo& m = modal_info();
    ASSERT_EQ(m.kind, ModalInfo::Kind::Alert);
    EXPECT_EQ(m.icon, 2);
    EXPECT_EQ(m.lines[1], " You wanted to be reminded about  ");
    EXPECT_NE(all_text().find("You wanted to be reminded about"), std::string::npos) << all_text();
    ASSERT_EQ(m.buttons.size(), 2u);
    EXPECT_EQ(m.buttons[1].text, " Examine ");
    EXPECT_TRUE(m.buttons[0].is_default);
    GRECT r = m.buttons[1].rect;
    int16_t cx = host::rect_centre_x(r), cy = host::rect_centre_y(r);
    host::baton::resume({false, press(cx, cy)});
    host::baton::resume({false, release(cx, cy)});
    ASSERT_TRUE(host::baton::finished());
    EXPECT_EQ(alert_answer, 2);
}

TEST_F(Alert, FormErrorSaysWhatTheCodeMeans) {
    EXPECT_NE(form_error_text(DOS_DISK_FULL).find("The disk is full"), std::string::npos);
    // A code without a text of its own gets its number in a general alert. Code 63 still yields an
    // alert and 64 yields an empty string.
    EXPECT_EQ(form_error_text(30), "[3][DOS error #30.][ Cancel ]");
    EXPECT_EQ(form_error_text(63).substr(0, 3), "[3]");
    for (int code : {2, 3, 18})
        EXPECT_EQ(alert_parse(form_error_text(int16_t(code)).c_str()).icon, 2) << code;
    for (int code : {4, 5, 8, 10, 11, 15, 16, int(DOS_DISK_FULL)}) {
        AlertText t = alert_parse(form_error_text(int16_t(code)).c_str());
        EXPECT_EQ(t.icon, 1) << code;
        EXPECT_EQ(t.buttons.size(), 1u) << code;
    }
    EXPECT_EQ(alert_parse(form_error_text(15).c_str()).buttons[0], " Cancel ");
    EXPECT_EQ(form_error_text(64), "");
}

TEST_F(Alert, FormErrorAnswersZero) {
    queue({key(KEY_RETURN)});
    EXPECT_EQ(form_error(DOS_FILE_NOT_FOUND), 0);
    EXPECT_FALSE(input_pending());
    // Taken after the first error has closed, so the comparison at the end concerns the second
    // call alone.
    std::vector<uint8_t> before = host::vdi::pixels();
    queue({key(KEY_RETURN)});
    EXPECT_EQ(form_error(64), 0); // shows nothing and takes no input
    EXPECT_TRUE(input_pending());
    EXPECT_EQ(host::vdi::pixels(), before);
}

} // namespace
