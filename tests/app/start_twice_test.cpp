// The whole program twice in one process, the host reset and the accessory started afresh each
// time: the same script over an empty data folder gives the same screens and the same files.
// A record that the first run left behind and nothing reset would show as a difference, and a
// lock it kept would keep others out of its drive.
#include "app/program.h"
#include "host/lock/folder_lock.h"
#include "shell/start.h"
#include "tests/kit/disk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A card set made and two cards typed in, a card's line edited, then a day page with an
// appointment and its alarm: the card file, the office and their files all take part.
constexpr const char* kScript = R"(wait 1s
menu Desk Cardfile
wait 500ms
fsel C:\PLANOX\CARDFILE\STANDARD.DTA
wait 500ms
button Create
wait 500ms
menu Card "New card"
wait 200ms
type Zebra
key Return
wait 200ms
menu Card "New card"
wait 200ms
type apple
key Return
wait 500ms
key Return
type Malus domestica
key Return
wait 200ms
dump cards.json
screenshot cards.png
menu Desk Calender
wait 1s
click 288 200
wait 1s
key Tab
type Dentist
key Tab
key Tab
key Tab
key Tab
key Tab
key Tab
key Tab
key Tab
key Tab
key Tab
key Tab
key Tab
key Tab
key Tab
type 0930
button EXIT
wait 1s
dump office.json
screenshot office.png
wait 31m
dump alarm.json
)";

// One run in its own folder: the script, the dumps and pictures it writes beside it, and the
// data folder. Returns the program's exit status.
int run_in(const fs::path& folder) {
    fs::create_directories(folder / "data");
    std::ofstream(folder / "run.orva") << kScript;
    fs::path before = fs::current_path();
    fs::current_path(folder);
    const char* argv[] = {"orva", "--headless", "--script",         "run.orva",    "--data",
                          "data", "--clock",    "1986-09-01T09:00", "--no-notify", "--mute"};
    int status = app::program_main(int(sizeof argv / sizeof argv[0]), argv, acc_start);
    fs::current_path(before);
    return status;
}

TEST(StartTwice, TheSameScriptGivesTheSameScreensAndFiles) {
    kit::TempDir temp;
    const fs::path& root = temp.path();
    ASSERT_EQ(run_in(root / "first"), 0);
    // The run has let go of its drive: the data lock, which it gives back and takes again
    // between its turns, and the program lock it held throughout. Taken here by a holder that
    // says nothing, they stay as the run left them for the comparison.
    for (const char* file : {host::lock::kLockFileName, host::lock::kProgramLockFileName})
        EXPECT_EQ(host::lock::folder_lock({root / "first" / "data" / "C"}, "", 0ms, file).error, "")
            << file;
    ASSERT_EQ(run_in(root / "second"), 0);
    kit::Files first = kit::disk_read(root / "first");
    kit::Files second = kit::disk_read(root / "second");
    // What the runs must have made for the comparison to mean anything.
    for (const char* made :
         {"cards.json", "office.json", "alarm.json", "cards.png", "office.png",
          "data/C/PLANOX/CARDFILE/STANDARD.DTA", "data/C/PLANOX/CARDFILE/STANDARD.NDX",
          "data/C/PLANOX/TIMFILE/00010986"})
        EXPECT_TRUE(first.contains(made)) << made;
    EXPECT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        auto other = second.find(name);
        ASSERT_NE(other, second.end()) << name << " is missing from the second run";
        EXPECT_TRUE(other->second == bytes) << name << " differs between the runs";
    }
}

} // namespace
