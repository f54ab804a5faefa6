// Counting the DOS calls and making them fail, for tests. Every sys_* service but sys_beep is
// one call. A fault is armed for the Nth call from now (1: the next one):
// - an error: that call fails with the DOS code and does nothing, except that a failing
//   sys_close still frees its handle and a sys_write with DOS_DISK_FULL first writes the
//   bytes it is told to keep; services DOS never fails (19h, 2Ah, 2Ch, 59h) are not changed;
// - a power cut: the hook runs before the call does anything (a test may longjmp or throw out
//   of it, or end a child process, but not call the DOS services from it); if it returns, this call
//   and every later one fail with DOS_DRIVE_NOT_READY until faults_reset. Data reaches the host
//   file at once and sys_close syncs it; what a real power cut would lose is the data written
//   through handles still open, which dos_unflushed_files names.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host::dos {

void faults_reset(); // no fault armed, the count at 0

void fault_fail_at(uint32_t nth, int16_t dos_error, uint16_t bytes_kept = 0);
void fault_power_cut_at(uint32_t nth, std::function<void()> hook = {});

// Until faults_reset every call that would change a file (an open for writing, a create, a
// write, a delete, a rename) fails with DOS_ACCESS_DENIED, as on a read-only folder or disk.
void fault_deny_writes();

uint32_t dos_call_count(); // calls since the last reset
// Calls that would change a file, since the program began (faults_reset keeps it), so that a
// front end knows when the drive has changed.
uint32_t dos_change_count();
int dos_open_handles();
std::vector<std::string> dos_unflushed_files(); // DOS paths, for the files still open

// For the services: counts this call (changes: it would change a file); the DOS code it must
// fail with (0: none) and, for a write, how many bytes it may write first.
struct Injected {
    int16_t error = 0;
    uint16_t bytes_kept = 0;
};
Injected fault_begin_call(bool changes = false);

} // namespace host::dos
