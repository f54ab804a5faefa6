#include "support/dos/dos.h"

#include "dos_fixture.h"
#include "host/dos/config.h"
#include "host/dos/errors.h"
#include "host/dos/faults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

using DosFiles = DosTest;

// Returns the handle still open, with the position at the end of the text; the caller must close
// it.
int16_t create_with(const char* name, const char* text) {
    int16_t h = sys_create(name);
    EXPECT_EQ(sys_error, 0) << name;
    EXPECT_EQ(sys_write(h, static_cast<uint16_t>(std::strlen(text)), text), std::strlen(text));
    return h;
}

// Reads from the current position, at most count bytes. The string is built from the returned
// length, since the data has no terminating zero.
std::string read_all(int16_t handle, uint16_t count = 100) {
    std::vector<char> buffer(count);
    uint16_t n = sys_read(handle, count, buffer.data());
    EXPECT_EQ(sys_error, 0);
    return std::string(buffer.data(), n);
}

TEST_F(DosFiles, CreateWriteSeekReadClose) {
    int16_t h = create_with("C:\\PLANOX\\CARDFILE\\standard.dta", "hello, cards");
    EXPECT_GE(h, 5);
    // The text is 12 bytes long and "cards" starts at byte 7.
    EXPECT_EQ(sys_seek(h, 0, 7), 7);
    EXPECT_EQ(sys_error, 0);
    EXPECT_EQ(read_all(h), "cards");
    EXPECT_EQ(read_all(h), ""); // at the end
    // Method 1 counts from the current position, 12 - 5 = 7; method 2 below counts from the end,
    // 12 - 1 = 11.
    EXPECT_EQ(sys_seek(h, 1, -5), 7);
    EXPECT_EQ(sys_seek(h, 2, -1), 11);
    EXPECT_EQ(read_all(h), "s");
    EXPECT_EQ(sys_close(h), 1);
    EXPECT_EQ(sys_error, 0);
    // The name was given in lower case, but a new host file is made in upper case.
    EXPECT_EQ(read_host(drive_dir() / "PLANOX" / "CARDFILE" / "STANDARD.DTA"), "hello, cards");

    h = sys_open("C:\\PLANOX\\CARDFILE\\STANDARD.DTA", 2);
    EXPECT_EQ(sys_error, 0);
    // Opening leaves the position at 0 and keeps the contents, so the five bytes replace "hello"
    // and the rest stays.
    EXPECT_EQ(sys_write(h, 5, "HELLO"), 5);
    EXPECT_EQ(sys_seek(h, 0, 0), 0);
    EXPECT_EQ(read_all(h), "HELLO, cards");
    EXPECT_EQ(sys_close(h), 1);
}

TEST_F(DosFiles, HostFilesAreFoundInEitherCase) {
    write_host(drive_dir() / "notes" / "day" / "lower.txt", "lower");
    int16_t h = sys_open("C:\\NOTES\\DAY\\LOWER.TXT", 0);
    ASSERT_EQ(sys_error, 0);
    EXPECT_EQ(read_all(h), "lower");
    sys_close(h);
    // Creating must find the existing lower-case file too. Otherwise a second LOWER.TXT would
    // appear beside it and the old contents would remain.
    h = sys_create("c:\\notes\\Day\\lower.txt"); // the same file, emptied
    ASSERT_EQ(sys_error, 0);
    sys_close(h);
    EXPECT_EQ(read_host(drive_dir() / "notes" / "day" / "lower.txt"), "");
    EXPECT_FALSE(fs::exists(drive_dir() / "notes" / "day" / "LOWER.TXT"));
}

TEST_F(DosFiles, CreateEmptiesAnExistingFile) {
    sys_close(create_with("C:\\X.DTA", "old contents"));
    int16_t h = sys_create("C:\\X.DTA");
    EXPECT_EQ(read_all(h), "");
    sys_close(h);
    EXPECT_EQ(fs::file_size(drive_dir() / "X.DTA"), 0u);
}

TEST_F(DosFiles, WritingNothingTruncatesTheFileAtThePosition) {
    int16_t h = create_with("C:\\X.DTA", "0123456789");
    sys_seek(h, 0, 4);
    EXPECT_EQ(sys_write(h, 0, ""), 0);
    EXPECT_EQ(sys_error, 0);
    sys_close(h);
    EXPECT_EQ(read_host(drive_dir() / "X.DTA"), "0123");
}

TEST_F(DosFiles, OpenModesAllowOnlyTheirAccess) {
    sys_close(create_with("C:\\X.DTA", "data"));
    char buffer[4];
    // Mode 0 only reads and mode 1 only writes; both handles are open on the same file at once.
    int16_t reader = sys_open("C:\\X.DTA", 0);
    // The return value is the error code here, not a count of bytes; sys_error being 1 is what
    // says so.
    EXPECT_EQ(sys_write(reader, 1, "z"), DOS_ACCESS_DENIED);
    EXPECT_EQ(sys_error, 1);
    EXPECT_EQ(sys_ext_error(), DOS_ACCESS_DENIED);
    int16_t writer = sys_open("C:\\X.DTA", 1);
    EXPECT_EQ(sys_read(writer, 4, buffer), DOS_ACCESS_DENIED);
    EXPECT_EQ(sys_error, 1);
    EXPECT_EQ(sys_write(writer, 1, "D"), 1);
    EXPECT_EQ(sys_error, 0);
    sys_close(writer);
    // The reader has its own position, still 0, and sees the byte that went in through the other
    // handle.
    EXPECT_EQ(read_all(reader), "Data");
    sys_close(reader);
    EXPECT_EQ(sys_open("C:\\X.DTA", 3), 12); // no such access code
    EXPECT_EQ(sys_error, 1);
}

// A DOS path and the code that both opening and deleting it must give.
struct PathError {
    const char* name;
    int16_t code;
};

TEST_F(DosFiles, OpenCreateAndDeleteGiveDosCodes) {
    const PathError open_cases[] = {
        {"C:\\MISSING.DTA", DOS_FILE_NOT_FOUND}, {"C:\\NODIR\\X.DTA", DOS_PATH_NOT_FOUND},
        {"C:\\..\\X.DTA", DOS_PATH_NOT_FOUND},   {"C:\\BAD NAME.DTA", DOS_PATH_NOT_FOUND},
        {"Q:\\X.DTA", DOS_INVALID_DRIVE},        {"C:\\PLANOX", DOS_ACCESS_DENIED},
    };
    for (const PathError& c : open_cases) {
        EXPECT_EQ(sys_open(c.name, 2), c.code) << c.name;
        EXPECT_EQ(sys_error, 1) << c.name;
        EXPECT_EQ(sys_ext_error(), c.code) << c.name;
        // Deleting resolves the path by the same rules as opening, so each bad name gives the same
        // code.
        EXPECT_EQ(sys_delete(c.name), c.code) << c.name;
        EXPECT_EQ(sys_error, 1) << c.name;
    }
    EXPECT_EQ(sys_create("C:\\NODIR\\X.DTA"), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(sys_create("C:\\PLANOX\\CARDFILE"), DOS_ACCESS_DENIED);
    EXPECT_EQ(sys_create("Q:\\X.DTA"), DOS_INVALID_DRIVE);
    // A refused open or create must not use up one of the fifteen handles.
    EXPECT_EQ(host::dos::dos_open_handles(), 0);
}

// The same for root, whom the host would let through: the rules are checked by the DOS layer.
TEST_F(DosFiles, ReadOnlyHostFilesAreDenied) {
    write_host(drive_dir() / "RO.DTA", "read only");
    fs::permissions(drive_dir() / "RO.DTA", fs::perms::owner_read);
    write_host(drive_dir() / "RW.DTA", "w");
    EXPECT_EQ(sys_open("C:\\RO.DTA", 1), DOS_ACCESS_DENIED);
    EXPECT_EQ(sys_open("C:\\RO.DTA", 2), DOS_ACCESS_DENIED);
    EXPECT_EQ(sys_create("C:\\RO.DTA"), DOS_ACCESS_DENIED);
    EXPECT_EQ(sys_delete("C:\\RO.DTA"), DOS_ACCESS_DENIED);
    // The target exists, so the rename must not replace it.
    EXPECT_EQ(sys_rename("C:\\RW.DTA", "C:\\RO.DTA"), DOS_ACCESS_DENIED);
    EXPECT_EQ(sys_ext_error(), DOS_ACCESS_DENIED);
    // Creating would have emptied the file, so the refusal has to come before the host file is
    // touched.
    EXPECT_EQ(read_host(drive_dir() / "RO.DTA"), "read only");
    EXPECT_EQ(host::dos::dos_open_handles(), 0);
    int16_t h = sys_open("C:\\RO.DTA", 0);
    EXPECT_EQ(sys_error, 0);
    EXPECT_EQ(read_all(h), "read only");
    sys_close(h);
    // DOS renames a read-only file; it stays read-only under its new name.
    EXPECT_EQ(sys_rename("C:\\RO.DTA", "C:\\RO2.DTA"), 0);
    EXPECT_EQ(sys_open("C:\\RO2.DTA", 2), DOS_ACCESS_DENIED);
}

// A folder without write permission takes no new, deleted or renamed file, for root too; its
// files may still be written in place.
TEST_F(DosFiles, AReadOnlyFolderKeepsItsEntries) {
    write_host(drive_dir() / "RO" / "IN.DTA", "in");
    // The execute permission stays, as the host needs it to reach files inside the folder.
    fs::permissions(drive_dir() / "RO", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(sys_create("C:\\RO\\NEW.DTA"), DOS_ACCESS_DENIED);
    EXPECT_EQ(sys_delete("C:\\RO\\IN.DTA"), DOS_ACCESS_DENIED);
    EXPECT_EQ(sys_rename("C:\\RO\\IN.DTA", "C:\\RO\\OUT.DTA"), DOS_ACCESS_DENIED);
    // Moving a file elsewhere takes an entry out of this folder, so it is denied like a delete.
    EXPECT_EQ(sys_rename("C:\\RO\\IN.DTA", "C:\\OUT.DTA"), DOS_ACCESS_DENIED);
    EXPECT_FALSE(fs::exists(drive_dir() / "RO" / "NEW.DTA"));
    int16_t h = sys_open("C:\\RO\\IN.DTA", 2);
    EXPECT_EQ(sys_error, 0);
    EXPECT_EQ(sys_write(h, 3, "out"), 3);
    EXPECT_EQ(sys_close(h), 1);
    EXPECT_EQ(read_host(drive_dir() / "RO" / "IN.DTA"), "out");
    // Makes the folder writable again, so that the fixture can remove its contents when the test
    // ends.
    fs::permissions(drive_dir() / "RO", fs::perms::owner_all);
}

TEST_F(DosFiles, AReadOnlyMountIsAccessDenied) {
    // No mount is made; the host's error number is translated directly.
    EXPECT_EQ(host::dos::dos_error_from_errno(EROFS), DOS_ACCESS_DENIED);
}

// A file removed or replaced at its path while a handle holds it takes no more writes, and
// one written before it went fails at its close, so the loss is reported.
TEST_F(DosFiles, AFileGoneFromUnderItsHandleTakesNoWrites) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture anything and get the file
        // as an argument.
        void (*take_away)(const fs::path& file);
    } cases[] = {
        {"removed", [](const fs::path& file) { fs::remove(file); }},
        {"folder removed", [](const fs::path& file) { fs::remove_all(file.parent_path()); }},
        {"replaced",
         [](const fs::path& file) {
             // Works on a copy, because replace_extension changes the path it is called on.
             fs::path other = fs::path(file).replace_extension(".NEW");
             std::ofstream(other) << "other";
             // The rename puts a different file at the same path, so a check that the path merely
             // exists would not notice the loss.
             fs::rename(other, file);
         }},
    };
    for (const Case& c : cases) {
        fs::create_directories(drive_dir() / "SET");
        int16_t h = create_with("C:\\SET\\CARDS.DTA", "before");
        // A second handle to the same file that never writes, to show that only written data makes
        // a close fail.
        int16_t untouched = sys_open("C:\\SET\\CARDS.DTA", 0);
        c.take_away(drive_dir() / "SET" / "CARDS.DTA");
        EXPECT_EQ(sys_write(h, 5, "after"), DOS_FILE_NOT_FOUND) << c.what;
        EXPECT_EQ(sys_error, 1) << c.what;
        // "before" went through this handle and is gone from the path. sys_close reports failure
        // as 0, with the code in sys_ext_error.
        EXPECT_EQ(sys_close(h), 0) << c.what;
        EXPECT_EQ(sys_ext_error(), DOS_FILE_NOT_FOUND) << c.what;
        EXPECT_EQ(sys_close(untouched), 1) << c.what; // nothing was written through it
        // The failed close has released its handle all the same.
        EXPECT_EQ(host::dos::dos_open_handles(), 0) << c.what;
        // The folder may still hold the replacement file, or be gone altogether; the next case
        // starts without it.
        fs::remove_all(drive_dir() / "SET");
    }
}

TEST_F(DosFiles, FifteenFilesAtMostThenTooManyOpenFiles) {
    std::vector<int16_t> handles;
    for (int i = 0; i < 15; ++i) {
        handles.push_back(sys_create(("C:\\F" + std::to_string(i)).c_str()));
        ASSERT_EQ(sys_error, 0);
    }
    // Numbers below 5 are not given out, so 15 files take 5 to 19.
    EXPECT_EQ(handles.front(), 5);
    EXPECT_EQ(handles.back(), 19);
    EXPECT_EQ(sys_create("C:\\ONEMORE"), DOS_TOO_MANY_FILES);
    // The limit is checked before the host file is made, so the refused create leaves nothing
    // behind.
    EXPECT_FALSE(fs::exists(drive_dir() / "ONEMORE"));
    EXPECT_EQ(sys_open("C:\\F0", 0), DOS_TOO_MANY_FILES);
    EXPECT_EQ(host::dos::dos_open_handles(), 15);
    EXPECT_EQ(sys_close(handles[3]), 1);
    // Only one number is free now, the one just closed, and it is used again. The list therefore
    // still names all open handles for the loop below.
    EXPECT_EQ(sys_open("C:\\F0", 0), handles[3]);
    for (int16_t h : handles)
        sys_close(h);
    EXPECT_EQ(host::dos::dos_open_handles(), 0);
}

TEST_F(DosFiles, BadHandlesGiveInvalidHandle) {
    char buffer[2];
    // Takes numbers below 5, one in the valid range that is not open, the first past 19 and a
    // negative one.
    for (int16_t h : {0, 1, 4, 7, 20, -1}) {
        // Closing answers 0 on failure and leaves the code to sys_ext_error, while the calls below
        // return the code itself.
        EXPECT_EQ(sys_close(h), 0) << h;
        EXPECT_EQ(sys_error, 1);
        EXPECT_EQ(sys_ext_error(), DOS_INVALID_HANDLE);
        EXPECT_EQ(sys_read(h, 2, buffer), DOS_INVALID_HANDLE) << h;
        EXPECT_EQ(sys_write(h, 2, "ab"), DOS_INVALID_HANDLE) << h;
        EXPECT_EQ(sys_seek(h, 0, 0), DOS_INVALID_HANDLE) << h;
        EXPECT_EQ(sys_error, 1);
    }
    int16_t h = sys_create("C:\\X.DTA");
    EXPECT_EQ(sys_close(h), 1);
    EXPECT_EQ(sys_close(h), 0); // closed twice
    EXPECT_EQ(sys_ext_error(), DOS_INVALID_HANDLE);
}

TEST_F(DosFiles, SeekRefusesBadMethodsAndPositionsBeforeTheStart) {
    int16_t h = create_with("C:\\X.DTA", "abc");
    // A position of 1 would look the same, so only sys_error shows that the method was refused.
    EXPECT_EQ(sys_seek(h, 3, 0), 1);
    EXPECT_EQ(sys_error, 1);
    EXPECT_EQ(sys_seek(h, 0, -1), 25);
    EXPECT_EQ(sys_error, 1);
    // Writing "abc" left the position at 3; moving by 0 from there reads it back.
    EXPECT_EQ(sys_seek(h, 1, 0), 3);   // the position did not move
    EXPECT_EQ(sys_seek(h, 0, 10), 10); // beyond the end is allowed, as in DOS
    EXPECT_EQ(sys_error, 0);
    sys_close(h);
}

TEST_F(DosFiles, DeleteAndRename) {
    sys_close(create_with("C:\\PLANOX\\TIMFILE\\TEMP.TMP", "day"));
    sys_close(create_with("C:\\PLANOX\\TIMFILE\\OTHER", "x"));
    // A rename does not overwrite: the old file has to be deleted first, as the next steps do.
    EXPECT_EQ(sys_rename("C:\\PLANOX\\TIMFILE\\TEMP.TMP", "C:\\PLANOX\\TIMFILE\\OTHER"),
              DOS_ACCESS_DENIED);
    EXPECT_EQ(sys_error, 1);
    EXPECT_EQ(sys_delete("C:\\PLANOX\\TIMFILE\\other"), 0);
    EXPECT_EQ(sys_error, 0);
    EXPECT_EQ(sys_rename("C:\\PLANOX\\TIMFILE\\TEMP.TMP", "C:\\PLANOX\\TIMFILE\\other"), 0);
    EXPECT_EQ(sys_error, 0);
    // Holds the text of the renamed file, so the name now leads to other contents than before.
    EXPECT_EQ(read_host(drive_dir() / "PLANOX" / "TIMFILE" / "OTHER"), "day");
    EXPECT_EQ(sys_rename("C:\\PLANOX\\TIMFILE\\TEMP.TMP", "C:\\PLANOX\\TIMFILE\\NEW"),
              DOS_FILE_NOT_FOUND);
    // Here the source exists and the target's folder does not; that gives a path error and not a
    // missing file.
    EXPECT_EQ(sys_rename("C:\\PLANOX\\TIMFILE\\OTHER", "C:\\NODIR\\NEW"), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(sys_rename("C:\\PLANOX\\TIMFILE\\OTHER", "C:\\..\\NEW"), DOS_PATH_NOT_FOUND);
    EXPECT_EQ(sys_delete("C:\\PLANOX\\TIMFILE\\OTHER"), 0);
    EXPECT_EQ(sys_delete("C:\\PLANOX\\TIMFILE\\OTHER"), DOS_FILE_NOT_FOUND);
    EXPECT_EQ(sys_error, 1);
}

TEST_F(DosFiles, RenameStaysOnOneDrive) {
    host::dos::DosConfig config;
    // Adds a second drive; C still comes from the data folder.
    config.drives.emplace_back('d', (root_ / "second").string());
    ASSERT_EQ(configure(config), "");
    sys_close(create_with("C:\\X.DTA", "x"));
    // Both folders are on the same host, where a rename could work, but the differing drive
    // letters rule it out.
    EXPECT_EQ(sys_rename("C:\\X.DTA", "D:\\X.DTA"), 17);
    EXPECT_EQ(sys_error, 1);
    EXPECT_TRUE(fs::exists(drive_dir() / "X.DTA"));
}

TEST_F(DosFiles, DriveAndDirectory) {
    EXPECT_EQ(sys_get_drive(), 2);
    EXPECT_EQ(sys_error, 0);
    char dir[64] = "junk";
    EXPECT_EQ(sys_get_dir(0, dir), 1);
    EXPECT_STREQ(dir, "");
    EXPECT_EQ(sys_get_dir(3, dir), 1);
    EXPECT_EQ(sys_get_dir(1, dir), DOS_INVALID_DRIVE);
    EXPECT_EQ(sys_error, 1);
    // A name without a folder is in the current directory, the root.
    int16_t h = sys_create("X.DTA");
    sys_close(h);
    EXPECT_TRUE(fs::exists(drive_dir() / "X.DTA"));
}

TEST_F(DosFiles, TheLastFailureStaysForExtendedError) {
    sys_open("C:\\MISSING", 0);
    int16_t h = sys_create("C:\\PRESENT");
    sys_close(h);
    EXPECT_EQ(sys_error, 0);
    // The successful calls in between have cleared sys_error but not the code of the failed open,
    // and asking for that code is not a failure itself.
    EXPECT_EQ(sys_ext_error(), DOS_FILE_NOT_FOUND);
    EXPECT_EQ(sys_error, 0);
}

} // namespace
