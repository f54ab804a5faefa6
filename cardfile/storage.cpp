// The card file set on disk. Data and index file stay open while the set is open; the free
// list and the temporary file are opened and closed within one operation. Every failed read,
// write or seek is shown with form_error and the DOS error code, and the operation goes on,
// except that an index that could not be written completely never replaces the old one.
// All numbers in the files are 16-bit words, low byte first.
#include "cardfile/storage.h"

#include "gem/aes.h"
#include "support/dos/dos.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"

char card_default_path[CARD_PATH_SIZE];
char card_path[CARD_PATH_SIZE];
int16_t card_count;
int16_t card_record;
int16_t card_read_only;

static const char* const CARD_EXTENSIONS[4] = {"DTA", "NDX", "TMP", "FRE"};
static const char CARD_READ_ONLY_ALERT[] =
    "[3][ This cardfile is read-only: | it cannot be changed    ! ][ GO ON  ]";

constexpr int16_t CARD_BLOCK_SLOTS = 1024; // slots moved by one read or write of a scan

static int16_t data_handle, data_open;
static int16_t index_handle, index_open;
static int16_t temp_handle, temp_open, temp_failed, temp_fill;
static int16_t free_handle, free_count, free_open;
static int16_t free_checked;            // the open set's list was brought in line with its index
static char index_name[CARD_PATH_SIZE]; // the index's name while the TMP takes it
static uint8_t scan_block[CARD_BLOCK_SLOTS * CARD_SLOT_SIZE];
static int16_t scan_have, scan_used;
static uint8_t temp_block[CARD_BLOCK_SLOTS * CARD_SLOT_SIZE];
static uint8_t record_used[(CARD_MAX_COUNT + 1) / 8]; // one bit for each record 0..32767

// ---- words and DOS calls with their failures shown ----

static int16_t card_get_word(const uint8_t* p) {
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

static void card_put_word(uint8_t* p, int16_t value) {
    p[0] = static_cast<uint8_t>(value & 0xFF);
    p[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

static int16_t io_failed; // set by every failure shown; cleared by the callers that look at it

static void card_report() {
    io_failed = 1;
    form_error(sys_ext_error());
}

static int16_t card_seek(int16_t handle, int32_t offset) {
    sys_seek(handle, 0, offset);
    if (sys_error) {
        card_report();
        return 0;
    }
    return 1;
}

// The bytes read, 0 after a failure.
static uint16_t card_read(int16_t handle, uint16_t count, void* buffer) {
    uint16_t got = sys_read(handle, count, buffer);
    if (sys_error) {
        card_report();
        return 0;
    }
    return got;
}

// 1 when all count bytes were written.
static int16_t card_write(int16_t handle, uint16_t count, const void* buffer) {
    uint16_t put = sys_write(handle, count, buffer);
    if (sys_error) {
        card_report();
        return 0;
    }
    return put == count;
}

static int16_t card_read_word(int16_t handle, int32_t offset, int16_t* value) {
    uint8_t word[2];
    if (!card_seek(handle, offset) || card_read(handle, 2, word) != 2)
        return 0;
    *value = card_get_word(word);
    return 1;
}

static int16_t card_write_word(int16_t handle, int32_t offset, int16_t value) {
    uint8_t word[2];
    card_put_word(word, value);
    return card_seek(handle, offset) && card_write(handle, 2, word);
}

// Whether a file holds byte offset, found by reading it: 1 or 0 (a short file is no fault),
// -1 after a failed seek or read, which is shown.
static int16_t card_file_reaches(int16_t handle, int32_t offset) {
    uint8_t byte;
    if (!card_seek(handle, offset))
        return -1;
    uint16_t got = sys_read(handle, 1, &byte);
    if (sys_error) {
        card_report();
        return -1;
    }
    return got == 1;
}

static int32_t card_slot_offset(int32_t slot) {
    return slot * CARD_SLOT_SIZE;
}

static int16_t card_slot_present(int16_t handle, int32_t slot) {
    return card_file_reaches(handle, card_slot_offset(slot) + CARD_SLOT_SIZE - 1);
}

// ---- names ----

void card_put_extension(char* path, int16_t kind) {
    int16_t end = str_len(path);
    int16_t i = end;
    while (i > 0 && path[i - 1] != '.' && path[i - 1] != '\\')
        i--;
    if (i > 0 && path[i - 1] == '.') {
        path[i] = '\0';
    } else {
        path[end] = '.';
        path[end + 1] = '\0';
    }
    str_append(path, CARD_EXTENSIONS[kind]);
}

void card_set_extension(int16_t kind) {
    card_put_extension(card_path, kind);
}

// ---- opening and closing ----

static void card_write_header(int16_t handle, int16_t count) {
    uint8_t header[CARD_SLOT_SIZE] = {};
    card_put_word(header, count);
    if (card_seek(handle, 0))
        card_write(handle, CARD_SLOT_SIZE, header);
}

// 1 when the file of card_path is gone or was never there; else 0, shown.
static int16_t card_drop_file() {
    int16_t code = sys_delete(card_path);
    if (sys_error && code != DOS_FILE_NOT_FOUND && code != DOS_PATH_NOT_FOUND) {
        form_error(code);
        return 0;
    }
    return 1;
}

// A set is there when its data file is: the opening looks for nothing else. An index, free
// list or temporary index without a data file are what an interrupted deletion or creation
// left, and a new set starts without them. Its index is made whole and closed (so on the disk)
// before the empty data file is made, last: at every moment there is no set or an empty, whole
// one. 1 when the data file is open.
static int16_t card_create_set() {
    static const int16_t LEFT_OVER[3] = {CARD_EXT_NDX, CARD_EXT_FRE, CARD_EXT_TMP};
    for (int16_t kind : LEFT_OVER) {
        card_set_extension(kind);
        if (!card_drop_file())
            return 0;
    }
    card_set_extension(CARD_EXT_NDX);
    int16_t handle = sys_create(card_path);
    if (sys_error) {
        form_error(handle);
        return 0;
    }
    io_failed = 0;
    card_write_header(handle, 0);
    sys_close(handle);
    if (!io_failed && sys_error)
        card_report();
    if (io_failed)
        return 0;
    card_set_extension(CARD_EXT_DTA);
    handle = sys_create(card_path);
    if (sys_error) {
        form_error(handle);
        return 0;
    }
    data_handle = handle;
    data_open = 1;
    return 1;
}

// The file of card_path for reading and writing, or else, where DOS refuses to write it (a
// read-only file, folder or disk), for reading only: then *read_only is 1. The handle, or the
// DOS error code with sys_error set.
static int16_t card_open_file(int16_t* read_only) {
    *read_only = 0;
    int16_t handle = sys_open(card_path, 2);
    if (sys_error && handle == DOS_ACCESS_DENIED) {
        int16_t reading = sys_open(card_path, 0);
        if (sys_error)
            return handle;
        *read_only = 1;
        return reading;
    }
    return handle;
}

int16_t card_open_data() {
    if (data_open)
        return 1;
    card_set_extension(CARD_EXT_DTA);
    int16_t handle = card_open_file(&card_read_only);
    if (sys_error && handle == DOS_FILE_NOT_FOUND)
        return card_create_set();
    if (sys_error) {
        form_error(handle);
        return 0;
    }
    data_handle = handle;
    data_open = 1;
    return 1;
}

// The count of a header, bounded by the complete slots the file holds (a damaged or foreign
// file may claim more, or a negative number): the largest present slot up to the claim; -1
// when the file could not be read (a slot not read is no missing slot).
static int16_t card_bounded_count(int16_t handle, int16_t claimed) {
    int16_t high = claimed < 0 ? CARD_MAX_COUNT : claimed;
    int16_t present = card_slot_present(handle, high);
    if (present != 0)
        return present > 0 ? high : -1;
    int16_t low = 0;
    while (low < high - 1) {
        int16_t middle = static_cast<int16_t>(low + (high - low) / 2);
        present = card_slot_present(handle, middle);
        if (present < 0)
            return -1;
        if (present)
            low = middle;
        else
            high = middle;
    }
    return low;
}

// 1 when the TMP holds every slot its header counts, 0 when not, -1 when it cannot be read.
static int16_t card_temp_complete(int16_t handle) {
    int16_t count = -1;
    io_failed = 0;
    card_read_word(handle, 0, &count);
    if (io_failed)
        return -1;
    return count < 0 ? 0 : card_slot_present(handle, count);
}

// A TMP left by an interrupted insert or delete: when the index is gone (it had been deleted
// and the complete TMP was to take its name) the TMP becomes the index; while the index is
// there the TMP is only a half-written copy and goes. 1 when a TMP was found, 0 when none;
// -1 (shown) when it could not be judged or taken: it is left as it is for the next opening,
// and no empty index may be made in the meantime. A set that can only be read is not
// changed: 2 says that the TMP is to be read as the index, and a TMP beside the index is left.
static int16_t card_recover_index() {
    card_set_extension(CARD_EXT_TMP);
    int16_t handle = sys_open(card_path, 0);
    if (sys_error) {
        if (handle == DOS_FILE_NOT_FOUND)
            return 0;
        form_error(handle);
        return -1;
    }
    int16_t complete = card_temp_complete(handle);
    sys_close(handle);
    if (complete < 0)
        return -1;
    card_set_extension(CARD_EXT_NDX);
    handle = sys_open(card_path, 0);
    int16_t index_there = !sys_error;
    if (index_there) {
        sys_close(handle);
    } else if (handle != DOS_FILE_NOT_FOUND) {
        form_error(handle);
        return -1;
    }
    str_copy(index_name, card_path);
    card_set_extension(CARD_EXT_TMP);
    if (card_read_only)
        return index_there || !complete ? 0 : 2;
    if (index_there || !complete) {
        sys_delete(card_path);
        return 1;
    }
    sys_rename(card_path, index_name);
    if (sys_error) {
        card_report();
        return -1;
    }
    return 1;
}

static void card_reconcile_free();
static int16_t card_close_free();
static void card_close_index();

// An index whose header or slots cannot be read is not opened: opened with fewer cards, the
// next insert or delete would write an index without the others.
int16_t card_open_index() {
    if (index_open)
        return 1;
    card_count = 0;
    int16_t interrupted = card_recover_index();
    if (interrupted < 0)
        return 0;
    card_set_extension(interrupted == 2 ? CARD_EXT_TMP : CARD_EXT_NDX);
    int16_t index_read_only = 0;
    int16_t handle = card_open_file(&index_read_only);
    card_read_only |= index_read_only;
    if (sys_error && handle == DOS_FILE_NOT_FOUND) {
        handle = sys_create(card_path);
        if (!sys_error)
            card_write_header(handle, 0);
    }
    if (sys_error) {
        form_error(handle);
        return 0;
    }
    index_handle = handle;
    index_open = 1;
    int16_t claimed = 0;
    io_failed = 0;
    card_read_word(index_handle, 0, &claimed);
    int16_t count = io_failed ? -1 : card_bounded_count(index_handle, claimed);
    if (count < 0) {
        card_close_index();
        return 0;
    }
    card_count = count;
    // Once for each opening of the set: a crash may have taken the list's last changes.
    if ((interrupted || !free_checked) && !card_read_only)
        card_reconcile_free();
    return 1;
}

int16_t card_refuse_change() {
    if (!card_read_only || !card_set_open())
        return 0;
    form_alert(1, CARD_READ_ONLY_ALERT);
    return 1;
}

int16_t card_set_open() {
    return data_open && index_open;
}

void card_close_files() {
    if (index_open)
        sys_close(index_handle);
    if (data_open)
        sys_close(data_handle);
    card_close_free();
    free_checked = 0;
    index_open = data_open = 0;
    card_count = 0;
    card_read_only = 0;
}

// ---- the free list ----

// The free list stays open from its first use until the set is closed, whose close brings it
// to the disk: an insert or a delete syncs no list of its own. What a crash takes of the
// list's last changes the opening brings back from the index (card_reconcile_free), as it
// does after an interrupted insert or delete: the list is never needed on the disk before the
// index that it goes with.
static uint8_t free_bytes[2 * (CARD_MAX_COUNT + 1)]; // the list as the file holds it
static int16_t free_new[CARD_MAX_COUNT];             // the list as it must be

// 1 when closed. A close that fails may not have brought what was written to the disk.
static int16_t card_close_free() {
    if (!free_open)
        return 1;
    free_open = 0;
    sys_close(free_handle);
    if (sys_error) {
        card_report();
        return 0;
    }
    return 1;
}

int16_t card_open_free() {
    if (free_open)
        return 1;
    card_set_extension(CARD_EXT_FRE);
    int16_t handle = sys_open(card_path, 2);
    if (sys_error && handle == DOS_FILE_NOT_FOUND) {
        handle = sys_create(card_path);
        if (!sys_error)
            card_write_word(handle, 0, 0);
    }
    if (sys_error) {
        form_error(handle);
        return 0;
    }
    free_handle = handle;
    free_open = 1;
    free_count = 0;
    io_failed = 0;
    card_read_word(free_handle, 0, &free_count);
    if (io_failed) {
        card_close_free();
        return 0;
    }
    if (free_count < 0)
        free_count = 0;
    return 1;
}

// A record is only given out once the list no longer holds it.
int16_t card_pop_free() {
    if (!card_open_free())
        return -1;
    int16_t record = card_count;
    if (free_count > 0) {
        int16_t top = -1;
        io_failed = 0;
        card_read_word(free_handle, 2 * static_cast<int32_t>(free_count), &top);
        // A count beyond the file's words, or a foreign number, leaves nothing to reuse.
        int16_t count = free_count;
        if (top >= 0) {
            record = top;
            count--;
        } else {
            count = 0;
        }
        if (io_failed || !card_write_word(free_handle, 0, count))
            return -1;
        free_count = count;
    }
    return record;
}

// A negative number, from a damaged index, names no record: there is nothing to give back.
int16_t card_push_free(int16_t record) {
    if (record < 0)
        return 1;
    if (!card_open_free() || free_count >= CARD_MAX_COUNT)
        return 0;
    int16_t count = static_cast<int16_t>(free_count + 1);
    if (!card_write_word(free_handle, 2 * static_cast<int32_t>(count), record) ||
        !card_write_word(free_handle, 0, count))
        return 0;
    free_count = count;
    return 1;
}

static void card_mark_used(int16_t record) {
    record_used[record >> 3] |= 1 << (record & 7);
}

static int16_t card_is_used(int16_t record) {
    return record_used[record >> 3] >> (record & 7) & 1;
}

// The records of the open index marked in record_used; the highest one, -1 for none.
static int32_t card_mark_index_records() {
    for (uint8_t& bits : record_used)
        bits = 0;
    int32_t highest = -1;
    card_begin_scan(1);
    const uint8_t* slot;
    for (int32_t k = 1; k <= card_count && (slot = card_next_slot()) != nullptr; k++) {
        int16_t record = card_get_word(slot + CARD_LINE_SIZE);
        if (record >= 0) {
            card_mark_used(record);
            if (record > highest)
                highest = record;
        }
    }
    return highest;
}

// The list the file holds, read whole into free_bytes; the number of its entries, 0 for a
// list that is not there or counts more words than it holds (it leaves nothing to reuse), -1
// when it cannot be read (shown).
static int16_t card_read_free_list(int16_t* there) {
    *there = free_open;
    if (!free_open) {
        card_set_extension(CARD_EXT_FRE);
        int16_t handle = sys_open(card_path, 2);
        if (sys_error) {
            if (handle == DOS_FILE_NOT_FOUND)
                return 0;
            form_error(handle);
            return -1;
        }
        free_handle = handle;
        free_open = *there = 1;
    }
    io_failed = 0;
    int32_t got = 0;
    if (card_seek(free_handle, 0)) {
        // In two halves: a DOS read moves at most 65535 bytes.
        constexpr uint16_t HALF = sizeof free_bytes / 2;
        got = card_read(free_handle, HALF, free_bytes);
        if (got == HALF)
            got += card_read(free_handle, HALF, free_bytes + HALF);
    }
    if (io_failed)
        return -1;
    int16_t count = got >= 2 ? card_get_word(free_bytes) : 0;
    return count < 0 || count > (got - 2) / 2 ? 0 : count;
}

// Brings the free list in line with the index, as a crash or an interrupted or abandoned insert
// or delete may have left it: it keeps the entries that no card uses, each once, in their
// order, and gives back the records below the highest one either holds that neither does. The file
// is written only where the list changes, and not made while the list is empty.
static void card_reconcile_free() {
    free_checked = 1;
    int32_t highest = card_mark_index_records();
    int16_t there = 0;
    int16_t old_count = card_read_free_list(&there);
    if (old_count < 0) {
        card_close_free(); // the next use reads its count afresh
        return;
    }
    int16_t kept = 0;
    // i counts in 32 bits: a list may hold 32767 records.
    for (int32_t i = 1; i <= old_count; i++) {
        int16_t record = card_get_word(free_bytes + 2 * i);
        if (record < 0 || card_is_used(record))
            continue;
        card_mark_used(record);
        free_new[kept++] = record;
        if (record > highest)
            highest = record;
    }
    for (int32_t r = 0; r < highest && kept < CARD_MAX_COUNT; r++)
        if (!card_is_used(static_cast<int16_t>(r)))
            free_new[kept++] = static_cast<int16_t>(r);
    int16_t same = kept == old_count;
    for (int16_t i = 0; same && i < kept; i++)
        same = card_get_word(free_bytes + 2 * (i + 1)) == free_new[i];
    if (same || (!there && kept == 0)) {
        free_count = old_count;
        return;
    }
    if (!card_open_free())
        return;
    card_put_word(free_bytes, kept);
    for (int16_t i = 0; i < kept; i++)
        card_put_word(free_bytes + 2 * (i + 1), free_new[i]);
    if (card_seek(free_handle, 0) &&
        card_write(free_handle, static_cast<uint16_t>(2 * (kept + 1)), free_bytes))
        free_count = kept;
}

// ---- the temporary index ----

int16_t card_create_temp() {
    card_set_extension(CARD_EXT_TMP);
    sys_delete(card_path);
    int16_t handle = sys_create(card_path);
    if (sys_error) {
        form_error(handle);
        return 0;
    }
    temp_handle = handle;
    temp_open = 1;
    temp_failed = 0;
    temp_fill = 0;
    return 1;
}

static void card_flush_temp() {
    if (temp_fill > 0 && !temp_failed &&
        !card_write(temp_handle, static_cast<uint16_t>(temp_fill * CARD_SLOT_SIZE), temp_block))
        temp_failed = 1;
    temp_fill = 0;
}

static uint8_t* card_next_temp_slot() {
    if (temp_fill == CARD_BLOCK_SLOTS)
        card_flush_temp();
    return temp_block + temp_fill++ * CARD_SLOT_SIZE;
}

void card_write_temp_header(int16_t count) {
    uint8_t* slot = card_next_temp_slot();
    for (int16_t i = 0; i < CARD_SLOT_SIZE; i++)
        slot[i] = 0;
    card_put_word(slot, count);
}

void card_write_temp(const INDEX_ENTRY* entry) {
    uint8_t* slot = card_next_temp_slot();
    for (int16_t i = 0; i < CARD_LINE_SIZE; i++)
        slot[i] = static_cast<uint8_t>(entry->title[i]);
    card_put_word(slot + CARD_LINE_SIZE, entry->record);
}

void card_write_temp_slot(const uint8_t* slot) {
    uint8_t* into = card_next_temp_slot();
    for (int16_t i = 0; i < CARD_SLOT_SIZE; i++)
        into[i] = slot[i];
}

static void card_close_index() {
    if (index_open)
        sys_close(index_handle);
    index_open = 0;
}

void card_discard_temp() {
    if (temp_open)
        sys_close(temp_handle);
    temp_open = 0;
    card_set_extension(CARD_EXT_TMP);
    sys_delete(card_path);
    card_close_index();
    if (card_open_index())
        card_reconcile_free();
}

// The TMP is closed, and so on disk complete, before the index goes: a crash between the
// deletion and the renaming leaves a complete TMP that the next opening takes as the index.
// A close that fails may not have brought the TMP's data to the disk: the old index stays.
int16_t card_replace_index() {
    card_flush_temp();
    if (!temp_failed) {
        sys_close(temp_handle);
        temp_open = 0;
        if (sys_error) {
            card_report();
            temp_failed = 1;
        }
    }
    if (temp_failed) {
        card_discard_temp();
        return 0;
    }
    card_close_index();
    card_set_extension(CARD_EXT_NDX);
    int16_t code = sys_delete(card_path);
    // The TMP cannot take the name of an index still there; the next opening would drop it.
    if (sys_error && code != DOS_FILE_NOT_FOUND) {
        form_error(code);
        card_discard_temp();
        return 0;
    }
    str_copy(index_name, card_path);
    card_set_extension(CARD_EXT_TMP);
    sys_rename(card_path, index_name);
    card_open_index();
    return 1;
}

// ---- index slots ----

void card_decode_slot(const uint8_t* slot, INDEX_ENTRY* entry) {
    for (int16_t i = 0; i < CARD_LINE_SIZE; i++)
        entry->title[i] = static_cast<char>(slot[i]);
    entry->title[CARD_LINE_SIZE - 1] = '\0';
    entry->record = card_get_word(slot + CARD_LINE_SIZE);
}

int16_t card_read_slot(int16_t slot, INDEX_ENTRY* entry) {
    uint8_t bytes[CARD_SLOT_SIZE];
    entry->title[0] = '\0';
    entry->record = 0;
    if (!index_open || !card_seek(index_handle, card_slot_offset(slot)) ||
        card_read(index_handle, CARD_SLOT_SIZE, bytes) != CARD_SLOT_SIZE)
        return 0;
    card_decode_slot(bytes, entry);
    return 1;
}

void card_begin_scan(int16_t first) {
    scan_have = scan_used = 0;
    if (index_open && !card_seek(index_handle, card_slot_offset(first)))
        scan_used = -1;
}

const uint8_t* card_next_slot() {
    if (!index_open || scan_used < 0)
        return nullptr;
    if (scan_used == scan_have) {
        uint16_t got = card_read(index_handle, sizeof scan_block, scan_block);
        scan_have = static_cast<int16_t>(got / CARD_SLOT_SIZE);
        scan_used = 0;
        if (scan_have == 0) {
            scan_used = -1;
            return nullptr;
        }
    }
    return scan_block + scan_used++ * CARD_SLOT_SIZE;
}

// ---- data records ----

// A card's seven lines change as one: the whole record goes to the data file in one DOS write,
// never line by line, so a process killed at any moment of an edit leaves the old lines or the
// new ones. The other way, new lines in a fresh record that the index replacement switches to,
// would rewrite the whole index at every edit and move the card to another record; the record
// number stays the card's for as long as it lives. A write that fails part way, as on a full
// disk, is undone by writing back the record as it was last read or written.
static uint8_t record_bytes[CARD_RECORD_SIZE]; // the record being read or written
static uint8_t record_kept[CARD_RECORD_SIZE];  // record kept_record as the file holds it
static int16_t kept_record, kept_length;       // kept_length: its bytes the file holds

static char* card_line(int16_t line) {
    return obj_text_ptr(CARDTREE, CARD_LINE1 + line);
}

static int32_t card_record_offset(int16_t record) {
    return static_cast<int32_t>(record) * CARD_RECORD_SIZE;
}

static void card_keep_record(int16_t record, uint16_t length) {
    for (uint16_t i = 0; i < length; i++)
        record_kept[i] = record_bytes[i];
    kept_record = record;
    kept_length = static_cast<int16_t>(length);
}

void card_read_lines(int16_t record) {
    for (int16_t line = 0; line < 7; line++)
        obj_clear_text(CARDTREE, CARD_LINE1 + line);
    kept_record = -1;
    if (!data_open || !card_seek(data_handle, card_record_offset(record)))
        return;
    uint16_t got = card_read(data_handle, CARD_RECORD_SIZE, record_bytes);
    if (sys_error)
        return;
    card_keep_record(record, got);
    for (int16_t line = 0; line < 7; line++) {
        int32_t first = static_cast<int32_t>(line) * CARD_LINE_SIZE;
        if (got <= first)
            return;
        int16_t have =
            static_cast<int16_t>(got - first < CARD_LINE_SIZE ? got - first : CARD_LINE_SIZE);
        char* text = card_line(line);
        for (int16_t i = 0; i < have; i++)
            text[i] = static_cast<char>(record_bytes[first + i]);
        text[have < CARD_LINE_SIZE ? have : CARD_LINE_SIZE - 1] = '\0';
    }
}

// The record as it was before a failed write: its bytes, and where the file ended within it.
// Only shown failures went before, so this one is not shown again.
static void card_restore_record(int16_t record) {
    if (kept_record != record || !card_seek(data_handle, card_record_offset(record)))
        return;
    if (kept_length > 0)
        sys_write(data_handle, static_cast<uint16_t>(kept_length), record_kept);
    if (!sys_error && kept_length < CARD_RECORD_SIZE)
        sys_write(data_handle, 0, record_kept); // DOS ends the file where nothing is written
}

int16_t card_write_lines(int16_t record) {
    if (!data_open || !card_seek(data_handle, card_record_offset(record)))
        return 0;
    for (int16_t line = 0; line < 7; line++) {
        const char* text = card_line(line);
        for (int16_t i = 0; i < CARD_LINE_SIZE; i++)
            record_bytes[line * CARD_LINE_SIZE + i] = static_cast<uint8_t>(text[i]);
    }
    if (!card_write(data_handle, CARD_RECORD_SIZE, record_bytes)) {
        card_restore_record(record);
        return 0;
    }
    card_keep_record(record, CARD_RECORD_SIZE);
    return 1;
}

// The data file's writes brought to the disk, its handle kept.
static int16_t card_flush_data() {
    sys_commit(data_handle);
    if (sys_error) {
        card_report();
        return 0;
    }
    return 1;
}

int16_t card_clear_record(int16_t record) {
    for (int16_t line = 0; line < 7; line++)
        obj_clear_text(CARDTREE, CARD_LINE1 + line);
    return card_write_lines(record) && card_flush_data();
}

// ---- power-on ----

void card_use_drive(int16_t drive) {
    card_default_path[0] = char('A' + drive);
    str_copy(card_path, card_default_path);
}

void card_reset_storage() {
    str_copy(card_default_path, "A:\\PLANOX\\CARDFILE\\STANDARD.DTA");
    str_zero(card_path, sizeof card_path);
    card_count = 0;
    card_record = 0;
    card_read_only = 0;
    data_handle = data_open = 0;
    index_handle = index_open = 0;
    temp_handle = temp_open = temp_failed = temp_fill = 0;
    free_handle = free_count = free_open = 0;
    free_checked = 0;
    str_zero(index_name, sizeof index_name);
    str_zero(scan_block, sizeof scan_block);
    scan_have = scan_used = 0;
    str_zero(temp_block, sizeof temp_block);
    str_zero(record_used, sizeof record_used);
    io_failed = 0;
    str_zero(free_bytes, sizeof free_bytes);
    str_zero(free_new, sizeof free_new);
    str_zero(record_bytes, sizeof record_bytes);
    str_zero(record_kept, sizeof record_kept);
    kept_record = -1;
    kept_length = 0;
}
