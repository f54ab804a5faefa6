#include "host/dos/config.h"

#include "dos_fixture.h"
#include "host/dos/dirlist.h"
#include "support/dos/dos.h"

#include <gtest/gtest.h>

#include <optional>

using host::dos::dos_configure;
using host::dos::DosConfig;
using host::dos::mapped_drives;

namespace {

// Sets an environment variable for one test, and puts back what was there.
class ScopedEnv {
  public:
    // Keeps the name pointer without copying the text, so the name must outlive the object; the
    // callers pass literals. A null value means that the variable is to be unset for the test.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the variable changes, because setenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class DosConfigTest : public DosTest {
  protected:
    void expect_installed(const fs::path& drive) {
        EXPECT_TRUE(fs::is_directory(drive / "PLANOX" / "CARDFILE")) << drive;
        EXPECT_TRUE(fs::is_directory(drive / "PLANOX" / "TIMFILE")) << drive;
    }
};

TEST_F(DosConfigTest, TheDataFolderGetsTheCurrentDriveAndItsPlanoxFolders) {
    expect_installed(drive_dir('C'));
    // Drives count from A = 0, so C is 2.
    EXPECT_EQ(sys_get_drive(), 2);
    EXPECT_EQ(mapped_drives(), std::vector<char>{'C'});
}

TEST_F(DosConfigTest, DefaultsToTheXdgDataFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", (root_ / "xdg").c_str());
    // Calls dos_configure directly: the fixture's configure would fill in the temporary folder as
    // data_dir and the default would not be reached.
    ASSERT_EQ(dos_configure({}), "");
    expect_installed(root_ / "xdg" / "orva" / "C");
    sys_close(sys_create("C:\\PLANOX\\HERE"));
    EXPECT_TRUE(fs::exists(root_ / "xdg" / "orva" / "C" / "PLANOX" / "HERE"));
}

TEST_F(DosConfigTest, WithoutXdgTheHomesLocalShareIsUsed) {
    ScopedEnv home("HOME", (root_ / "home").c_str());
    // An unset variable and a relative path must both lead to the fallback under HOME.
    for (const char* xdg_value : {static_cast<const char*>(nullptr), "relative/ignored"}) {
        ScopedEnv xdg("XDG_DATA_HOME", xdg_value);
        ASSERT_EQ(dos_configure({}), "");
        expect_installed(root_ / "home" / ".local" / "share" / "orva" / "C");
    }
    ScopedEnv no_xdg("XDG_DATA_HOME", nullptr);
    // Hides the temporary HOME set above. This guard is destroyed first and restores that value,
    // then the outer one restores the real HOME.
    ScopedEnv no_home("HOME", nullptr);
    EXPECT_NE(dos_configure({}), "");
}

TEST_F(DosConfigTest, LetterFoldersOfTheDataFolderAreDrives) {
    fs::create_directories(root_ / "a");
    fs::create_directories(root_ / "D");
    fs::create_directories(root_ / "notadrive");
    write_host(root_ / "E", "a file, not a drive");
    ASSERT_EQ(configure(), "");
    // The lower-case folder a appears as drive A; the longer folder name and the plain file E do
    // not appear.
    EXPECT_EQ(mapped_drives(), (std::vector<char>{'A', 'C', 'D'}));
    EXPECT_FALSE(fs::exists(root_ / "a" / "PLANOX")); // only the current drive is installed
}

TEST_F(DosConfigTest, ExplicitDrivesAndTheCurrentDrive) {
    DosConfig config;
    config.drives.emplace_back('c', (root_ / "elsewhere").string());
    config.drives.emplace_back('X', (root_ / "x" / "deep").string());
    config.current_drive = 'x';
    ASSERT_EQ(configure(config), "");
    EXPECT_EQ(sys_get_drive(), 'X' - 'A');
    expect_installed(root_ / "x" / "deep");
    sys_close(sys_create("C:\\ON_C"));
    EXPECT_TRUE(fs::exists(root_ / "elsewhere" / "ON_C"));
    EXPECT_FALSE(fs::exists(drive_dir('C') / "ON_C"));

    config = {};
    config.current_drive = 'D';
    ASSERT_EQ(configure(config), "");
    expect_installed(drive_dir('D'));
}

TEST_F(DosConfigTest, AnExistingPlanoxFolderInLowerCaseIsUsed) {
    fs::remove_all(drive_dir());
    fs::create_directories(drive_dir() / "planox" / "cardfile");
    ASSERT_EQ(configure(), "");
    EXPECT_FALSE(fs::exists(drive_dir() / "PLANOX"));
    // The missing TIMFILE goes into the existing lower-case folder; no second PLANOX is made
    // beside it.
    EXPECT_TRUE(fs::is_directory(drive_dir() / "planox" / "TIMFILE"));
}

TEST_F(DosConfigTest, BadSettingsAreRefusedWithAReason) {
    write_host(root_ / "file", "x");
    DosConfig bad_letter;
    bad_letter.drives.emplace_back('1', root_.string());
    DosConfig bad_current;
    bad_current.current_drive = '#';
    DosConfig file_as_drive;
    file_as_drive.drives.emplace_back('D', (root_ / "file").string());
    DosConfig under_a_file;
    // The data folder's parent is a plain file, so the folder cannot be created.
    under_a_file.data_dir = (root_ / "file" / "data").string();
    DosConfig bad_clock;
    bad_clock.clock = host::dos::DosClock{2023, 2, 29, 12, 0, 0};
    DosConfig planox_is_a_file;
    planox_is_a_file.drives.emplace_back('P', (root_ / "p").string());
    planox_is_a_file.current_drive = 'P';
    // The drive folder itself is fine here; what blocks the installation is a file with the name
    // of the PLANOX folder.
    write_host(root_ / "p" / "PLANOX", "x");
    struct Case {
        // Holds a reference, so the configurations above must stay alive while the cases are used.
        const DosConfig& config;
        const char* reason;
    };
    const Case cases[] = {
        {bad_letter, "'1' is no drive letter"},    {bad_current, "'#' is no drive letter"},
        {file_as_drive, "cannot make the folder"}, {under_a_file, "cannot make the folder"},
        {bad_clock, "2023-02-29T12:00:00"},        {planox_is_a_file, "P:\\PLANOX"},
    };
    for (const Case& c : cases) {
        std::string error = configure(c.config);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // The fixture had mapped C before the first case, so a refused configuration also drops
        // the drives that were there.
        EXPECT_TRUE(mapped_drives().empty()) << c.reason;
    }
}

} // namespace
