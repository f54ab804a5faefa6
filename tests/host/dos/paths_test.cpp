#include "host/dos/paths.h"

#include "dos_fixture.h"
#include "support/dos/dos.h"

#include <gtest/gtest.h>

using host::dos::dos_path_text;
using host::dos::map_dos_path;
using host::dos::MappedPath;

namespace {

using DosPaths = DosTest;

TEST_F(DosPaths, ResolvesDotsAndTheRootInDosTerms) {
    struct Case {
        const char* dos;
        const char* canonical;
    };
    const Case cases[] = {
        {"C:\\PLANOX\\CARDFILE\\STANDARD.DTA", "C:\\PLANOX\\CARDFILE\\STANDARD.DTA"},
        {"c:\\planox\\cardfile\\standard.dta", "C:\\PLANOX\\CARDFILE\\STANDARD.DTA"},
        {"\\PLANOX\\TIMFILE", "C:\\PLANOX\\TIMFILE"},
        {"C:\\PLANOX\\.\\TIMFILE\\..\\CARDFILE", "C:\\PLANOX\\CARDFILE"},
        {"X.DTA", "C:\\X.DTA"},
        {"C:X.DTA", "C:\\X.DTA"},
        {"C:\\", "C:\\"},
    };
    for (const Case& c : cases) {
        MappedPath p = map_dos_path(c.dos);
        EXPECT_EQ(p.error, 0) << c.dos;
        EXPECT_EQ(dos_path_text(p), c.canonical) << c.dos;
    }
    EXPECT_EQ(dos_path_text(map_dos_path("PLANOX\\CARDFILE\\X.DTA")),
              "C:\\PLANOX\\CARDFILE\\X.DTA");
}

TEST_F(DosPaths, NothingLeavesTheDriveOrNamesAnInvalidComponent) {
    // A .. at the root is an error and does not stay at the root: C:\PLANOX\..\..\X is one step
    // too many. Empty components, from a doubled or trailing backslash, are refused too.
    const char* refused[] = {
        "C:\\..\\C\\X.DTA",
        "C:\\PLANOX\\..\\..\\X",
        "..",
        "C:\\TOOLONGNAME.DTA",
        "C:\\A.TEXT",
        "C:\\PLANOX/CARDFILE",
        "C:\\A B",
        "C:\\A\x01",
        "C:\\PLANOX\\\\CARDFILE",
        "C:\\PLANOX\\",
        "C:\\*.DTA",
    };
    for (const char* dos : refused)
        EXPECT_EQ(map_dos_path(dos).error, DOS_PATH_NOT_FOUND) << dos;
    EXPECT_EQ(map_dos_path("Q:\\X.DTA").error, DOS_INVALID_DRIVE);
    EXPECT_EQ(map_dos_path("1:\\X.DTA").error, DOS_INVALID_DRIVE);
    // A missing folder on the way is an error; a missing last component is not, as the new file
    // below shows.
    EXPECT_EQ(map_dos_path("C:\\NOFOLDER\\X.DTA").error, DOS_PATH_NOT_FOUND);
}

TEST_F(DosPaths, FindsHostEntriesInEitherCaseAndNamesNewOnesInUpperCase) {
    write_host(drive_dir() / "data" / "Notes.txt", "n");
    MappedPath found = map_dos_path("C:\\DATA\\NOTES.TXT");
    EXPECT_TRUE(found.exists);
    EXPECT_EQ(found.host, (fs::canonical(drive_dir()) / "data" / "Notes.txt").string());
    MappedPath fresh = map_dos_path("c:\\data\\new.txt");
    EXPECT_FALSE(fresh.exists);
    EXPECT_EQ(fresh.host, (fs::canonical(drive_dir()) / "data" / "NEW.TXT").string());
    EXPECT_EQ(map_dos_path("C:\\DATA\\NOTES.TXT\\X").error, DOS_PATH_NOT_FOUND);
}

TEST_F(DosPaths, SymbolicLinksAreFollowedOnlyInsideTheDrive) {
    write_host(root_ / "outside" / "secret.txt", "s");
    write_host(drive_dir() / "inside" / "shared.txt", "i");
    fs::create_directory_symlink(root_ / "outside", drive_dir() / "out");
    fs::create_symlink(root_ / "outside" / "secret.txt", drive_dir() / "secret.txt");
    // The target lies inside the drive but does not exist. The link must be refused, not reported
    // as a free name, or creating the file would write through the link.
    fs::create_symlink(drive_dir() / "nowhere", drive_dir() / "dangling.txt");
    fs::create_directory_symlink(drive_dir() / "inside", drive_dir() / "alias");
    EXPECT_EQ(map_dos_path("C:\\OUT\\SECRET.TXT").error, DOS_PATH_NOT_FOUND);
    EXPECT_EQ(map_dos_path("C:\\OUT").error, DOS_PATH_NOT_FOUND);
    EXPECT_EQ(map_dos_path("C:\\SECRET.TXT").error, DOS_PATH_NOT_FOUND);
    EXPECT_EQ(map_dos_path("C:\\DANGLING.TXT").error, DOS_PATH_NOT_FOUND);
    MappedPath alias = map_dos_path("C:\\ALIAS\\SHARED.TXT");
    EXPECT_EQ(alias.error, 0);
    EXPECT_TRUE(alias.exists);
}

} // namespace
