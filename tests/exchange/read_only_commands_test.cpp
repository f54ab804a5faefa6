// cards export and cards check change nothing, whatever state the set's folder is in: an
// interrupted insert's temporary index, a damaged set, what a killed import left, a read-only
// folder. They still show the cards as the accessory would after its recovery.
#include "exchange_fixture.h"
#include "tests/kit/drive.h"

#include <functional>
#include <map>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using fx::lines;

// Every entry below the folder and the folder itself: its bytes, size, mode and times.
using Snapshot = std::map<std::string, std::string>;

Snapshot snapshot(const fs::path& dir) {
    Snapshot shot;
    auto add = [&](const fs::path& path) {
        struct stat st;
        lstat(path.c_str(), &st);
        std::string about = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                            std::to_string(st.st_mtim.tv_sec) + "." +
                            std::to_string(st.st_mtim.tv_nsec) + " " +
                            std::to_string(st.st_ctim.tv_nsec);
        if (S_ISREG(st.st_mode))
            about += " " + kit::host_read(path);
        shot[fs::relative(path, dir.parent_path()).string()] = about;
    };
    add(dir);
    for (const auto& e : fs::recursive_directory_iterator(dir))
        add(e.path());
    return shot;
}

// Records 0, 1 and 3 belong to cards, and record 2 ("gone") to none. The free list says so: one
// free record, number 2.
fx::SetBytes three_cards() {
    fx::SetBytes s;
    s.cards = {{"Adler", 0}, {"Berg", 1}, {"Zorn", 3}};
    s.records = {lines({"a1"}), lines({"b1"}), lines({"gone"}), lines({"z1"})};
    s.free = std::vector<int16_t>{1, 2};
    return s;
}

// The index of three_cards with one card more, as an insert writes it to the TMP.
std::string index_with_neu() {
    return kit::index_bytes({{"Adler", 0}, {"Berg", 1}, {"Neu", 2}, {"Zorn", 3}});
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique in the table. make is given the path of a data file that does not exist yet,
// in a folder that does.
struct State {
    const char* name;
    std::function<void(const fs::path& dta)> make;
    const char* shown; // a title the export shows, or "" when it may fail
};

// replace_extension changes the path it is called on, hence the copy.
fs::path with(const fs::path& dta, const char* ext) {
    return fs::path(dta).replace_extension(ext);
}

const std::vector<State>& states() {
    static const std::vector<State> table{
        {"consistent", [](const fs::path& dta) { fx::write_set(dta, three_cards()); }, "Zorn"},
        {"temporary_index_beside_the_index",
         [](const fs::path& dta) {
             fx::write_set(dta, three_cards());
             kit::host_write(with(dta, ".TMP"), index_with_neu());
         },
         "Zorn"},
        {"temporary_index_without_the_index",
         [](const fs::path& dta) {
             fx::write_set(dta, three_cards());
             fs::remove(with(dta, ".NDX"));
             kit::host_write(with(dta, ".TMP"), index_with_neu());
         },
         "Neu"},
        {"temporary_index_truncated",
         [](const fs::path& dta) {
             fx::write_set(dta, three_cards());
             fs::remove(with(dta, ".NDX"));
             kit::host_write(with(dta, ".TMP"), index_with_neu().substr(0, 70));
         },
         ""},
        {"empty_index",
         [](const fs::path& dta) {
             fx::write_set(dta, three_cards());
             kit::host_write(with(dta, ".NDX"), "");
         },
         ""},
        {"data_file_alone",
         [](const fs::path& dta) {
             fx::write_set(dta, three_cards());
             fs::remove(with(dta, ".NDX"));
             fs::remove(with(dta, ".FRE"));
         },
         ""},
        {"free_list_names_a_card",
         [](const fs::path& dta) {
             fx::SetBytes s = three_cards();
             s.free = std::vector<int16_t>{2, 2, 3};
             fx::write_set(dta, s);
         },
         "Zorn"},
        {"count_past_the_slots",
         [](const fs::path& dta) {
             fx::SetBytes s = three_cards();
             s.count = 9;
             fx::write_set(dta, s);
         },
         ""},
        {"left_by_a_killed_import_and_repair",
         [](const fs::path& dta) {
             fx::write_set(dta, three_cards());
             fs::path work = dta.parent_path() / ".orva-Xy12Zw";
             fs::create_directories(work / "KEPT");
             fs::copy_file(dta, work / "STANDARD.DTA");
             kit::host_write(work / "KEPT" / "STANDARD.ND~", "kept");
             kit::host_write(with(dta, ".DT~"), "kept");
         },
         "Zorn"},
        {"read_only_folder",
         [](const fs::path& dta) {
             fx::write_set(dta, three_cards());
             kit::host_write(with(dta, ".TMP"), index_with_neu());
             for (const char* ext : {".DTA", ".NDX", ".FRE", ".TMP"})
                 fs::permissions(with(dta, ext), fs::perms::owner_read);
             fs::permissions(dta.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
         },
         "Zorn"},
    };
    return table;
}

void PrintTo(const State& s, std::ostream* os) {
    *os << s.name;
}

// TestWithParam would bring in a second ::testing::Test beside the one ExchangeTest derives from,
// so only the parameter interface is added.
class ReadOnlyCommandsTest : public ExchangeTest, public ::testing::WithParamInterface<State> {};

TEST_P(ReadOnlyCommandsTest, ExportAndCheckChangeNoFile) {
    const State& state = GetParam();
    fs::path folder = dir / "cards";
    fs::create_directories(folder);
    fs::path dta = folder / "STANDARD.DTA";
    state.make(dta);
    Snapshot before = snapshot(folder);
    for (const char* format : {"csv", "vcard", "json"}) {
        fx::Run run = fx::orva({"cards", "export", dta.string(), "--format", format});
        // For a state with an empty title neither status nor output is checked, but the files must
        // be unchanged all the same.
        if (*state.shown) {
            EXPECT_EQ(run.status, 0) << format << ": " << run.err;
            EXPECT_NE(run.out.find(state.shown), std::string::npos) << format << ": " << run.out;
        }
        EXPECT_EQ(snapshot(folder), before) << "after export as " << format;
    }
    fx::orva({"cards", "check", dta.string()});
    EXPECT_EQ(snapshot(folder), before) << "after check";
    // Gives the folder back its write permission so that its files can be removed after the test.
    // The checks above are all EXPECTs, so a failure does not skip this line.
    fs::permissions(folder, fs::perms::owner_all);
}

INSTANTIATE_TEST_SUITE_P(States, ReadOnlyCommandsTest, ::testing::ValuesIn(states()),
                         [](const auto& info) { return std::string(info.param.name); });

// The commands that change a set refuse a read-only one, for root as for anyone.
TEST_F(ExchangeTest, ImportAndRepairRefuseAReadOnlySet) {
    fs::path folder = dir / "cards";
    fs::create_directories(folder);
    fs::path dta = folder / "STANDARD.DTA";
    kit::host_write(dir / "in.csv",
                    "title,line1,line2,line3,line4,line5,line6,line7\r\nNeu,,,,,,,\r\n");
    for (const fs::path& read_only : {folder, with(dta, ".NDX")}) {
        fx::SetBytes s = three_cards();
        s.count = 9;
        fx::write_set(dta, s);
        fs::permissions(read_only, fs::perms::owner_write, fs::perm_options::remove);
        Snapshot before = snapshot(folder);
        fx::Run import = fx::orva({"cards", "import", (dir / "in.csv").string(), dta.string()});
        EXPECT_EQ(import.status, 1);
        EXPECT_NE(import.err.find("is read-only; nothing was imported"), std::string::npos)
            << import.err;
        fx::Run repair = fx::orva({"cards", "repair", dta.string()});
        EXPECT_EQ(repair.status, 1);
        EXPECT_NE(repair.err.find("is read-only: it cannot be repaired"), std::string::npos)
            << repair.err;
        EXPECT_EQ(snapshot(folder), before) << read_only;
        fs::permissions(read_only, fs::perms::owner_write, fs::perm_options::add);
    }
}

} // namespace
