// Day files: names, the stored format, scrambling, bad files, and replacing a day file so that
// an interrupted or refused write never costs the page on disk.
#include "office/dayfile.h"

#include "host/dos/faults.h"
#include "office_env.h"
#include "support/dos/dos.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"

#include <cstring>

namespace {

using env::office_text;
using env::set_office_text;

// ofc_day_path leaves its result in the shared office_path, so the name is copied out at once. The
// directory part in front is 18 characters long.
std::string name_of(int16_t year, int16_t month, int16_t day) {
    ofc_day_path(year, month, day);
    return std::string(office_path).substr(18);
}

// The bytes of a stored page record by record: flags, then 42 texts unscrambled.
struct Parsed {
    uint8_t flags[14];
    std::vector<std::string> texts;
    size_t size;
};

// Lengths are stored low byte first. Unscrambling takes the record's own length, because the
// scramble counter starts from it, and running the scramble a second time restores the text.
Parsed parse(std::vector<uint8_t> bytes) {
    Parsed p{};
    p.size = bytes.size();
    std::memcpy(p.flags, bytes.data(), 14);
    ofc_scramble(p.flags, 14);
    size_t at = 14;
    while (at + 2 <= bytes.size()) {
        uint16_t n = static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
        std::vector<uint8_t> text(bytes.begin() + at + 2, bytes.begin() + at + 2 + n);
        ofc_scramble(text.data(), n);
        p.texts.emplace_back(text.begin(), text.end());
        at += 2 + n;
    }
    return p;
}

// Builds one stored text: the length word in plain, low byte first, then the scrambled characters.
// An empty text becomes two zero bytes.
std::vector<uint8_t> record(const std::string& text) {
    std::vector<uint8_t> r{static_cast<uint8_t>(text.size()),
                           static_cast<uint8_t>(text.size() >> 8)};
    std::vector<uint8_t> t(text.begin(), text.end());
    ofc_scramble(t.data(), static_cast<uint16_t>(t.size()));
    r.insert(r.end(), t.begin(), t.end());
    return r;
}

// A stored page: 14 plain flag bytes, then the given records (unscrambled texts).
std::vector<uint8_t> page_file(std::vector<uint8_t> flags, const std::vector<std::string>& texts) {
    // Missing flags are filled with 0, so {} means that no alarm went off and {65} marks just slot
    // 0.
    flags.resize(14);
    ofc_scramble(flags.data(), 14);
    std::vector<uint8_t> bytes = flags;
    for (auto& t : texts) {
        auto r = record(t);
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    return bytes;
}

// The 42 objects in file order.
std::vector<int16_t> file_order() {
    std::vector<int16_t> objects;
    for (int16_t k = 0; k < 11; k++)
        objects.push_back(OFC_ALARM_FIRST + k);
    for (int16_t k = 0; k < 3; k++)
        objects.push_back(OFC_REMIND_FIRST + k);
    for (int16_t k = 0; k < 11; k++)
        objects.push_back(OFC_TIME_FIRST + k);
    for (int16_t k = 0; k < 11; k++)
        objects.push_back(OFC_TEXT_FIRST + k);
    for (int16_t k = 0; k < 6; k++)
        objects.push_back(OFC_WORK_FIRST + k);
    return objects;
}

const char* const DEFAULTS[11] = {" 800", " 900", "1000", "1100", "1200", "1300",
                                  "1400", "1500", "1600", "1700", "1800"};

void expect_empty_page() {
    for (int16_t row = 0; row < 11; row++) {
        EXPECT_EQ(office_text(OFC_TIME_FIRST + row), DEFAULTS[row]);
        EXPECT_EQ(office_text(OFC_TEXT_FIRST + row), "");
        EXPECT_EQ(office_text(OFC_ALARM_FIRST + row), "");
    }
    for (int16_t k = 0; k < 6; k++)
        EXPECT_EQ(office_text(OFC_WORK_FIRST + k), "");
    for (int16_t k = 0; k < 3; k++)
        EXPECT_EQ(office_text(OFC_REMIND_FIRST + k), "");
    for (uint8_t flag : page_went_off)
        EXPECT_EQ(flag, 0);
}

using DayFile = OfficeTest;

// A name is 00, day, month counted from 1 and two digits of the year: 15 January 1986 gives
// 00150186, and so does the same day in 2086. The date 0, 0, 0 gives 00000100, the file of the
// alarm record; day 0 keeps it apart from real pages.
TEST_F(DayFile, NamesFromDates) {
    struct Case {
        int16_t year, month, day;
        const char* name;
    } cases[] = {{1986, 0, 15, "00150186"}, {2001, 9, 9, "00091001"}, {2004, 10, 3, "00031104"},
                 {2086, 0, 15, "00150186"}, {0, 0, 0, "00000100"},    {1999, 11, 31, "00311299"}};
    for (auto c : cases)
        EXPECT_EQ(name_of(c.year, c.month, c.day), c.name);
    EXPECT_EQ(std::string(office_path).substr(0, 18), "C:\\PLANOX\\TIMFILE\\");
}

TEST_F(DayFile, ScrambleCountsFromTheBlockLengthAndLeavesTheLastByte) {
    uint8_t one[1] = {'x'};
    ofc_scramble(one, 1);
    EXPECT_EQ(one[0], 'x');

    uint8_t a[14] = {}, b[15] = {};
    // Zero bytes turn into the bare key stream. In the XOR of the two blocks the shared key drops
    // out and the two counters remain: for i = 0 that is 14 ^ 15 = 1. The comparison stops at 13
    // because the last byte of the shorter block is left as it was.
    ofc_scramble(a, 14);
    ofc_scramble(b, 15);
    for (int i = 0; i < 13; i++)
        EXPECT_EQ(a[i] ^ b[i], (14 + i) ^ (15 + i)) << i; // same key, counter from n
    EXPECT_EQ(a[13], 0);

    // 59 is the length of a full work line, the largest text field of a page.
    for (uint16_t n = 1; n <= 59; n++) {
        uint8_t block[59], copy[59];
        for (int i = 0; i < n; i++)
            block[i] = copy[i] = static_cast<uint8_t>('a' + i % 26);
        ofc_scramble(block, n);
        ofc_scramble(block, n);
        EXPECT_EQ(std::memcmp(block, copy, n), 0) << n;
    }
}

TEST_F(DayFile, OneTextAtRowThreeMakesA149BytePage) {
    ofc_clear_page();
    set_office_text(OFC_TEXT_FIRST + 2, "Dentist");
    ofc_page_transfer(1986, 8, 1, 0);
    auto bytes = env::read("00010986");
    // 14 flags, 42 length words of 2 bytes, eleven default times of 4 characters and the 7 of
    // "Dentist": 14 + 84 + 44 + 7 = 149.
    ASSERT_EQ(bytes.size(), 149u);
    Parsed p = parse(bytes);
    ASSERT_EQ(p.texts.size(), 42u);
    for (int i = 0; i < 14; i++)
        EXPECT_EQ(p.texts[i], "") << i;
    for (int i = 0; i < 11; i++)
        EXPECT_EQ(p.texts[14 + i], DEFAULTS[i]);
    for (int i = 0; i < 11; i++)
        EXPECT_EQ(p.texts[25 + i], i == 2 ? "Dentist" : "");
    for (int i = 36; i < 42; i++)
        EXPECT_EQ(p.texts[i], "");
    EXPECT_FALSE(env::exists("00010986.TMP"));
}

// The scramble leaves a block's last byte alone, and in a text of one character that is the whole
// text. The five empty work lines behind it take 2 bytes each, so the record sits 13 to 10 bytes
// before the end.
TEST_F(DayFile, OneCharacterTextIsStoredPlain) {
    ofc_clear_page();
    set_office_text(OFC_WORK_FIRST, "Q");
    ofc_page_transfer(1986, 8, 1, 0);
    auto bytes = env::read("00010986");
    ASSERT_GE(bytes.size(), 3u);
    std::vector<uint8_t> tail(bytes.end() - 13, bytes.end() - 10); // five empty lines follow
    EXPECT_EQ(tail, (std::vector<uint8_t>{1, 0, 'Q'}));
}

TEST_F(DayFile, FullPageComesBackAsWritten) {
    ofc_clear_page();
    auto objects = file_order();
    for (size_t i = 0; i < objects.size(); i++) {
        int capacity = i < 25 ? 4 : i < 36 ? 30 : 59;
        std::string text;
        for (int k = 0; k < capacity; k++)
            text += static_cast<char>(i < 25 ? '0' + (i + k) % 10 : 0x80 + (i * 7 + k) % 120);
        set_office_text(objects[i], text);
    }
    page_went_off[0] = 65;
    page_went_off[13] = 1; // any non-zero flag is stored as gone off
    ofc_page_transfer(2086, 11, 31, 0);
    std::vector<std::string> written;
    for (int16_t obj : objects)
        written.push_back(office_text(obj));

    ofc_clear_page();
    ofc_page_transfer(1986, 11, 31, 1); // 100 years apart: the same file
    for (size_t i = 0; i < objects.size(); i++)
        EXPECT_EQ(office_text(objects[i]), written[i]) << "object " << objects[i];
    EXPECT_EQ(page_went_off[0], 65);
    EXPECT_EQ(page_went_off[13], 65);
    EXPECT_EQ(page_went_off[5], 0);
    EXPECT_TRUE(fake::state.alerts.empty());
}

TEST_F(DayFile, MissingFileReadsAsEmptyPageWithoutMessage) {
    set_office_text(OFC_TEXT_FIRST, "left over");
    set_office_text(OFC_TIME_FIRST, "0715");
    page_went_off[3] = 65;
    ofc_page_transfer(1986, 8, 2, 1);
    expect_empty_page();
    EXPECT_TRUE(fake::state.alerts.empty());
    EXPECT_TRUE(fake::state.errors.empty());
    EXPECT_EQ(name_of(1986, 8, 2), "00020986");
}

// A length word beyond the field, or a file ending inside its records: each field gets at most
// its capacity, and what follows counts as an empty page.
TEST_F(DayFile, BadFilesStayInsideTheBuffers) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string first_alarm, first_reminder;
    };
    std::vector<std::string> texts(42, "");
    texts[0] = "0930";
    texts[11] = "1200";
    auto good = page_file({}, texts);

    std::vector<uint8_t> oversized = page_file({}, {"0930"});
    auto huge = record(std::string(256, '7')); // 256 characters into a field of 4
    oversized.insert(oversized.end(), huge.begin(), huge.end());
    auto more = record("1200");
    oversized.insert(oversized.end(), more.begin(), more.end());

    // It ends inside the text "1200".
    std::vector<uint8_t> truncated(good.begin(), good.begin() + 14 + 6 + 10 * 2 + 2 + 2);
    std::vector<uint8_t> tiny(good.begin(), good.begin() + 9);
    std::vector<uint8_t> max_length = page_file({}, {});
    auto longest = record(std::string(65535, 'x'));
    max_length.insert(max_length.end(), longest.begin(), longest.begin() + 12);

    Case cases[] = {
        {"oversized second record", oversized, "0930", ""},
        {"truncated inside a text", truncated, "0930", "12"},
        {"shorter than the flags", tiny, "", ""},
        {"length 65535", max_length, "xxxx", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        env::write("00030986", c.bytes);
        ofc_page_transfer(1986, 8, 3, 1);
        EXPECT_EQ(office_text(OFC_ALARM_FIRST), c.first_alarm);
        EXPECT_EQ(office_text(OFC_REMIND_FIRST), c.first_reminder);
        EXPECT_LE(office_text(OFC_ALARM_FIRST + 1).size(), 4u);
        EXPECT_EQ(office_text(OFC_TIME_FIRST), " 800");
        EXPECT_EQ(office_text(OFC_TEXT_FIRST + 10), "");
        EXPECT_TRUE(fake::guards_intact());
    }
    env::write("00030986", oversized);
    ofc_page_transfer(1986, 8, 3, 1);
    EXPECT_EQ(office_text(OFC_ALARM_FIRST + 1), "7777");
    EXPECT_EQ(office_text(OFC_ALARM_FIRST + 2), "");
}

TEST_F(DayFile, MissingDirectoryAsksForTheDiskWithItsDriveLetter) {
    std::filesystem::remove_all(env::timfile());
    // OK tries the disk again and Cancel gives up, so the answers 1, 1, 2 produce three alerts
    // before the page is shown empty.
    fake::state.alert_answers = {1, 1, 2}; // OK twice, then Cancel
    set_office_text(OFC_TEXT_FIRST, "left over");
    ofc_page_transfer(1986, 8, 4, 1);
    ASSERT_EQ(fake::state.alerts.size(), 3u);
    std::string alert = fake::state.alerts[0];
    EXPECT_EQ(alert, "[1][Please insert       |GEM Startup disk  in|Drive    C:    ][OK|Cancel ]");
    // Counting from 0, the drive letter sits at position 55: 4 characters of opening, two lines of
    // 20 with a bar after each, then 9 characters up to the letter.
    EXPECT_EQ(alert[55], 'C');
    expect_empty_page();
}

// Appointment texts, alarm times and work lines make a page worth storing. Reminder times and the
// time column do not, so a page with just those still counts as empty.
TEST_F(DayFile, EmptyPageIsNotWorthAFile) {
    struct Case {
        int16_t object;
        int16_t empty;
    } cases[] = {{OFC_TEXT_FIRST + 10, 0},
                 {OFC_ALARM_FIRST, 0},
                 {OFC_WORK_FIRST + 5, 0},
                 {OFC_REMIND_FIRST, 1},
                 {OFC_TIME_FIRST, 1}};
    for (auto c : cases) {
        ofc_clear_page();
        EXPECT_EQ(ofc_page_empty(), 1);
        set_office_text(c.object, "1");
        EXPECT_EQ(ofc_page_empty(), c.empty) << c.object;
    }
}

// Unlike ofc_page_transfer, ofc_page_store first decides whether the page deserves a file, and
// deletes an existing one when it does not.
TEST_F(DayFile, StoringAnEmptyPageRemovesTheFile) {
    ofc_clear_page();
    set_office_text(OFC_TEXT_FIRST, "Lunch");
    ofc_page_store(1986, 8, 5);
    EXPECT_TRUE(env::exists("00050986"));
    ofc_clear_page();
    set_office_text(OFC_REMIND_FIRST, "1000"); // reminder times alone are not stored
    ofc_page_store(1986, 8, 5);
    EXPECT_FALSE(env::exists("00050986"));
}

// The comparison is by content, so undoing an edit makes the page unchanged again. The time column
// counts here although ofc_page_empty ignores it.
TEST_F(DayFile, SnapshotTellsAChangedPage) {
    ofc_clear_page();
    ofc_page_snapshot();
    EXPECT_EQ(ofc_page_changed(), 0);
    set_office_text(OFC_WORK_FIRST + 5, "x");
    EXPECT_EQ(ofc_page_changed(), 1);
    set_office_text(OFC_WORK_FIRST + 5, "");
    EXPECT_EQ(ofc_page_changed(), 0);
    set_office_text(OFC_TIME_FIRST, " 801");
    EXPECT_EQ(ofc_page_changed(), 1);
}

// Replacing a day file: NAME.TMP is written, NAME deleted, NAME.TMP renamed. These are the
// states an interruption can leave on disk, and what the next read makes of them.
TEST_F(DayFile, ReadingAfterAnInterruptedReplacement) {
    std::vector<std::string> old_texts(42, ""), new_texts(42, "");
    old_texts[25] = "old";
    new_texts[25] = "new";
    auto old_page = page_file({}, old_texts);
    auto new_page = page_file({65}, new_texts);

    // Stopped after deleting the old file: the complete temporary file is the page.
    env::write("00060986.TMP", new_page);
    ofc_page_transfer(1986, 8, 6, 1);
    EXPECT_EQ(office_text(OFC_TEXT_FIRST), "new");
    EXPECT_EQ(page_went_off[0], 65);
    EXPECT_TRUE(env::exists("00060986"));
    EXPECT_FALSE(env::exists("00060986.TMP"));
    EXPECT_EQ(std::string(office_path).substr(18), "00060986");

    // Stopped while writing a first page: an incomplete temporary file is no page.
    std::vector<uint8_t> half(new_page.begin(), new_page.begin() + 40);
    env::write("00070986.TMP", half);
    ofc_page_transfer(1986, 8, 7, 1);
    expect_empty_page();
    EXPECT_FALSE(env::exists("00070986"));

    // Stopped before deleting the old file: the old file holds, the leftover goes.
    env::write("00080986", old_page);
    env::write("00080986.TMP", new_page);
    ofc_page_transfer(1986, 8, 8, 1);
    EXPECT_EQ(office_text(OFC_TEXT_FIRST), "old");
    EXPECT_FALSE(env::exists("00080986.TMP"));
}

TEST_F(DayFile, AMissingFolderAsksForTheDiskAndCancelKeepsTheOldFile) {
    ofc_clear_page();
    set_office_text(OFC_TEXT_FIRST, "kept");
    ofc_page_transfer(1986, 8, 9, 0);
    auto before = env::read("00090986");

    set_office_text(OFC_TEXT_FIRST, "lost");
    std::filesystem::rename(env::timfile(), root + "/elsewhere");
    fake::state.alert_answers = {2}; // Cancel at "Please insert"
    ofc_page_store(1986, 8, 9);
    std::filesystem::rename(root + "/elsewhere", env::timfile());
    EXPECT_EQ(fake::state.alerts.size(), 1u);
    EXPECT_EQ(env::read("00090986"), before);
    EXPECT_EQ(office_text(OFC_TEXT_FIRST), "lost"); // the page in memory stays
}

// The disk refuses one call of the replacement, each in turn up to the renaming: the creation
// of the temporary file, each of its writes, its closing, the deletion of the old file.
TEST_F(DayFile, RefusedWriteKeepsTheOldFile) {
    ofc_clear_page();
    set_office_text(OFC_TEXT_FIRST, "kept");
    ofc_page_transfer(1986, 8, 9, 0);
    const auto before = env::read("00090986");
    set_office_text(OFC_TEXT_FIRST, "lost");
    host::dos::faults_reset();
    ofc_page_store(1986, 8, 10); // the same replacement on another day, to count its calls
    const uint32_t calls = host::dos::dos_call_count();
    ASSERT_GT(calls, 3u);
    for (uint32_t n = 1; n < calls; ++n) {
        SCOPED_TRACE("access denied at call " + std::to_string(n) + " of " + std::to_string(calls));
        fake::state.errors.clear();
        host::dos::faults_reset();
        host::dos::fault_fail_at(n, DOS_ACCESS_DENIED);
        ofc_page_store(1986, 8, 9);
        host::dos::faults_reset();
        EXPECT_EQ(env::read("00090986"), before);
        EXPECT_FALSE(env::exists("00090986.TMP"));
        EXPECT_EQ(fake::state.errors, std::vector<int16_t>{DOS_ACCESS_DENIED});
        EXPECT_EQ(office_text(OFC_TEXT_FIRST), "lost"); // the page in memory stays
    }
}

// With the day file missing, a temporary file the disk refuses to read may be the only copy:
// it stays, and the page read instead replaces nothing.
TEST_F(DayFile, ARefusedTemporaryFileStaysTheOnlyCopy) {
    std::vector<std::string> texts(42, "");
    texts[25] = "only copy";
    auto page = page_file({}, texts);
    for (uint32_t n : {2u, 3u}) { // its opening, its first reading
        SCOPED_TRACE("access denied at call " + std::to_string(n));
        env::write("00230986.TMP", page);
        fake::state.errors.clear();
        host::dos::faults_reset();
        host::dos::fault_fail_at(n, DOS_ACCESS_DENIED);
        ofc_page_transfer(1986, 8, 23, 1);
        host::dos::faults_reset();
        EXPECT_EQ(fake::state.errors, std::vector<int16_t>{DOS_ACCESS_DENIED});
        expect_empty_page();
        set_office_text(OFC_TEXT_FIRST, "typed");
        ofc_page_store(1986, 8, 23);
        // The refused temporary file has to stay byte for byte, and no day file may appear: with
        // one present, the next read would prefer it and drop the .TMP file.
        EXPECT_EQ(env::read("00230986.TMP"), page);
        EXPECT_FALSE(env::exists("00230986"));
    }
    // Once the disk reads again, the temporary file is taken as the page.
    ofc_page_transfer(1986, 8, 23, 1);
    EXPECT_EQ(office_text(OFC_TEXT_FIRST), "only copy");
}

TEST_F(DayFile, FullDiskKeepsTheOldFileAndSaysSo) {
    ofc_clear_page();
    set_office_text(OFC_TEXT_FIRST, "old");
    ofc_page_transfer(1986, 8, 21, 0);
    auto before = env::read("00210986");
    // Just the work line changes, so the text "old" is still in the page; the comparison is
    // therefore made on the bytes of the whole file.
    set_office_text(OFC_WORK_FIRST, "a long line that no longer fits");
    host::dos::faults_reset();
    host::dos::fault_fail_at(3, DOS_DISK_FULL, 1); // the second write keeps one byte
    ofc_page_store(1986, 8, 21);
    EXPECT_EQ(env::read("00210986"), before);
    // The incomplete temporary file is removed right away rather than left for the next read to
    // sort out, and the error is reported once.
    EXPECT_FALSE(env::exists("00210986.TMP"));
    EXPECT_EQ(fake::state.errors, std::vector<int16_t>{DOS_DISK_FULL});
}

TEST_F(DayFile, AlarmRecordIsEightPlainBytes) {
    env::set_clock(1986, 9, 14, 8, 0);
    ofc_alarm = {0x071E, 0, 1, 1};
    ofc_save_alarm();
    EXPECT_EQ(env::read("00000100"), (std::vector<uint8_t>{0x1E, 0x07, 14, 9, 1, 0, 1, 0}));
    ofc_alarm = {};
    EXPECT_EQ(ofc_load_alarm(), 1);
    EXPECT_EQ(ofc_alarm.alarm_time, 0x071E);
    EXPECT_EQ(ofc_alarm.saved_date, 0x090E);
    EXPECT_EQ(ofc_alarm.went_off, 1);
    EXPECT_EQ(ofc_alarm.alarm_on, 1);

    env::write("00000100", {0x00, 0x08, 1}); // truncated: the record in memory stays
    EXPECT_EQ(ofc_load_alarm(), 0);
    EXPECT_EQ(ofc_alarm.alarm_time, 0x071E);
    std::filesystem::remove(env::timfile("00000100"));
    EXPECT_EQ(ofc_load_alarm(), 0);
}

} // namespace
