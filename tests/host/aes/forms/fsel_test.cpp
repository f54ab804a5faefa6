// The item selector over a fixture drive: what it lists and in which order, going into
// folders and up to the drives, the directory line re-read on Return, OK, Cancel and the
// double click, held arrows and track and the sliding elevator, the script's chooser, and
// that nothing outside the mapped drives shows.
#include "host/aes/forms/fsel.h"

#include "forms_fixture.h"
#include "gem/aes.h"
#include "host/aes/forms/field.h"
#include "host/aes/forms/fsel_dir.h"
#include "host/aes/forms/fsel_tree.h"
#include "host/aes/objects/objects.h"
#include "host/core/baton.h"
#include "host/core/rect.h"
#include "host/dos/config.h"
#include "tests/kit/drive.h"

#include <cstring>
#include <filesystem>

using namespace forms_test;
using namespace host::aes;
namespace fs = std::filesystem;

namespace {

// A one-character string, so that expected rows can be built with +; file rows carry a blank in
// the same column.
const std::string kMark(1, kFselFolderMark);

class Fsel : public Host {
  protected:
    kit::TempDrive drive_;
    const fs::path& base = drive_.data_dir();
    char path[64] = "";
    char name[13] = "";
    int16_t button = -1;

    void SetUp() override {
        Host::SetUp();
        for (const char* dir : {"C/PLANOX/CARDFILE", "C/DOCS", "D/DATA", "OUTSIDE"})
            fs::create_directories(base / dir);
        for (const char* file :
             {"C/PLANOX/CARDFILE/STANDARD.DTA", "C/PLANOX/CARDFILE/CARDS.DTA",
              "C/PLANOX/CARDFILE/CARDS.NDX", "C/PLANOX/CARDFILE/ADRESS.DTA", "C/README.TXT",
              "C/AUTOEXEC.BAT", "C/CONFIG.SYS", "OUTSIDE/SECRET.DTA"})
            kit::host_write(base / file, "x");
        fs::create_directory_symlink(base / "OUTSIDE", base / "C/OUT");
        // Drives C and D from their folders, C current; nothing more is made on them.
        host::dos::DosConfig config;
        config.make_folders = false;
        ASSERT_EQ(drive_.configure(config), "");
    }
    void start(const char* p, const char* n = "") {
        std::strcpy(path, p);
        std::strcpy(name, n);
    }
    int16_t run() { return fsel_input(path, name, &button); }
    // The screen rectangle of a selector object: the selector is always at one place.
    GRECT rect(int16_t obj) {
        FselDialog d;
        fsel_build(d, "", "");
        form_center(d.tree.data(), nullptr, nullptr, nullptr, nullptr);
        return tree_screen_rect(d.tree.data(), obj);
    }
    GRECT row(int i) { return rect(int16_t(kFselFirstEntry + i)); }
    void touch(const std::string& file) { kit::host_write(base / file, "x"); }
};

// Folders come first by name, then files by extension before name: BAT, SYS, TXT puts AUTOEXEC
// before CONFIG before README.
TEST_F(Fsel, FoldersFirstThenFilesByExtensionAndName) {
    FselListing l = fsel_list("C:\\", "*.*");
    std::vector<std::string> shown;
    for (const auto& e : l.entries)
        shown.push_back(fsel_entry_text(e));
    // OUT leads outside the drive and is not listed.
    EXPECT_EQ(shown, (std::vector<std::string>{kMark + "DOCS", kMark + "PLANOX", " AUTOEXEC.BAT",
                                               " CONFIG.SYS", " README.TXT"}));
    // With equal extensions the name decides. CARDS.NDX does not match the wildcard, which leaves
    // three of the four files.
    FselListing dta = fsel_list("C:\\PLANOX\\CARDFILE\\", "*.DTA");
    ASSERT_EQ(dta.entries.size(), 3u);
    EXPECT_EQ(dta.entries[0].name, "ADRESS.DTA");
    EXPECT_EQ(dta.entries[2].name, "STANDARD.DTA");
}

// The split falls after the last backslash or, without one, after the colon; an empty wildcard
// becomes *.*. It works on the text alone, while fsel_canonical looks at the drive.
TEST_F(Fsel, LinesSplitAndFoldersResolveWithinTheDrive) {
    struct Split {
        const char* line;
        const char* folder;
        const char* wildcard;
    } splits[] = {{"C:\\PLANOX\\CARDFILE\\*.DTA", "C:\\PLANOX\\CARDFILE\\", "*.DTA"},
                  {"C:*.DTA", "C:", "*.DTA"},
                  {"*.DTA", "", "*.DTA"},
                  {"C:\\PLANOX\\", "C:\\PLANOX\\", "*.*"}};
    for (auto [line, folder, wildcard] : splits) {
        FselSpec s = fsel_split(line);
        EXPECT_EQ(s.folder, folder) << line;
        EXPECT_EQ(s.wildcard, wildcard) << line;
    }
    // Small letters are raised and .. is worked out. An empty folder means the root of the current
    // drive, which SetUp made C.
    EXPECT_EQ(fsel_canonical("c:\\planox\\cardfile\\"), "C:\\PLANOX\\CARDFILE\\");
    EXPECT_EQ(fsel_canonical("C:\\PLANOX\\..\\DOCS\\"), "C:\\DOCS\\");
    EXPECT_EQ(fsel_canonical(""), "C:\\");
    // No folder comes back for a path that climbs above the root, goes through the link, names a
    // missing folder or uses an unmapped drive.
    EXPECT_EQ(fsel_canonical("C:\\..\\"), std::nullopt);
    EXPECT_EQ(fsel_canonical("C:\\OUT\\"), std::nullopt);
    EXPECT_EQ(fsel_canonical("C:\\NOPE\\"), std::nullopt);
    EXPECT_EQ(fsel_canonical("Q:\\"), std::nullopt);
    EXPECT_EQ(fsel_parent("C:\\PLANOX\\CARDFILE\\"), "C:\\PLANOX\\");
    EXPECT_EQ(fsel_parent("C:\\PLANOX\\"), "C:\\");
    // A root has no parent; in the dialog this is the point where the closer turns to the list of
    // drives.
    EXPECT_EQ(fsel_parent("C:\\"), std::nullopt);
}

// The field has eight columns for the name and then the extension, without a dot. CARDS.DTA gets
// three blanks after CARDS, STANDARD.DTA fills all eight and runs on, and README without an
// extension gets no padding. Both directions are checked, so nothing is lost on the way.
TEST_F(Fsel, SelectionLineKeepsNameAndExtensionApart) {
    struct Name {
        const char* name;
        const char* field;
    } names[] = {{"CARDS.DTA", "CARDS   DTA"},
                 {"README", "README"},
                 {"", ""},
                 {"STANDARD.DTA", "STANDARDDTA"}};
    for (auto [n, field] : names) {
        EXPECT_EQ(fsel_name_to_field(n), field);
        EXPECT_EQ(fsel_field_to_name(field), n);
    }
}

// The rows are ADRESS, CARDS and STANDARD, so row 1 is CARDS.DTA. The click fills the selection
// line and OK hands it back; the directory keeps its wildcard.
TEST_F(Fsel, ClickOnAFileThenOk) {
    start("C:\\PLANOX\\CARDFILE\\*.DTA");
    queue_click(row(1));
    queue_click(rect(kFselOk));
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(button, 1);
    EXPECT_STREQ(path, "C:\\PLANOX\\CARDFILE\\*.DTA");
    EXPECT_STREQ(name, "CARDS.DTA");
    EXPECT_FALSE(modal_open());
}

// Cancel still returns 1, as the selector did run; button 0 is what tells it from OK. A caller
// must not take the name without looking at the button, since OLD.DTA has been replaced here.
TEST_F(Fsel, CancelAnswersZeroAndLeavesTheLines) {
    start("C:\\PLANOX\\CARDFILE\\*.DTA", "OLD.DTA");
    queue_click(row(0));
    queue_click(rect(kFselCancel));
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(button, 0);
    EXPECT_STREQ(name, "ADRESS.DTA"); // the selection as the user left it
}

// No OK and no Return is queued, so the second click on the same row has to end the call by
// itself.
TEST_F(Fsel, DoubleClickOnAFileIsOk) {
    start("C:\\PLANOX\\CARDFILE\\*.DTA");
    queue_click(row(2));
    queue_click(row(2));
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(button, 1);
    EXPECT_STREQ(name, "STANDARD.DTA");
}

// One click enters a folder. Row 1 of the root is PLANOX after DOCS; inside it CARDFILE is the
// sole entry and so row 0. The wildcard survives both steps, the drive letter comes back as a
// capital, and entering a folder puts nothing in the name.
TEST_F(Fsel, FoldersAreEnteredAndTheirPathWrittenBack) {
    start("c:\\*.*");
    queue_click(row(1)); // PLANOX
    queue_click(row(0)); // CARDFILE
    queue({key(KEY_RETURN)});
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(button, 1);
    EXPECT_STREQ(path, "C:\\PLANOX\\CARDFILE\\*.*");
    EXPECT_STREQ(name, "");
}

TEST_F(Fsel, ReturnOnAnEditedDirectoryLineReadsItInsteadOfEnding) {
    start("C:\\PLANOX\\CARDFILE\\*.DTA");
    // Up moves the cursor from the selection line to the directory line and Esc empties it, so the
    // text typed next replaces the old path.
    queue({key(KEY_UP), key(KEY_ESC)});
    queue_text("c:\\docs\\*.txt");
    queue({key(KEY_RETURN), key(KEY_RETURN)});
    EXPECT_EQ(run(), 1);
    // Had the first Return ended the call, the second would still be in the queue.
    EXPECT_FALSE(input_pending()); // the first Return did not end it
    EXPECT_EQ(button, 1);
    EXPECT_STREQ(path, "C:\\DOCS\\*.TXT");
}

// A null or empty path is refused before anything is shown. No input is queued, so a selector that
// opened here would wait without end; button keeps its -1 because it is not written.
TEST_F(Fsel, NoPathNoSelector) {
    EXPECT_EQ(fsel_input(nullptr, name, &button), 0);
    start("");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(button, -1);
}

TEST_F(Fsel, EndingRedrawsTheWindowsItCovered) {
    int16_t handle = wind_create(NAME, 0, 19, 640, 461);
    wind_open(handle, 100, 100, 300, 200);
    int16_t msg[8];
    // Opening the window posts messages of its own. They are drained first, so that the redraw
    // found below comes from the selector's end.
    while (msg_take(msg)) {
    }
    start("C:\\*.*");
    queue_click(rect(kFselCancel));
    run();
    // The window lies across the middle of the screen where the selector is centred, so the two
    // overlap. Word 3 of the message names the window to redraw.
    ASSERT_TRUE(msg_take(msg));
    EXPECT_EQ(msg[0], WM_REDRAW);
    EXPECT_EQ(msg[3], handle);
}

// With 120 files the listing stops at the limit and sets truncated instead of failing. One tone is
// expected in all, although the folder is listed here directly and again by the selector: the
// sound belongs to the dialog, not to the listing.
TEST_F(Fsel, AHundredEntriesAtMostAndABeepForMore) {
    for (int i = 0; i < 120; ++i)
        touch("C/DOCS/F" + std::to_string(i) + ".TXT");
    FselListing l = fsel_list("C:\\DOCS\\", "*.*");
    EXPECT_EQ(l.entries.size(), size_t(kFselMaxEntries));
    EXPECT_TRUE(l.truncated);
    start("C:\\DOCS\\*.*");
    queue_click(rect(kFselCancel));
    run();
    ASSERT_EQ(tones().size(), 1u);
    EXPECT_EQ(tones()[0].first, kFselFullBeep_hz);
}

// The selector on the accessory's thread, so that the host can look at it while it waits.
char* running_path = nullptr;
// This and the other two globals carry the arguments, because the function given to the baton
// takes none. They must be set before it starts.
char* running_name = nullptr;
int16_t running_button = -1;
void run_selector() {
    fsel_input(running_path, running_name, &running_button);
}

class RunningFsel : public Fsel {
  protected:
    void start_running(const char* p) {
        start(p);
        running_path = path;
        running_name = name;
        running_button = -1;
        host::baton::start(run_selector);
    }
    void click(GRECT r) {
        int16_t x = host::rect_centre_x(r), y = host::rect_centre_y(r);
        host::baton::resume({false, press(x, y)});
        host::baton::resume({false, release(x, y)});
    }
    void TearDown() override {
        if (!host::baton::finished())
            host::baton::abandon();
        Fsel::TearDown();
    }
};

// modal_info is the view a script has of the dialog: the texts as drawn, with the blank before
// file names, and button rectangles in screen coordinates that can be clicked directly. The second
// button is Cancel, hence the 0 at the end.
TEST_F(RunningFsel, ItShowsItsLinesEntriesAndButtons) {
    start_running("C:\\PLANOX\\CARDFILE\\*.DTA");
    const ModalInfo& m = modal_info();
    ASSERT_EQ(m.kind, ModalInfo::Kind::Fsel);
    EXPECT_EQ(m.directory, "C:\\PLANOX\\CARDFILE\\*.DTA");
    EXPECT_EQ(m.entries, (std::vector<std::string>{" ADRESS.DTA", " CARDS.DTA", " STANDARD.DTA"}));
    ASSERT_EQ(m.buttons.size(), 2u);
    EXPECT_EQ(m.buttons[0].text, "OK");
    EXPECT_TRUE(m.buttons[0].is_default);
    click(row(1));
    EXPECT_EQ(modal_info().selection, "CARDS.DTA");
    click(modal_info().buttons[1].rect);
    EXPECT_TRUE(host::baton::finished());
    EXPECT_EQ(running_button, 0);
}

TEST_F(RunningFsel, CloserGoesUpToTheDrives) {
    start_running("C:\\PLANOX\\*.DTA");
    click(rect(kFselCloser));
    EXPECT_EQ(modal_info().directory, "C:\\*.DTA");
    EXPECT_EQ(modal_info().entries, (std::vector<std::string>{kMark + "DOCS", kMark + "PLANOX"}));
    click(rect(kFselCloserMark));
    EXPECT_EQ(modal_info().entries, (std::vector<std::string>{kMark + "C:", kMark + "D:"}));
    click(row(1));
    EXPECT_EQ(modal_info().directory, "D:\\*.DTA");
    EXPECT_EQ(modal_info().entries, (std::vector<std::string>{kMark + "DATA"}));
}

// The selector opens even on a path it refuses, but with an empty list. The second half types the
// way through the link, which must be refused when the line is read again just as at the start.
TEST_F(RunningFsel, NothingOutsideTheDrivesIsShown) {
    start_running("C:\\..\\*.*");
    EXPECT_TRUE(modal_info().entries.empty());
    // The entries could be empty while old text is still drawn, so the screen is searched as well.
    EXPECT_EQ(all_text().find("SECRET"), std::string::npos);
    host::baton::resume({false, key(KEY_UP)});
    host::baton::resume({false, key(KEY_ESC)});
    for (char c : std::string("C:\\OUT\\*.*"))
        host::baton::resume({false, key(uint8_t(c))});
    host::baton::resume({false, key(KEY_RETURN)});
    EXPECT_TRUE(modal_info().entries.empty());
    EXPECT_EQ(all_text().find("SECRET"), std::string::npos);
}

// Rows F10 to F18 show at first. Three clicks down give F13 to F21, one click up F12 to F20.
TEST_F(RunningFsel, ArrowsScrollTheList) {
    for (int i = 10; i < 22; ++i)
        touch("C/DOCS/F" + std::to_string(i) + ".TXT");
    start_running("C:\\DOCS\\*.*");
    EXPECT_EQ(all_text().find("F21.TXT"), std::string::npos);
    for (int i = 0; i < 3; ++i)
        click(rect(kFselDown));
    EXPECT_NE(all_text().find("F21.TXT"), std::string::npos);
    EXPECT_EQ(all_text().find("F10.TXT"), std::string::npos);
    click(rect(kFselUp));
    EXPECT_NE(all_text().find("F12.TXT"), std::string::npos);
}

// Twelve files in C:\DOCS: nine rows show, the first row can go from F10 down to F13.
class ScrollingFsel : public RunningFsel {
  protected:
    void SetUp() override {
        RunningFsel::SetUp();
        // The files have to exist before the selector starts, because it reads the folder when it
        // opens.
        for (int i = 10; i < 22; ++i)
            touch("C/DOCS/F" + std::to_string(i) + ".TXT");
        start_running("C:\\DOCS\\*.*");
    }
    // The number in the name of the file in the first row.
    static int first_row() {
        // The rows are sorted, so the lowest number found on the screen is the first row; -1 means
        // that none of the files shows.
        const std::string text = all_text();
        for (int i = 10; i < 22; ++i)
            if (text.find("F" + std::to_string(i) + ".TXT") != std::string::npos)
                return i;
        return -1;
    }
    static void at(host::InputEvent ev) { host::baton::resume({false, ev}); }
    // The selector's wait runs out: the time it asked for has come.
    static uint64_t wait_out() {
        // Works only while a deadline is set, that is while something is held. The wait is
        // measured before the clock moves, and the clock moves before the resume, so that the
        // selector finds its time reached.
        const uint64_t waited = *host::baton::deadline_ms() - host::clock::now_ms();
        host::clock::advance_to(*host::baton::deadline_ms());
        host::baton::resume({true, {}});
        return waited;
    }
};

TEST_F(ScrollingFsel, AHeldArrowGoesOnScrollingWhileThePointerIsOnIt) {
    const GRECT down = rect(kFselDown);
    const int x = down.g_x + 4, y = down.g_y + 4;
    at(press(x, y));
    // The press scrolls at once, then follow a longer first wait and shorter steps.
    EXPECT_EQ(first_row(), 11);
    EXPECT_EQ(wait_out(), kRepeatDelay_ms);
    EXPECT_EQ(first_row(), 12);
    at(move(x, y - 40)); // off the arrow: the list waits
    // Off the arrow the repeat keeps its time without scrolling, so coming back goes on with no
    // new first delay.
    EXPECT_EQ(wait_out(), kRepeatStep_ms);
    EXPECT_EQ(first_row(), 12);
    at(move(x, y));
    wait_out();
    // The last possible first row: twelve files less nine rows leaves three steps, F10 to F13.
    EXPECT_EQ(first_row(), 13);
    wait_out(); // at the end of the list
    EXPECT_EQ(first_row(), 13);
    at(release(x, y));
    EXPECT_FALSE(host::baton::deadline_ms()); // waits for input only
    at(press(x, rect(kFselUp).g_y + 4));
    at(release(x, rect(kFselUp).g_y + 4));
    EXPECT_EQ(first_row(), 12); // a click is one row
}

// The elevator covers pixels 0 to 83 of the track at the top of the list and 28 to 111 at its end.
// The pointer at 110 is below it, so the press pages down, cut off at F13; then the elevator is
// under the pointer and the next wait changes nothing.
TEST_F(ScrollingFsel, AHeldTrackPagesUntilTheElevatorReachesThePointer) {
    const GRECT track = rect(kFselTrack);
    const int x = track.g_x + 8, y = track.g_y + track.g_h - 2;
    at(press(x, y));
    EXPECT_EQ(first_row(), 13);
    wait_out();
    EXPECT_EQ(first_row(), 13);
    at(move(x, track.g_y + 1)); // above the elevator now: back to the top
    wait_out();
    EXPECT_EQ(first_row(), 10);
    at(release(x, track.g_y + 1));
}

TEST_F(ScrollingFsel, TheElevatorSlidesAsAnOutlineAndSetsTheFirstRowWhereItIsLetGo) {
    // The track is 112 px; the elevator shows 9 of 12 rows: 84 px, 28 px of travel.
    const GRECT track = rect(kFselTrack);
    // Ten pixels into the track is on the elevator while the list is at its top, so the press
    // starts a drag and does not page.
    const int x = track.g_x + 8, y = track.g_y + 10;
    const std::vector<uint8_t> before = host::vdi::pixels();
    at(press(x, y));
    at(move(x, y + 14));
    EXPECT_NE(host::vdi::pixels(), before);      // the outline
    EXPECT_EQ(host::aes::mouse_hide_count(), 0); // the pointer stays while the drag waits
    EXPECT_EQ(first_row(), 10);                  // nothing scrolls before the release
    at(release(x, y + 14));
    // 14 of 28 px is half of the three possible steps; 1.5 rounds up to 2, which is F12.
    EXPECT_EQ(first_row(), 12); // half way: 500 of 1000, row 1.5 rounded
    at(press(x, y + 14));
    at(move(x, y + 200)); // held to the track's end
    at(release(x, y + 200));
    // The drag is cut off at 28 px, so the full three steps apply however far the pointer goes.
    EXPECT_EQ(first_row(), 13);
    const std::vector<uint8_t> bottom = host::vdi::pixels();
    at(press(x, y + 40));
    at(release(x, y + 40)); // not moved: nothing changes, no outline stays behind
    EXPECT_EQ(host::vdi::pixels(), bottom);
    EXPECT_EQ(first_row(), 13);
    at(press(x, y + 40));
    at(move(x, y - 100));
    at(release(x, y - 100));
    EXPECT_EQ(first_row(), 10);
    // Back at the top the whole screen matches the first picture, which also shows that no drag
    // left a piece of its outline.
    EXPECT_EQ(host::vdi::pixels(), before);
}

TEST_F(RunningFsel, TheScriptsChoiceEndsItAsOk) {
    EXPECT_FALSE(fsel_choose("C:\\PLANOX\\CARDFILE\\CARDS.DTA")); // none open yet
    start_running("C:\\PLANOX\\CARDFILE\\*.DTA");
    // A name that does not fit is turned down and the selector stays open, so a later choice can
    // still succeed.
    EXPECT_FALSE(fsel_choose("C:\\PLANOX\\NOT A NAME.DTA"));
    // The file need not exist: DOCS is empty. The choice is raised to capitals and its folder
    // replaces the one in the directory line.
    EXPECT_TRUE(fsel_choose("C:\\DOCS\\notes.dta"));
    // The choice takes effect when the selector's wait returns, so some event has to wake it; a
    // move to a corner does nothing else.
    host::baton::resume({false, move(1, 1)});
    EXPECT_TRUE(host::baton::finished());
    EXPECT_EQ(running_button, 1);
    EXPECT_STREQ(path, "C:\\DOCS\\*.DTA");
    EXPECT_STREQ(name, "NOTES.DTA");
    EXPECT_FALSE(fsel_choose("C:\\DOCS\\X.DTA")); // gone again
}

} // namespace
