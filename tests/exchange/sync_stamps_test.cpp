// The sync takes a contact file whose size, modification time and inode are as its last run
// left them for unchanged without reading it; a file with another stamp is read, and a state
// without stamps has every file read.
#include "exchange_fixture.h"
#include "tests/kit/drive.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>

namespace {

namespace fs = std::filesystem;

struct StampCase {
    const char* what;
    // Changes the vdir's file of Berg or the state file.
    std::function<void(const fs::path& berg, const fs::path& state)> change;
    const char* carried;  // the summary's count of cards from the vdir
    bool state_written;   // the state changes (new stamps)
    const char* berg_now; // Berg's title in the set afterwards
};

void rewrite(const fs::path& file, std::chrono::nanoseconds later) {
    fs::file_time_type time = fs::last_write_time(file);
    std::string text = kit::host_read(file);
    text.replace(text.find("FN:Berg"), 7, "FN:Barg");
    kit::host_write(file, text);
    fs::last_write_time(file, time + later);
}

const StampCase kCases[] = {
    // The one change a stamp cannot show: the same size, the time set back to the nanosecond.
    {"rewritten with its stamp kept is not read",
     [](const fs::path& berg, const fs::path&) { rewrite(berg, {}); }, "0 from it", false, "Berg"},
    {"rewritten to the same size at a new time is read and taken",
     [](const fs::path& berg, const fs::path&) { rewrite(berg, std::chrono::seconds(1)); },
     "1 from it", true, "Barg"},
    {"touched without a change is read and found the same",
     [](const fs::path& berg, const fs::path&) {
         fs::last_write_time(berg, fs::last_write_time(berg) + std::chrono::seconds(1));
     },
     "0 from it", true, "Berg"},
    {"a state without stamps has every file read",
     [](const fs::path&, const fs::path& state) {
         nlohmann::json j = nlohmann::json::parse(kit::host_read(state));
         for (auto& [pair, entries] : j["pairs"].items())
             for (auto& e : entries)
                 e.erase("stamp");
         kit::host_write(state, j.dump(1));
     },
     "0 from it", true, "Berg"},
};

class SyncStamps : public ExchangeTest, public ::testing::WithParamInterface<StampCase> {};

// The state's time, set back an hour first, so that a write shows.
fs::file_time_type set_back(const fs::path& state) {
    fs::last_write_time(state, fs::last_write_time(state) - std::chrono::hours(1));
    return fs::last_write_time(state);
}

TEST_P(SyncStamps, AFileIsReadWhenItsStampIsNotTheOneTheLastRunLeft) {
    fs::path dta = dir / "C" / "PEOPLE.DTA", vdir = dir / "vdir", state = dir / "sync-state.json";
    fs::create_directories(dta.parent_path());
    fs::create_directories(vdir);
    fx::SetBytes set;
    set.cards = {{"Adler", 0}, {"Berg", 1}};
    set.records = {fx::lines({"a"}), fx::lines({"b"})};
    fx::write_set(dta, set);
    const std::vector<std::string> sync{"sync",       "--data",     dir.string(), "--cards",
                                        dta.string(), "--contacts", vdir.string()};
    ASSERT_EQ(fx::orva(sync).status, 0);
    fs::path berg;
    for (const fs::directory_entry& f : fs::directory_iterator(vdir))
        if (kit::host_read(f.path()).find("FN:Berg") != std::string::npos)
            berg = f.path();
    ASSERT_FALSE(berg.empty());
    fs::file_time_type time = set_back(state);
    GetParam().change(berg, state);
    bool changed_here = fs::last_write_time(state) != time;
    time = changed_here ? set_back(state) : time;
    fx::Run run = fx::orva(sync);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(GetParam().carried), std::string::npos) << run.out;
    EXPECT_EQ(fs::last_write_time(state) != time, GetParam().state_written);
    fx::Run cards = fx::orva({"cards", "export", dta.string(), "--format", "csv"});
    EXPECT_NE(cards.out.find(GetParam().berg_now), std::string::npos) << cards.out;
    // The next run finds every file by its stamp and writes nothing.
    time = set_back(state);
    std::string text = kit::host_read(state);
    run = fx::orva(sync);
    EXPECT_NE(run.out.find("0 to the vdir, 0 from it"), std::string::npos) << run.out;
    EXPECT_EQ(fs::last_write_time(state), time);
    EXPECT_NE(text.find("\"stamp\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, SyncStamps, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return fx::case_name(info.param.what); });

} // namespace
