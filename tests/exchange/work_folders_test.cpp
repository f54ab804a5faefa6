// What a killed import or repair leaves beside the set is taken care of by the next run: its
// work folder goes, with a message; originals it had begun to keep are kept whole. A work
// folder still in use is left alone, and the new run refuses.
#include "exchange_fixture.h"
#include "tests/kit/child.h"
#include "tests/kit/drive.h"

#include "exchange/set/set_files.h"
#include "host/dos/faults.h"

#include <csignal>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using fx::lines;

const std::string kCards = "title,line1,line2,line3,line4,line5,line6,line7\r\n"
                           "Adler,a1,,,,,,\r\nBerg,b1,,,,,,\r\nZorn,z1,,,,,,\r\n";

std::vector<fs::path> work_folders(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(".orva-"))
            found.push_back(e.path());
    return found;
}

// Runs the command in a child that is killed at the nth DOS call; false when it ended first.
bool killed_at(uint32_t nth, const std::vector<std::string>& words) {
    bool killed = false;
    kit::ChildJobs run;
    run.count = 1;
    run.prepare = [](size_t, size_t) {};
    run.body = [&](size_t, size_t, int) {
        host::dos::fault_power_cut_at(nth, [] { raise(SIGKILL); });
        _exit(fx::orva(words).status == 0 ? 0 : 3);
    };
    run.done = [&](size_t, size_t, const kit::ChildEnd& end) {
        killed = !end.exited && end.status == SIGKILL;
    };
    kit::child_run_all(run, 1);
    return killed;
}

TEST_F(ExchangeTest, AKilledImportsWorkFolderGoesWithTheNextImport) {
    fs::path dta = dir / "STANDARD.DTA";
    fx::SetBytes s;
    s.cards = {{"Meier", 0}};
    s.records = {lines({"m1"})};
    fx::write_set(dta, s);
    kit::host_write(dir / "in.csv", kCards);
    std::array<std::string, 4> before = fx::set_files(dta);
    // Each killed run has cleared the work folder of the one before.
    for (uint32_t nth : {1u, 5u, 10u}) {
        ASSERT_TRUE(killed_at(nth, {"cards", "import", (dir / "in.csv").string(), dta.string()}))
            << nth;
        EXPECT_EQ(fx::set_files(dta), before) << nth;
        EXPECT_EQ(work_folders(dir).size(), 1u) << nth;
    }
    fx::Run run = fx::orva({"cards", "import", (dir / "in.csv").string(), dta.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("left by an import or repair that was stopped"), std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("3 cards added, 4 in all"), std::string::npos) << run.out;
    EXPECT_TRUE(work_folders(dir).empty());
    EXPECT_EQ(fx::orva({"cards", "check", dta.string()}).status, 0);
}

TEST_F(ExchangeTest, AKilledRepairIsFollowedByARepairThatKeepsEveryOriginal) {
    fs::path dta = dir / "STANDARD.DTA";
    fx::SetBytes s;
    s.count = 3;
    s.cards = {{"Meier", 0}};
    s.records = {lines({"m1"})};
    fx::write_set(dta, s);
    std::array<std::string, 4> damaged = fx::set_files(dta);
    ASSERT_TRUE(killed_at(5, {"cards", "repair", dta.string()}));
    // Killed while it moved its kept originals beside the set: the data file's copy is there,
    // the index's still in the work folder.
    fs::path stopped = dir / ".orva-AbC123";
    fs::create_directories(stopped / "KEPT");
    kit::host_write(dir / "STANDARD.DT~", damaged[0]);
    kit::host_write(stopped / "KEPT" / "STANDARD.ND~", damaged[1]);
    EXPECT_EQ(fx::set_files(dta), damaged);

    fx::Run run = fx::orva({"cards", "repair", dta.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("put STANDARD.ND~ beside"), std::string::npos) << run.err;
    EXPECT_TRUE(work_folders(dir).empty());
    EXPECT_EQ(kit::host_read(dir / "STANDARD.DT~"), damaged[0]);
    EXPECT_EQ(kit::host_read(dir / "STANDARD.ND~"), damaged[1]);
    // The names beside the set are taken: this repair keeps its originals in a folder.
    EXPECT_EQ(kit::host_read(dir / "STANDARD.~1" / "STANDARD.ND~"), damaged[1]);
    EXPECT_EQ(fx::orva({"cards", "check", dta.string()}).status, 0);
}

TEST_F(ExchangeTest, ATemporaryFolderThatIsNotThereIsNamedByEveryCommandThatNeedsIt) {
    fs::path dta = dir / "C" / "PLANOX" / "CARDFILE" / "STANDARD.DTA";
    fs::create_directories(dta.parent_path());
    fs::create_directories(dir / "C" / "PLANOX" / "TIMFILE");
    fs::create_directories(dir / "vdir");
    kit::host_write(dir / "in.csv", kCards);
    kit::host_write(dir / "in.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
                                    "BEGIN:VEVENT\r\nDTSTART:20261222T090000\r\nSUMMARY:New\r\n"
                                    "END:VEVENT\r\nEND:VCALENDAR\r\n");
    ASSERT_EQ(fx::orva({"cards", "import", (dir / "in.csv").string(), dta.string()}).status, 0);
    const std::string data = dir.string(), clock = "2026-12-22T10:00";
    const std::vector<std::vector<std::string>> commands{
        {"cards", "export", dta.string()},
        {"cards", "import", (dir / "in.csv").string(), dta.string(), "--skip-existing"},
        {"days", "list", "--data", data, "--clock", clock},
        {"days", "export", "--data", data, "--clock", clock},
        {"days", "import", (dir / "in.ics").string(), "--data", data, "--clock", clock},
        {"sync", "--data", data, "--clock", clock, "--contacts", (dir / "vdir").string()},
        {"sync", "--data", data, "--clock", clock, "--calendar", (dir / "vdir").string()},
    };
    std::array<std::string, 4> before = fx::set_files(dta);
    const char* given = std::getenv("TMPDIR");
    std::optional<std::string> saved = given ? std::optional<std::string>(given) : std::nullopt;
    setenv("TMPDIR", (dir / "missing").c_str(), 1);
    for (const std::vector<std::string>& words : commands) {
        fx::Run run = fx::orva(words);
        EXPECT_EQ(run.status, 1) << words[0] << " " << words[1];
        EXPECT_NE(run.err.find((dir / "missing").string() + " (TMPDIR) is not there"),
                  std::string::npos)
            << run.err;
    }
    if (saved)
        setenv("TMPDIR", saved->c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(fx::set_files(dta), before);
}

TEST_F(ExchangeTest, AWorkFolderInUseIsLeftAloneAndTheNewRunRefuses) {
    fs::path dta = dir / "STANDARD.DTA";
    kit::host_write(dir / "in.csv", kCards);
    exchange::TempFolder busy(dir);
    ASSERT_FALSE(busy.path.empty());
    for (std::vector<std::string> words :
         {std::vector<std::string>{"cards", "import", (dir / "in.csv").string(), dta.string()},
          std::vector<std::string>{"cards", "repair", dta.string()}}) {
        fx::Run run = fx::orva(words);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("another import, repair or sync is at work"), std::string::npos)
            << run.err;
    }
    EXPECT_TRUE(fs::is_directory(busy.path));
    EXPECT_FALSE(fs::exists(dta));
}

} // namespace
