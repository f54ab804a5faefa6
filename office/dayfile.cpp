// Day files and the alarm record in \PLANOX\TIMFILE\. The day page lives in OFFICETREE's text
// buffers plus page_went_off; a day file holds the 14 flags of alarms that went off and the page's
// 42 texts, each block scrambled. A day file, and the alarm record, is replaced by writing NAME.TMP
// beside it, deleting NAME and renaming NAME.TMP, so at every moment one complete copy is on disk:
// when NAME is missing, a complete NAME.TMP is that copy.
#include "office/dayfile.h"

#include "gem/aes.h"
#include "support/dos/dos.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"

char office_path[27];
uint8_t page_went_off[14];
ALARMREC ofc_alarm;

static constexpr int16_t NAME_OFFSET = 18; // the eight name characters after the directory
static constexpr int16_t SLOT_COUNT = 14;
static constexpr uint8_t ALARM_WENT_OFF = 65; // an alarm that went off, as the file stores it ("A")
static constexpr int16_t MAX_CAPACITY = 59;
static constexpr uint16_t ALARM_BYTES = 8;

// The page's texts in file order: object numbers, counts and capacities in characters.
struct PAGE_GROUP {
    int16_t first, count, capacity;
};
static constexpr int16_t TIME_CAPACITY = 4;
static constexpr PAGE_GROUP PAGE_GROUPS[] = {
    {OFC_ALARM_FIRST, 11, TIME_CAPACITY}, // alarm times of the appointment rows
    {OFC_REMIND_FIRST, 3, TIME_CAPACITY}, // work-list reminder times
    {OFC_TIME_FIRST, 11, TIME_CAPACITY},  // appointment times
    {OFC_TEXT_FIRST, 11, 30},             // appointment texts
    {OFC_WORK_FIRST, 6, 59},              // work-list lines
};
static_assert(PAGE_GROUPS[0].first == OFC_ALARM_SLOTS[0] &&
              PAGE_GROUPS[1].first == OFC_ALARM_SLOTS[11]);
static constexpr int16_t PAGE_CHARS = 11 * 5 + 3 * 5 + 11 * 5 + 11 * 31 + 6 * 60;

// The appointment times of an empty page, rows 1..11.
static const char* const DEFAULT_TIMES[11] = {" 800", " 900", "1000", "1100", "1200", "1300",
                                              "1400", "1500", "1600", "1700", "1800"};

// XORed into every scrambled block from its first byte on, with the running counter. One entry
// less than the longest text, since a block's last byte is never scrambled.
static const uint8_t SCRAMBLE_KEY[58] = {
    0x4F, 0x52, 0x56, 0x41, 0x17, 0xC3, 0x5A, 0x88, 0x2E, 0x91, // 0..9
    0x6B, 0xD4, 0x03, 0x7F, 0xB6, 0x39, 0xE2, 0x14, 0xA7, 0x5C, // 10..19
    0x80, 0x2B, 0xF1, 0x66, 0x0D, 0x9E, 0x47, 0xC8, 0x35, 0x72, // 20..29
    0xDB, 0x18, 0xAE, 0x61, 0x04, 0xBF, 0x53, 0xE9, 0x26, 0x8C, // 30..39
    0x7A, 0x11, 0xC5, 0x3E, 0x98, 0x5F, 0xE0, 0x27, 0xB3, 0x6C, // 40..49
    0x09, 0xD7, 0x42, 0x9B, 0x1E, 0xF4, 0x65, 0xAA,             // 50..57
};
static constexpr uint16_t KEY_LENGTH = sizeof SCRAMBLE_KEY;

// The drive letter, the "A" after "Drive", is set from office_path before each transfer.
static constexpr char DISK_ALERT[] =
    "[1][Please insert       |GEM Startup disk  in|Drive    A:    ][OK|Cancel ]";
static constexpr int16_t ALERT_DRIVE = 55;
static_assert(DISK_ALERT[ALERT_DRIVE] == 'A');
static char disk_alert[sizeof DISK_ALERT];

// What reading a page from an open file came to.
static constexpr int16_t READ_WHOLE = 0, READ_DAMAGED = 1, READ_FAILED = 2;

// 1 while the page in memory is not the one its day file may hold: the last reading failed on
// the disk or was cancelled. Such a page is shown empty and never stored.
static int16_t page_unread;

static char temp_path[sizeof office_path + 4]; // office_path + ".TMP"
static char page_copy[PAGE_CHARS];             // the page's texts at the last snapshot

// Scrambles the first count bytes of a block of n bytes. The counter starts at the block's own
// length; the key repeats for blocks longer than any field.
static void scramble_part(uint8_t* block, uint16_t count, uint16_t n) {
    for (uint16_t i = 0; i < count && i + 1 < n; i++)
        block[i] ^= static_cast<uint8_t>(n + i) ^ SCRAMBLE_KEY[i % KEY_LENGTH];
}

void ofc_scramble(uint8_t* block, uint16_t n) {
    scramble_part(block, n, n);
}

void ofc_day_path(int16_t year, int16_t month, int16_t day) {
    char* name = office_path + NAME_OFFSET;
    name[0] = '0';
    name[1] = '0';
    int_to_text(name + 2, day, 2, 0);
    int_to_text(name + 4, month + 1, 2, 0);
    int_to_text(name + 6, year, 2, 0);
}

static void make_temp_path() {
    str_copy(temp_path, office_path);
    str_append(temp_path, ".TMP");
}

void ofc_remove_day_file() {
    sys_delete(office_path);
    make_temp_path();
    sys_delete(temp_path);
}

// Opens (reading) or creates the file. A missing directory asks for the disk until the open
// succeeds or the user cancels; other errors but "file not found" get GEM's error alert.
// Returns the handle, or -1 when the transfer gives up; *missing is set for "file not found".
static int16_t open_day_file(const char* name, int16_t reading, int16_t* missing) {
    *missing = 0;
    str_copy(disk_alert, DISK_ALERT);
    disk_alert[ALERT_DRIVE] = office_path[0];
    for (;;) {
        int16_t handle = reading ? sys_open(name, 0) : sys_create(name);
        if (!sys_error)
            return handle;
        if (handle == DOS_FILE_NOT_FOUND) {
            *missing = 1;
            return -1;
        }
        if (handle != DOS_PATH_NOT_FOUND) {
            form_error(handle);
            return -1;
        }
        if (form_alert(1, disk_alert) != 1)
            return -1;
    }
}

static uint16_t read_bytes(int16_t handle, uint16_t count, void* buffer) {
    if (count == 0)
        return 0;
    uint16_t got = sys_read(handle, count, buffer);
    return sys_error ? 0 : got;
}

static int16_t read_flags(int16_t handle) {
    uint8_t block[SLOT_COUNT];
    if (read_bytes(handle, SLOT_COUNT, block) != SLOT_COUNT)
        return 0;
    ofc_scramble(block, SLOT_COUNT);
    for (int16_t s = 0; s < SLOT_COUNT; s++)
        page_went_off[s] = block[s];
    return 1;
}

// Reads one text record into the field, at most its capacity. 0 when the record is longer than
// the field or the file ends inside it: such a file holds nothing trustworthy after it.
static int16_t read_text(int16_t handle, int16_t object, uint16_t capacity) {
    uint8_t word[2];
    if (read_bytes(handle, 2, word) != 2)
        return 0;
    uint16_t length = static_cast<uint16_t>(word[0] | word[1] << 8);
    char* text = obj_text_ptr(OFFICETREE, object);
    uint16_t got = read_bytes(handle, length < capacity ? length : capacity, text);
    scramble_part(reinterpret_cast<uint8_t*>(text), got, length);
    text[got] = '\0';
    return got == length;
}

// Reads a page over the cleared one; 1 when the file held a whole page.
static int16_t read_page(int16_t handle) {
    if (!read_flags(handle))
        return 0;
    for (const PAGE_GROUP& group : PAGE_GROUPS)
        for (int16_t k = 0; k < group.count; k++)
            if (!read_text(handle, group.first + k, group.capacity))
                return 0;
    return 1;
}

// Reading gives up on a file the disk refuses to read: the page shows empty, GEM's alert shows
// the code, and the page may replace nothing, since the disk may hold more than it shows.
static void give_up_reading(int16_t code) {
    ofc_clear_page();
    page_unread = 1;
    form_error(code);
}

// Reads the page from the open file and closes it: READ_WHOLE, READ_DAMAGED when the file ends
// early or holds a record longer than its field, READ_FAILED when the disk refused a read.
static int16_t read_and_close(int16_t handle) {
    int16_t whole = read_page(handle);
    int16_t failed = !whole && sys_error;
    int16_t code = failed ? sys_ext_error() : 0;
    sys_close(handle);
    if (failed) {
        give_up_reading(code);
        return READ_FAILED;
    }
    return whole ? READ_WHOLE : READ_DAMAGED;
}

// The day file is missing: a replacement was interrupted after the old file was deleted, or
// there never was one. A complete temporary file is the page; it takes the day file's name. One
// that ends early, left by an interrupted first write, goes; one the disk refuses to read stays.
static void recover_temp() {
    int16_t handle = sys_open(temp_path, 0);
    if (sys_error) {
        if (handle != DOS_FILE_NOT_FOUND)
            give_up_reading(handle);
        return;
    }
    int16_t read = read_and_close(handle);
    if (read == READ_WHOLE) {
        sys_rename(temp_path, office_path);
    } else if (read == READ_DAMAGED) {
        ofc_clear_page();
        sys_delete(temp_path);
    }
}

static void read_day() {
    ofc_clear_page();
    make_temp_path();
    int16_t missing;
    int16_t handle = open_day_file(office_path, 1, &missing);
    if (handle >= 0) {
        // A temporary file beside the day file was left by a replacement that never got to
        // delete the old file.
        if (read_and_close(handle) != READ_FAILED)
            sys_delete(temp_path);
    } else if (missing) {
        recover_temp();
    } else {
        page_unread = 1; // reported by GEM's error alert, or the user cancelled the disk alert
    }
}

static int16_t write_block(int16_t handle, const void* block, uint16_t n) {
    uint16_t written = sys_write(handle, n, block);
    return !sys_error && written == n;
}

static int16_t write_flags(int16_t handle) {
    uint8_t block[SLOT_COUNT];
    for (int16_t s = 0; s < SLOT_COUNT; s++)
        block[s] = page_went_off[s] ? ALARM_WENT_OFF : 0;
    ofc_scramble(block, SLOT_COUNT);
    return write_block(handle, block, SLOT_COUNT);
}

// The length word and the scrambled text go out in one write, never one of 0 bytes (which DOS
// takes as "truncate here").
static int16_t write_text(int16_t handle, int16_t object, uint16_t capacity) {
    uint8_t record[2 + MAX_CAPACITY];
    const char* text = obj_text_ptr(OFFICETREE, object);
    uint16_t length = 0;
    while (length < capacity && text[length] != '\0') {
        record[2 + length] = static_cast<uint8_t>(text[length]);
        length++;
    }
    record[0] = static_cast<uint8_t>(length);
    record[1] = static_cast<uint8_t>(length >> 8);
    ofc_scramble(record + 2, length);
    return write_block(handle, record, 2 + length);
}

static int16_t write_page(int16_t handle) {
    if (!write_flags(handle))
        return 0;
    for (const PAGE_GROUP& group : PAGE_GROUPS)
        for (int16_t k = 0; k < group.count; k++)
            if (!write_text(handle, group.first + k, group.capacity))
                return 0;
    return 1;
}

// Deletes the file office_path names; 1 when it is gone, else 0 after GEM's error alert.
static int16_t delete_old_file() {
    int16_t code = sys_delete(office_path);
    if (!sys_error || code == DOS_FILE_NOT_FOUND)
        return 1;
    form_error(code);
    return 0;
}

// Only a temporary file written whole replaces the file office_path names; a failed write, or an
// old file that cannot be deleted, leaves the old one and is reported. A failed renaming leaves the
// whole temporary file with the name missing: the next reading takes it.
static void replace_through_temp(int16_t (*write)(int16_t handle)) {
    make_temp_path();
    int16_t missing;
    int16_t handle = open_day_file(temp_path, 0, &missing);
    if (handle < 0)
        return;
    int16_t whole = write(handle);
    whole = sys_close(handle) && whole;
    if (!whole) {
        int16_t code = sys_ext_error();
        sys_delete(temp_path);
        form_error(code);
        return;
    }
    if (!delete_old_file()) {
        sys_delete(temp_path);
        return;
    }
    sys_rename(temp_path, office_path);
}

void ofc_page_transfer(int16_t year, int16_t month, int16_t day, int16_t direction) {
    ofc_day_path(year, month, day);
    if (direction == 1)
        read_day();
    else
        replace_through_temp(write_page);
}

void ofc_page_store(int16_t year, int16_t month, int16_t day) {
    if (page_unread)
        return;
    if (!ofc_page_empty()) {
        ofc_page_transfer(year, month, day, 0);
        return;
    }
    ofc_day_path(year, month, day);
    make_temp_path();
    sys_delete(temp_path);
    delete_old_file();
}

void ofc_clear_page() {
    page_unread = 0;
    for (const PAGE_GROUP& group : PAGE_GROUPS)
        for (int16_t k = 0; k < group.count; k++)
            obj_clear_text(OFFICETREE, group.first + k);
    for (int16_t s = 0; s < SLOT_COUNT; s++)
        page_went_off[s] = 0;
    for (int16_t row = 0; row < 11; row++)
        obj_set_text(OFFICETREE, OFC_TIME_FIRST + row, DEFAULT_TIMES[row]);
}

static int16_t texts_empty(int16_t first, int16_t count) {
    for (int16_t k = 0; k < count; k++)
        if (obj_text_len(OFFICETREE, first + k) != 0)
            return 0;
    return 1;
}

// Appointment and reminder times alone are not worth a file.
int16_t ofc_page_empty() {
    return texts_empty(OFC_TEXT_FIRST, 11) && texts_empty(OFC_ALARM_FIRST, 11) &&
           texts_empty(OFC_WORK_FIRST, 6);
}

void ofc_page_snapshot() {
    char* copy = page_copy;
    for (const PAGE_GROUP& group : PAGE_GROUPS)
        for (int16_t k = 0; k < group.count; k++, copy += group.capacity + 1)
            str_copy(copy, obj_text_ptr(OFFICETREE, group.first + k));
}

static int16_t same_text(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        a++;
        b++;
    }
    return *a == *b;
}

// The page, and so the snapshot, begins with the 14 alarm slots in slot order.
void ofc_page_rearm_changed() {
    const char* copy = page_copy;
    for (int16_t s = 0; s < SLOT_COUNT; s++, copy += TIME_CAPACITY + 1)
        if (!same_text(copy, obj_text_ptr(OFFICETREE, OFC_ALARM_SLOTS[s])))
            page_went_off[s] = 0;
}

int16_t ofc_page_changed() {
    const char* copy = page_copy;
    for (const PAGE_GROUP& group : PAGE_GROUPS)
        for (int16_t k = 0; k < group.count; k++, copy += group.capacity + 1)
            if (!same_text(copy, obj_text_ptr(OFFICETREE, group.first + k)))
                return 1;
    return 0;
}

static void put_word(uint8_t* bytes, uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

static uint16_t get_word(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

static int16_t write_alarm(int16_t handle) {
    uint8_t record[ALARM_BYTES];
    put_word(record, ofc_alarm.alarm_time);
    put_word(record + 2, ofc_alarm.saved_date);
    put_word(record + 4, ofc_alarm.went_off);
    put_word(record + 6, ofc_alarm.alarm_on);
    return write_block(handle, record, sizeof record);
}

void ofc_save_alarm() {
    int16_t year, month, day;
    ofc_day_path(0, 0, 0);
    sys_get_date(&year, &month, &day);
    ofc_alarm.saved_date = static_cast<uint16_t>(month << 8 | day);
    replace_through_temp(write_alarm);
}

// The bytes read from the start of the file, 0 when it cannot be opened.
static uint16_t read_alarm_file(const char* name, uint8_t* record) {
    int16_t handle = sys_open(name, 0);
    if (sys_error)
        return 0;
    uint16_t got = read_bytes(handle, ALARM_BYTES, record);
    sys_close(handle);
    return got;
}

// As a day file: with the record missing, a whole temporary file is the record and takes its
// name; beside the record, one is left over and goes. The switches toggle with 1 - value, so
// anything but 0 stored in them counts as 1.
int16_t ofc_load_alarm() {
    ofc_day_path(0, 0, 0);
    make_temp_path();
    uint8_t record[ALARM_BYTES];
    uint16_t got = 0;
    int16_t handle = sys_open(office_path, 0);
    if (!sys_error) {
        got = read_bytes(handle, ALARM_BYTES, record);
        sys_close(handle);
        sys_delete(temp_path);
    } else if (handle == DOS_FILE_NOT_FOUND) {
        got = read_alarm_file(temp_path, record);
        if (got == ALARM_BYTES)
            sys_rename(temp_path, office_path);
    }
    if (got != ALARM_BYTES)
        return 0;
    ofc_alarm.alarm_time = get_word(record);
    ofc_alarm.saved_date = get_word(record + 2);
    ofc_alarm.went_off = get_word(record + 4) != 0;
    ofc_alarm.alarm_on = get_word(record + 6) != 0;
    return 1;
}

const char* ofc_day_name() {
    return office_path + NAME_OFFSET;
}

int16_t ofc_went_off(int16_t slot) {
    return page_went_off[slot] != 0;
}

void ofc_set_went_off(int16_t slot, int16_t went_off) {
    page_went_off[slot] = went_off ? ALARM_WENT_OFF : 0;
}

void ofc_use_drive(int16_t drive) {
    office_path[0] = char('A' + drive);
}

void ofc_reset_dayfile() {
    str_copy(office_path, "A:\\PLANOX\\TIMFILE\\00150186");
    str_zero(page_went_off, sizeof page_went_off);
    ofc_alarm = ALARMREC{};
    str_zero(disk_alert, sizeof disk_alert);
    page_unread = 0;
    str_zero(temp_path, sizeof temp_path);
    str_zero(page_copy, sizeof page_copy);
}
