// The card file set: four files of one base name (DTA data, NDX index, FRE free list, TMP new
// index), the working path they are named from, opening, creating and closing them, data
// records and the free list, and the index replaced through the temporary file.
#pragma once

#include <cstdint>

constexpr int16_t CARD_EXT_DTA = 0, CARD_EXT_NDX = 1, CARD_EXT_TMP = 2, CARD_EXT_FRE = 3;
constexpr int16_t CARD_PATH_SIZE = 100;
constexpr int16_t CARD_RECORD_SIZE = 217; // seven lines of 31 bytes
constexpr int16_t CARD_SLOT_SIZE = 33;    // index slot: title of 31 bytes, record number

extern char card_default_path[CARD_PATH_SIZE]; // "A:\PLANOX\CARDFILE\STANDARD.DTA"
extern char card_path[CARD_PATH_SIZE];
extern int16_t card_count;  // cards in the open index
extern int16_t card_record; // data record of the card in front

void card_set_extension(int16_t kind);
void card_set_window_title();
int16_t card_open_set(int16_t ask);
int16_t card_open_data();
int16_t card_open_index();
void card_close_set();
void card_open_free();
int16_t card_pop_free();
void card_push_free(int16_t record);
void card_create_temp();
void card_replace_index();
void card_read_lines(int16_t record);
void card_write_lines(int16_t record);
void card_cmd_open_file();
void card_cmd_delete_file();
void card_cmd_standard();
