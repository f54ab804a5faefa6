// The card file set: four files of one base name (DTA data, NDX index, FRE free list, TMP new
// index), the working path they are named from, opening, creating and closing their files, data
// records and the free list, and the index replaced through the temporary file.
// Invariant while no operation is interrupted: the record numbers of the index entries and of
// the free list are together 0 .. card_count + free count - 1, each once. A TMP found at opening
// marks an interrupted insert or delete: it is taken as the index when it is complete and the
// index is gone, and the free list is then brought back to the invariant. A set is there when
// its data file is: it is made last and deleted first, and an index, free list or TMP left
// without one is no set (a new set of the name is made without them).
#pragma once

#include <cstdint>

constexpr int16_t CARD_EXT_DTA = 0, CARD_EXT_NDX = 1, CARD_EXT_TMP = 2, CARD_EXT_FRE = 3;
constexpr int16_t CARD_PATH_SIZE = 100;
constexpr int16_t CARD_RECORD_SIZE = 217; // seven lines of 31 bytes
constexpr int16_t CARD_SLOT_SIZE = 33;    // index slot: title of 31 bytes, record number
constexpr int16_t CARD_LINE_SIZE = 31;    // a title or a line: 30 characters and the NUL
constexpr int16_t CARD_MAX_COUNT = 32767; // cards an index can hold

// One index slot in memory. title always holds a NUL within its 31 bytes.
struct INDEX_ENTRY {
    char title[CARD_LINE_SIZE];
    int16_t record;
};

extern char card_default_path[CARD_PATH_SIZE]; // "A:\PLANOX\CARDFILE\STANDARD.DTA"
extern char card_path[CARD_PATH_SIZE];
// The built-in set on drive (0 is A:), and the set the window opens: the built-in path names
// drive A: until start-up puts in the drive that is current then.
void card_use_drive(int16_t drive);
extern int16_t card_count;  // cards in the open index; 0 while the set is closed
extern int16_t card_record; // data record of the card in front
// The records above and the module's own as the program is loaded: no set open, the built-in
// path on drive A:.
void card_reset_storage();

// Rewrites the extension of card_path (CARD_EXT_*), appending one when the name has none;
// card_put_extension does the same to path.
void card_set_extension(int16_t kind);
void card_put_extension(char* path, int16_t kind);
int16_t card_open_data(); // 1 when open (created when missing); 0 after form_error
// As card_open_data; reads card_count, bounded by the slots present. 0 (shown) as well when
// the index cannot be read, or a TMP left by an interruption cannot be judged or taken.
int16_t card_open_index();
int16_t card_set_open(); // 1 while both files are open
// 1 while the open set could only be opened for reading (DOS refuses to write its data file or
// its index): it is shown and searched, and every change is refused. card_refuse_change shows
// the refusal and gives 1 when the set is such a set, else 0.
extern int16_t card_read_only;
int16_t card_refuse_change();
void card_close_files(); // closes both files and the free list, card_count 0

// The free list: opened at its first use, closed with the set. card_pop_free gives the record a
// new card takes (the top of the list, else card_count), -1 when the list cannot be used;
// card_push_free gives a record back (a negative number names none and is dropped), 0 when
// the list cannot be used. A write the list did not take counts as a list that cannot be used.
int16_t card_open_free();
int16_t card_pop_free();
int16_t card_push_free(int16_t record);

// The new index: card_create_temp makes an empty TMP (0 after form_error); the header and the
// entries are written in slot order; card_replace_index puts the TMP in the index's place and
// reopens it (0 when the TMP could not be written or closed: the old index stays);
// card_discard_temp drops the TMP and keeps the old index. Both bring the free list back to the
// invariant on failure.
int16_t card_create_temp();
void card_write_temp_header(int16_t count);
void card_write_temp(const INDEX_ENTRY* entry);
int16_t card_replace_index();
void card_discard_temp();

// Index slots: card_read_slot reads slot 1..card_count at random (0 after a failure, the entry
// then empty). card_begin_scan and card_next_slot read slots in order from first, in blocks:
// each call gives the next slot's 33 bytes (title, record number low byte first), valid until
// the next call, or nullptr at the end of the file or after a failure. card_decode_slot makes
// an entry of them; card_write_temp_slot puts them unchanged into the new index.
int16_t card_read_slot(int16_t slot, INDEX_ENTRY* entry);
void card_begin_scan(int16_t first);
const uint8_t* card_next_slot();
void card_decode_slot(const uint8_t* slot, INDEX_ENTRY* entry);
void card_write_temp_slot(const uint8_t* slot);

// The seven line buffers of CARDTREE objects 9..15 from or to data record r. A record beyond
// the end of the file reads as empty lines; each line read keeps at most 30 characters.
// card_write_lines writes the seven as one record in one piece: 1 when it was written; after a
// failure the file holds the record as it was. card_clear_record empties the buffers and
// writes them to r through to the disk: 1 when all of it succeeded.
void card_read_lines(int16_t record);
int16_t card_write_lines(int16_t record);
int16_t card_clear_record(int16_t record);
