// On emscripten's memory file system each close of a written file gives it a modification time
// later than any before, even within one millisecond: the browser's store saves a file only
// when its time differs from the saved copy's.
#include "support/dos/dos.h"

#include "dos_fixture.h"

#include <emscripten.h>

namespace {

// In ms, as the store sees it: stat in C has whole seconds only.
double mtime_ms(const fs::path& path) {
    return EM_ASM_DOUBLE({ return FS.stat(UTF8ToString($0)).mtime.getTime(); }, path.c_str());
}

class FileTimes : public DosTest {};

TEST_F(FileTimes, EachRewriteOfAFileEndsWithALaterTime) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        int16_t h = sys_create("C:\\CARDS.DTA");
        ASSERT_GE(h, 5);
        ASSERT_EQ(sys_write(h, 3, "abc"), 3);
        ASSERT_EQ(sys_close(h), 1);
        times.push_back(mtime_ms(drive_dir() / "CARDS.DTA"));
    }
    int16_t h = sys_open("C:\\CARDS.DTA", 2);
    ASSERT_EQ(sys_write(h, 1, "x"), 1);
    ASSERT_EQ(sys_commit(h), 1);
    times.push_back(mtime_ms(drive_dir() / "CARDS.DTA"));
    ASSERT_EQ(sys_close(h), 1);
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_GT(times[i], times[i - 1]) << i;
}

TEST_F(FileTimes, AFileOnlyReadKeepsItsTime) {
    write_host(drive_dir() / "DAYS.DTA", "day");
    double before = mtime_ms(drive_dir() / "DAYS.DTA");
    int16_t h = sys_open("C:\\DAYS.DTA", 0);
    char buffer[3];
    ASSERT_EQ(sys_read(h, 3, buffer), 3);
    ASSERT_EQ(sys_close(h), 1);
    EXPECT_EQ(mtime_ms(drive_dir() / "DAYS.DTA"), before);
}

} // namespace
