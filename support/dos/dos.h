// The MS-DOS services the accessory uses, one for each DOS function it calls.
// Names are NUL-terminated full DOS paths ("C:\PLANOX\CARDFILE\STANDARD.DTA"); handles and
// counts are 16-bit. Every service but sys_beep sets sys_error: 1 when it failed, else 0;
// a failing service returns the DOS error code (2 file not found, 3 path not found,
// 4 too many open files, 5 access denied, 6 invalid handle, 15 invalid drive).
#pragma once

#include <cstdint>

extern int16_t sys_error;

constexpr int16_t DOS_FILE_NOT_FOUND = 2;
constexpr int16_t DOS_PATH_NOT_FOUND = 3;
constexpr int16_t DOS_TOO_MANY_FILES = 4;
constexpr int16_t DOS_ACCESS_DENIED = 5;
constexpr int16_t DOS_INVALID_HANDLE = 6;
constexpr int16_t DOS_INVALID_DRIVE = 15;
constexpr int16_t DOS_DISK_FULL = 39; // extended error: a write the disk could not hold

int16_t sys_open(const char* name, int16_t mode); // 3Dh; mode 0 read, 1 write, 2 read/write
int16_t sys_create(const char* name);             // 3Ch; attribute 0, an existing file is emptied
int16_t sys_close(int16_t handle);                // 3Eh; 1 on success, 0 on failure
int16_t sys_commit(int16_t handle); // 68h; the file's data on the disk, the handle kept; 1 / 0
// 3Fh / 40h: the bytes read or written. A write the disk cannot hold writes what fits,
// sets sys_error and returns the bytes written; sys_ext_error() then gives DOS_DISK_FULL.
uint16_t sys_read(int16_t handle, uint16_t count, void* buffer);
uint16_t sys_write(int16_t handle, uint16_t count, const void* buffer);
int32_t sys_seek(int16_t handle, int16_t method, int32_t offset); // 42h; new position
int16_t sys_delete(const char* name);                             // 41h
int16_t sys_rename(const char* old_name, const char* new_name);   // 56h
int16_t sys_get_drive();                                          // 19h; 0 = A
// 47h: drive 0 = current, 1 = A; buffer of 64 bytes receives the directory without drive
// letter and leading backslash ("" at the root).
int16_t sys_get_dir(int16_t drive, char* buffer);
// 59h: the DOS error code of the last failed service (DOS_DISK_FULL after a short write).
int16_t sys_ext_error();

// 2Ah / 2Ch: the system date and time.
void sys_get_date(int16_t* year, int16_t* month, int16_t* day); // 1980..2099, 1..12, 1..31
void sys_get_time(int16_t* hour, int16_t* minute, int16_t* second, int16_t* hundredths);

// 2Bh / 2Dh: change one field and pass the others back as the system holds them.
// 1 when DOS accepts the new date or time, 0 when it refuses it (nothing changes then).
constexpr int16_t SYS_YEAR = 0, SYS_MONTH = 1, SYS_DAY = 2;
constexpr int16_t SYS_HOUR = 0, SYS_MINUTE = 1;
int16_t sys_set_date(int16_t field, int16_t value);
int16_t sys_set_time(int16_t field, int16_t value);

void sys_beep(); // 02h: the bell character to standard output
