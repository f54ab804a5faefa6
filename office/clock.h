// The clock, the change of day, appointment alarms, work-list reminders and the daily alarm
// call.
#pragma once

#include "support/tones/tones.h"

#include <cstdint>

struct CLOCK_STATE {
    int16_t alarm_setting;
    int16_t last_clock;
    uint16_t slot_time[14];
    uint8_t slot_went_off[14];
};

extern CLOCK_STATE ofc_clock;
void ofc_reset_clock(); // no alarm set, no slot armed, as the program is loaded

constexpr uint16_t OFC_NO_TIME = 0xFFFF; // a slot without a time; compares later than any time

// Milliseconds until one second after the next full minute: 2000..61000.
int32_t ofc_timer_interval();
// After every event: the clock, the change of day, then every due alarm slot in order and the
// alarm call, each with its tones and alert.
void ofc_tick();
// Reads the system date into ofc_cal, shows it, lays out today's month, loads today's page,
// its slots with the alarms that went off and the alarm record. Draws nothing but the alarm switch.
void ofc_go_today();
// ofc_go_today and the office window drawn again: at a change of day, and when another
// program has changed the day files (a new appointment then comes at its time).
void ofc_reload_today();
// Takes the 14 slot times from the page; a slot whose time changed is armed again.
void ofc_rebuild_slots();
// The time slot 0..13 fires at as ofc_rebuild_slots took it, OFC_NO_TIME for none.
uint16_t ofc_slot_time(int16_t slot);
// The alarm call counts from now: it comes at its time when that is still ahead today, else
// at that time tomorrow. Writes nothing.
void ofc_arm_alarm_call();
// Set the alarm call's hour or minute, arm it from now and write the record.
void ofc_set_alarm_hour(int16_t hour);
void ofc_set_alarm_minute(int16_t minute);
// The clock goes back from the alarm call's time to the time (the clock switch, or the office
// window closing): the time that was set counts from now; the record is written.
void ofc_leave_alarm_setting();
// Shows the office alert: row 1..11 an appointment alarm, 99 the alarm call; now is hour << 8 |
// minute.
void ofc_announce(int16_t row, uint16_t now);
