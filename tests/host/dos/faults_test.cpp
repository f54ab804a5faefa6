#include "host/dos/faults.h"

#include "dos_fixture.h"
#include "host/dos/errors.h"
#include "support/dos/dos.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace host::dos;

namespace {

using DosFaults = DosTest;

TEST_F(DosFaults, CountsEveryCallButTheBeep) {
    // Earlier calls may have been counted already, so only the difference is compared.
    uint32_t start = dos_call_count();
    int16_t y, m, d;
    sys_get_date(&y, &m, &d);
    sys_open("C:\\MISSING", 0);
    sys_ext_error();
    sys_beep();
    // The date, the failed open and the question for the error code count; the beep does not.
    EXPECT_EQ(dos_call_count() - start, 3u);
}

TEST_F(DosFaults, TheNthCallFailsAndDoesNothing) {
    // The create is call 1 and succeeds; the write is call 2 and fails.
    fault_fail_at(2, DOS_ACCESS_DENIED);
    int16_t h = sys_create("C:\\A.DTA");
    EXPECT_EQ(sys_error, 0);
    EXPECT_EQ(sys_write(h, 3, "abc"), DOS_ACCESS_DENIED);
    EXPECT_EQ(sys_error, 1);
    EXPECT_EQ(sys_ext_error(), DOS_ACCESS_DENIED);
    EXPECT_EQ(sys_write(h, 3, "abc"), 3); // the fault was spent
    EXPECT_EQ(sys_error, 0);
    // Counting starts anew here, so 1 means the very next call.
    fault_fail_at(1, DOS_FILE_NOT_FOUND);
    EXPECT_EQ(sys_delete("C:\\A.DTA"), DOS_FILE_NOT_FOUND);
    EXPECT_TRUE(fs::exists(drive_dir() / "A.DTA"));
    sys_close(h);
}

TEST_F(DosFaults, AFailingCloseStillFreesTheHandle) {
    int16_t h = sys_create("C:\\A.DTA");
    fault_fail_at(1, DOS_GENERAL_FAILURE);
    EXPECT_EQ(sys_close(h), 0);
    EXPECT_EQ(sys_error, 1);
    // A caller cannot close the same handle again, so keeping it after the failure would leak it.
    EXPECT_EQ(dos_open_handles(), 0);
}

TEST_F(DosFaults, DiskFullWritesWhatFitsAndSaysSo) {
    int16_t h = sys_create("C:\\A.DTA");
    // The last argument is how many bytes still fit. Unlike other failures, a full disk returns
    // the count written, with sys_error set.
    fault_fail_at(1, DOS_DISK_FULL, 4);
    EXPECT_EQ(sys_write(h, 10, "0123456789"), 4);
    EXPECT_EQ(sys_error, 1);
    EXPECT_EQ(sys_ext_error(), DOS_DISK_FULL);
    fault_fail_at(1, DOS_DISK_FULL);
    EXPECT_EQ(sys_write(h, 10, "0123456789"), 0);
    EXPECT_EQ(sys_error, 1);
    sys_close(h);
    EXPECT_EQ(read_host(drive_dir() / "A.DTA"), "0123");
}

// A file-size limit makes the host refuse the rest of a write, as a full disk does; the
// limit is set in a child process so the test program keeps writing freely.
void write_past_a_size_limit(int16_t handle) {
    // Without this the signal for passing the size limit would end the process before the write
    // could return.
    std::signal(SIGXFSZ, SIG_IGN);
    // Six bytes may be written in all: the first write of 10 gets 6 through and the second gets
    // none.
    rlimit limit{6, 6};
    setrlimit(RLIMIT_FSIZE, &limit);
    uint16_t first = sys_write(handle, 10, "0123456789");
    bool first_ok = first == 6 && sys_error == 1 && sys_ext_error() == DOS_DISK_FULL;
    uint16_t second = sys_write(handle, 3, "abc");
    bool second_ok = second == 0 && sys_error == 1 && sys_ext_error() == DOS_DISK_FULL;
    // The child can report only through its exit status, so both results are folded into it.
    std::exit(first_ok && second_ok ? 0 : 1);
}

TEST_F(DosFaults, AHostWriteRefusedInPartIsDiskFull) {
    int16_t h = sys_create("C:\\A.DTA");
    EXPECT_EXIT(write_past_a_size_limit(h), ::testing::ExitedWithCode(0), "");
    sys_close(h);
}

// Thrown by the hook to leave the DOS call at the moment the power goes.
struct PowerCut {};

TEST_F(DosFaults, APowerCutStopsTheDiskAndNamesWhatMayBeLost) {
    int16_t kept = sys_create("C:\\KEPT.DTA");
    sys_write(kept, 4, "kept");
    sys_close(kept);
    int16_t open = sys_create("C:\\OPEN.DTA");
    sys_write(open, 4, "lost");
    int16_t clean = sys_open("C:\\KEPT.DTA", 0);
    int hook_calls = 0;
    // The seek below is call 1 and the write is call 2, where the hook runs and throws.
    fault_power_cut_at(2, [&] {
        ++hook_calls;
        throw PowerCut{};
    });
    EXPECT_EQ(sys_seek(open, 0, 0), 0);
    EXPECT_THROW(sys_write(open, 3, "new"), PowerCut);
    EXPECT_EQ(hook_calls, 1);
    // KEPT.DTA was closed after its write, and its second handle has written nothing, so neither
    // is at risk.
    EXPECT_EQ(dos_unflushed_files(), std::vector<std::string>{"C:\\OPEN.DTA"});
    EXPECT_EQ(read_host(drive_dir() / "OPEN.DTA"), "lost"); // the stopped call wrote nothing
    EXPECT_EQ(sys_create("C:\\LATER.DTA"), DOS_DRIVE_NOT_READY);
    EXPECT_EQ(sys_close(clean), 0);
    // Later calls fail by themselves without running the hook again.
    EXPECT_EQ(hook_calls, 1);
    EXPECT_FALSE(fs::exists(drive_dir() / "LATER.DTA"));
}

// A commit brings what was written to the disk: a power cut after it loses none of it.
TEST_F(DosFaults, ACommittedFileHasNothingToLose) {
    int16_t h = sys_create("C:\\A.DTA");
    sys_write(h, 4, "kept");
    EXPECT_EQ(dos_unflushed_files(), std::vector<std::string>{"C:\\A.DTA"});
    EXPECT_EQ(sys_commit(h), 1);
    EXPECT_EQ(sys_error, 0);
    EXPECT_TRUE(dos_unflushed_files().empty());
    EXPECT_EQ(sys_write(h, 4, "more"), 4); // the handle stays open
    sys_close(h);
    EXPECT_EQ(sys_commit(h), 0);
    EXPECT_EQ(sys_ext_error(), DOS_INVALID_HANDLE);
}

// As a read-only folder: what would change a file is denied, reading goes on.
TEST_F(DosFaults, DeniedWritesRefuseEveryChangeAndLetReadsBe) {
    sys_close(sys_create("C:\\A.DTA"));
    fault_deny_writes();
    EXPECT_EQ(sys_create("C:\\B.DTA"), DOS_ACCESS_DENIED);
    EXPECT_EQ(sys_open("C:\\A.DTA", 2), DOS_ACCESS_DENIED);
    EXPECT_EQ(sys_delete("C:\\A.DTA"), DOS_ACCESS_DENIED);
    EXPECT_EQ(sys_rename("C:\\A.DTA", "C:\\C.DTA"), DOS_ACCESS_DENIED);
    // Mode 0 changes nothing, so it still passes; the same file was refused above for mode 2.
    int16_t h = sys_open("C:\\A.DTA", 0);
    EXPECT_EQ(sys_error, 0);
    sys_close(h);
    EXPECT_TRUE(fs::exists(drive_dir() / "A.DTA"));
    // Denied writes do not wear off after one call, so they are lifted here.
    faults_reset();
    sys_close(sys_create("C:\\B.DTA"));
    EXPECT_EQ(sys_error, 0);
}

TEST_F(DosFaults, APowerCutWithoutHookFailsThatCallAndAllLater) {
    // Without a hook nothing is thrown and the call returns an error code like any other failure.
    fault_power_cut_at(1);
    EXPECT_EQ(sys_create("C:\\A.DTA"), DOS_DRIVE_NOT_READY);
    EXPECT_EQ(sys_create("C:\\A.DTA"), DOS_DRIVE_NOT_READY);
    faults_reset();
    // The reset also puts the call count back to zero, besides giving the disk back.
    EXPECT_EQ(dos_call_count(), 0u);
    sys_close(sys_create("C:\\A.DTA"));
    EXPECT_EQ(sys_error, 0);
}

} // namespace
