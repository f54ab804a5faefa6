/*
 * Checks which host entries list_dir shows under DOS names and which error codes it returns. Each
 * test fills the temporary drive with host files, folders or links and compares a sorted,
 * flattened listing. Folders are listed whatever the pattern says, while files must match it and
 * must have a name that fits DOS.
 */
#include "host/dos/dirlist.h"

#include "dos_fixture.h"
#include "support/dos/dos.h"

#include <gtest/gtest.h>

#include <algorithm>

using host::dos::DirEntry;
using host::dos::list_dir;

namespace {

class DosDirList : public DosTest {
  protected:
    // "NAME" for a file, "NAME\" for a folder, sorted.
    std::vector<std::string> listing(const char* dir, const char* pattern, int16_t expect = 0) {
        // Starts with a leftover entry, so a listing that appends, or an error that leaves the
        // vector as it was, shows up in the result.
        std::vector<DirEntry> entries{{"STALE", false}};
        EXPECT_EQ(list_dir(dir, pattern, entries), expect) << dir;
        std::vector<std::string> names;
        for (const DirEntry& e : entries)
            names.push_back(e.name + (e.is_dir ? "\\" : ""));
        // The host gives directory entries in no fixed order, so the names are sorted before they
        // are compared.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(DosDirList, FoldersAndTheFilesThatMatch) {
    fs::path cards = drive_dir() / "PLANOX" / "CARDFILE";
    write_host(cards / "STANDARD.DTA", "");
    write_host(cards / "STANDARD.NDX", "");
    write_host(cards / "work.dta", "");
    write_host(cards / "NOEXT", "");
    write_host(cards / "too long name.dta", "");
    // Ten letters before the dot are more than the eight a DOS name allows, so this file stays out
    // of the listing, as does the one with spaces.
    write_host(cards / "longername.dta", "");
    fs::create_directories(cards / "old");
    using V = std::vector<std::string>;
    EXPECT_EQ(listing("C:\\PLANOX\\CARDFILE", "*.DTA"), (V{"OLD\\", "STANDARD.DTA", "WORK.DTA"}));
    EXPECT_EQ(listing("c:\\planox\\cardfile\\", "*.dta"), (V{"OLD\\", "STANDARD.DTA", "WORK.DTA"}));
    EXPECT_EQ(listing("C:\\PLANOX\\CARDFILE", "*.*"),
              (V{"NOEXT", "OLD\\", "STANDARD.DTA", "STANDARD.NDX", "WORK.DTA"}));
    // A pattern without a dot matches only files that have no extension; *.* above takes NOEXT
    // too.
    EXPECT_EQ(listing("C:\\PLANOX\\CARDFILE", "*"), (V{"NOEXT", "OLD\\"}));
    EXPECT_EQ(listing("C:\\", "*.*"), (V{"PLANOX\\"}));
}

TEST_F(DosDirList, OneEntryPerDosNameAndNoLinksOut) {
    write_host(drive_dir() / "NOTE.TXT", "");
    // On a case-sensitive host this is a second file, but both share one DOS name and give one
    // entry.
    write_host(drive_dir() / "note.txt", "");
    write_host(root_ / "outside" / "x.txt", "");
    // Leads out of the drive folder, so it is not listed; the link below points to a file inside
    // the drive and is.
    fs::create_directory_symlink(root_ / "outside", drive_dir() / "out");
    fs::create_symlink(drive_dir() / "NOTE.TXT", drive_dir() / "alias.txt");
    using V = std::vector<std::string>;
    EXPECT_EQ(listing("C:\\", "*.TXT"), (V{"ALIAS.TXT", "NOTE.TXT", "PLANOX\\"}));
}

TEST_F(DosDirList, ErrorsAreDosCodes) {
    write_host(drive_dir() / "FILE.TXT", "");
    EXPECT_TRUE(listing("C:\\NONE", "*.*", DOS_PATH_NOT_FOUND).empty());
    // A file in place of the folder gives the same code as a folder that is missing.
    EXPECT_TRUE(listing("C:\\FILE.TXT", "*.*", DOS_PATH_NOT_FOUND).empty());
    EXPECT_TRUE(listing("C:\\..", "*.*", DOS_PATH_NOT_FOUND).empty());
    EXPECT_TRUE(listing("C:\\", "a/b", DOS_PATH_NOT_FOUND).empty());
    EXPECT_TRUE(listing("Q:\\", "*.*", DOS_INVALID_DRIVE).empty());
}

} // namespace
