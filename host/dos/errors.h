// DOS error codes at the boundary of the DOS services: the flag word the accessory tests, the
// code of the last failure (what function 59h reports), and the one translation from errno.
#pragma once

#include <cstdint>

namespace host::dos {

// The codes beyond those support/dos/dos.h names that our services give.
constexpr int16_t DOS_INVALID_FUNCTION = 1; // a seek method or date field DOS does not know
constexpr int16_t DOS_NO_MEMORY = 8;
constexpr int16_t DOS_INVALID_ACCESS = 12;  // an open mode other than 0, 1, 2
constexpr int16_t DOS_INVALID_DATA = 13;    // a date or time DOS refuses
constexpr int16_t DOS_NOT_SAME_DEVICE = 17; // a rename from one drive to another
constexpr int16_t DOS_DRIVE_NOT_READY = 21; // every call after a simulated power cut
constexpr int16_t DOS_SEEK_ERROR = 25;      // a seek before the start of the file
constexpr int16_t DOS_GENERAL_FAILURE = 31;

// The DOS code for a host errno value; errors with no closer meaning give 31.
int16_t dos_error_from_errno(int err);

// Sets sys_error to 1 and records the code for sys_ext_error; returns the code.
int16_t dos_fail(int16_t code);
// Sets sys_error to 0; the last failure's code stays for sys_ext_error, as in DOS.
void dos_succeed();
int16_t dos_last_error(); // 0 before any failure
void errors_reset();

} // namespace host::dos
