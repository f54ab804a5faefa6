// Day files and the alarm record: names made from dates, the scrambled page format, moving the
// day page between OFFICETREE's buffers and the disk.
#pragma once

#include <cstdint>

struct ALARMREC {
    uint16_t alarm_time; // hour << 8 | minute
    uint16_t saved_date; // month << 8 | day
    uint16_t given;
    uint16_t alarm_on;
};

extern char office_path[27]; // "A:\PLANOX\TIMFILE\00150186"
extern uint8_t page_given[14];
extern ALARMREC ofc_alarm;

void ofc_day_path(int16_t year, int16_t month, int16_t day); // month 0..11
void ofc_page_transfer(int16_t year, int16_t month, int16_t day, int16_t direction); // 1 read
void ofc_clear_page();
int16_t ofc_page_empty();
void ofc_save_alarm();
void ofc_scramble(uint8_t* block, uint16_t n);
