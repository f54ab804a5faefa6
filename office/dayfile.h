// Day files and the alarm record: names made from dates, the scrambled page format, moving the
// day page between OFFICETREE's buffers and the disk.
#pragma once

#include <cstdint>

struct ALARMREC {
    uint16_t alarm_time; // hour << 8 | minute
    uint16_t saved_date; // month << 8 | day
    uint16_t went_off;
    uint16_t alarm_on;
};

extern char office_path[27]; // "A:\PLANOX\TIMFILE\00150186"
extern uint8_t page_went_off[14];
extern ALARMREC ofc_alarm;
// The records above and the module's own as the program is loaded, the path on drive A:.
void ofc_reset_dayfile();
// The day files on drive (0 is A:): the built-in path names drive A: until start-up puts in the
// drive that is current then.
void ofc_use_drive(int16_t drive);

// The eight characters of the day file's name in office_path ("00150186"), not terminated.
const char* ofc_day_name();
// 1 when the alarm of slot 0..13 of the page went off, else 0; ofc_set_went_off marks it so
// (went_off 1) or not (0).
int16_t ofc_went_off(int16_t slot);
void ofc_set_went_off(int16_t slot, int16_t went_off);

// Writes the file name of the date into office_path: "00", day, month 1..12, year mod 100.
// (0, 0, 0) names the alarm record, 00000100.
void ofc_day_path(int16_t year, int16_t month, int16_t day); // month 0..11
// Deletes the day file that office_path names and the temporary copy an interrupted store may
// have left beside it; a missing file is no error.
void ofc_remove_day_file();
// Direction 1 reads the date's day file into the page (an empty page when there is none; a
// read the disk refuses is reported with GEM's error alert and leaves the page empty and unread);
// any other direction replaces the day file with the page in one step a crash cannot half-do.
// Afterwards office_path names the day file.
void ofc_page_transfer(int16_t year, int16_t month, int16_t day, int16_t direction); // 1 read
// Stores the page for the date: replaces its day file, or deletes it when the page is empty;
// does nothing when the page is unread (its reading failed or was cancelled).
void ofc_page_store(int16_t year, int16_t month, int16_t day); // month 0..11
// Empties the page: no texts, no alarm gone off, the appointment times 8:00 to 18:00; a page
// that may be stored.
void ofc_clear_page();
// 1 when no appointment text, alarm time or work-list line holds anything, else 0.
int16_t ofc_page_empty();
// Remembers the page as it stands, for ofc_page_changed.
void ofc_page_snapshot();
// 1 when a text of the page differs from the last snapshot, else 0.
int16_t ofc_page_changed();
// Marks every alarm slot whose time differs from the last snapshot as not gone off, so that
// the day file carries a changed time armed again.
void ofc_page_rearm_changed();
// Writes the alarm record with today's date as saved_date, replacing the file as a day file is;
// a failure keeps the old record and is reported with GEM's error alert.
void ofc_save_alarm();
// Reads the alarm record (a whole one left by an interrupted save included); 1 when a whole
// record was read, else 0 and the record stays.
int16_t ofc_load_alarm();
// Scrambles or unscrambles block in place (the same operation); the last byte stays plain.
void ofc_scramble(uint8_t* block, uint16_t n);
