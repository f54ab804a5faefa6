// orva cards check and repair over a table of damaged sets: each damage is named by the line check
// prints for it, and after repair the set is consistent and holds the cards that could be read.
#include "exchange_fixture.h"
#include "tests/kit/card_set.h"
#include "tests/kit/drive.h"

#include "exchange/set/cards_export.h"
#include "exchange/set/set_files.h"

#include <functional>

namespace {

namespace fs = std::filesystem;
using fx::lines;

// Adler, Berg and Zorn in records 0, 1 and 3; record 2 was given up by a deleted card.
fx::SetBytes whole_set() {
    fx::SetBytes s;
    s.cards = {{"Adler", 0}, {"Berg", 1}, {"Zorn", 3}};
    s.records = {lines({"Adler 1", "Adler 2"}), lines({"Berg 1"}), lines({"gone 1"}),
                 lines({"Zorn 1", "", "Zorn 3"})};
    s.free = std::vector<int16_t>{1, 2};
    return s;
}

// One damage and what must be seen of it. Either function may be null, and the test calls just
// those that are set.
struct Damage {
    const char* name;
    std::function<void(fx::SetBytes&)> bytes;       // changes to the set before it is written
    std::function<void(const fs::path& dta)> files; // or to its files afterwards
    std::vector<std::string> reported;              // each is part of one line of check's report
    std::vector<std::string> titles_after;          // the cards after repair, in order
    // Runs parallel to titles_after: entry k is the first line of card k, so both lists need the
    // same length.
    std::vector<std::string> first_lines_after;
};

// The expected outcome wherever repair can get back every title and first line. The order is that
// of the keys, which is also the order a repaired index must have.
const std::vector<std::string> kTitles{"Adler", "Berg", "Zorn"};
const std::vector<std::string> kFirstLines{"Adler 1", "Berg 1", "Zorn 1"};

const std::vector<Damage>& damages() {
    static const std::vector<Damage> table{
        {"count_too_high",
         [](fx::SetBytes& s) { s.count = 5; },
         nullptr,
         {"counts 5 cards, but the file holds 3"},
         kTitles,
         kFirstLines},
        {"count_too_low",
         [](fx::SetBytes& s) { s.count = 2; },
         nullptr,
         {"counts 2 cards, but the file holds 3"},
         kTitles,
         kFirstLines},
        {"count_negative",
         [](fx::SetBytes& s) { s.count = -1; },
         nullptr,
         {"counts -1 cards"},
         kTitles,
         kFirstLines},
        {"index_ends_in_a_slot",
         [](fx::SetBytes& s) { s.index_tail = "abc"; },
         nullptr,
         {"ends with 3 bytes of an incomplete slot"},
         kTitles,
         kFirstLines},
        {"record_out_of_range",
         [](fx::SetBytes& s) { s.cards[1].record = 9; },
         nullptr,
         {"card 2 ('Berg'): record 9 is out of the range 0..3",
          "lies beyond the end of the data file", "record 1 is neither"},
         kTitles,
         {"Adler 1", "", "Zorn 1"}},
        {"record_used_twice",
         [](fx::SetBytes& s) { s.cards[2].record = 0; },
         nullptr,
         {"card 3 ('Zorn'): record 0 is also card 1 ('Adler')'s", "record 3 is neither"},
         kTitles,
         {"Adler 1", "Berg 1", "Adler 1"}},
        {"record_truncated",
         [](fx::SetBytes& s) {
             s.records.pop_back();
             s.data_tail = kit::field("Zorn 1") + std::string(20, '\0');
         },
         nullptr,
         {"card 3 ('Zorn'): record 3 is cut short"},
         kTitles,
         kFirstLines},
        {"free_entry_of_a_card",
         [](fx::SetBytes& s) {
             s.free = std::vector<int16_t>{1, 1};
         },
         nullptr,
         {"free-list entry 1: record 1 is used by card 2 ('Berg')", "record 2 is neither"},
         kTitles,
         kFirstLines},
        {"free_count_beyond_words",
         [](fx::SetBytes& s) {
             s.free = std::vector<int16_t>{3, 2};
         },
         nullptr,
         {"the free list counts 3 records, but the file holds 1"},
         kTitles,
         kFirstLines},
        {"free_entry_out_of_range",
         [](fx::SetBytes& s) {
             s.free = std::vector<int16_t>{1, 40};
         },
         nullptr,
         {"free-list entry 1: record 40 is out of the range 0..3", "record 2 is neither"},
         kTitles,
         kFirstLines},
        {"free_entry_twice",
         [](fx::SetBytes& s) {
             s.free = std::vector<int16_t>{2, 2, 2};
         },
         nullptr,
         {"free-list entry 2: record 2 is listed before, as entry 1", "record 4 is neither"},
         kTitles,
         kFirstLines},
        {"free_list_without_count",
         [](fx::SetBytes& s) { s.free = std::vector<int16_t>{}; },
         nullptr,
         {"the free-list file has 0 bytes", "record 2 is neither"},
         kTitles,
         kFirstLines},
        {"order_broken",
         [](fx::SetBytes& s) { std::swap(s.cards[0], s.cards[1]); },
         nullptr,
         {"card 2 ('Adler') stands after card 1 ('Berg'), but its key comes first"},
         kTitles,
         kFirstLines},
        {"title_without_nul",
         [](fx::SetBytes& s) { s.cards[2].title = "Z" + std::string(30, 'z'); },
         nullptr,
         {"card 3 ('Z" + std::string(29, 'z') + "'): the title has no NUL"},
         {"Adler", "Berg", "Z" + std::string(29, 'z')},
         kFirstLines},
        {"line_without_nul",
         [](fx::SetBytes& s) { s.records[3][2] = std::string(kit::kLineSize, 'x'); },
         nullptr,
         {"card 3 ('Zorn'): line 3 has no NUL"},
         kTitles,
         kFirstLines},
        {"temporary_index_left",
         nullptr,
         [](const fs::path& dta) {
             fs::copy_file(fs::path(dta).replace_extension(".NDX"),
                           fs::path(dta).replace_extension(".TMP"));
         },
         {"the temporary index STANDARD.TMP is left"},
         kTitles,
         kFirstLines},
        {"index_only_as_temporary",
         nullptr,
         [](const fs::path& dta) {
             fs::rename(fs::path(dta).replace_extension(".NDX"),
                        fs::path(dta).replace_extension(".TMP"));
         },
         {"the index file STANDARD.NDX is missing; the temporary STANDARD.TMP would take its "
          "place"},
         kTitles,
         kFirstLines},
    };
    return table;
}

// Found by googletest through the namespace of Damage, so it must stay beside the struct. Without
// it a failing case would print as raw bytes instead of its name.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

// ExchangeTest is a googletest fixture already, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class CheckRepairTest : public ExchangeTest, public ::testing::WithParamInterface<Damage> {};

// Reads the set through the library and not through the command. A failed read is recorded but
// does not stop the test; the caller's check of the size keeps it from indexing too far.
std::vector<exchange::Card> cards_of(const fs::path& dta) {
    exchange::CardSet set;
    EXPECT_EQ(exchange::card_set_locate(dta.string(), &set), "");
    std::vector<exchange::Card> cards;
    EXPECT_EQ(exchange::cards_read(set, &cards), "");
    return cards;
}

TEST_P(CheckRepairTest, CheckNamesTheDamageAndRepairMakesTheSetConsistent) {
    const Damage& d = GetParam();
    fs::path dta = dir / "STANDARD.DTA";
    fx::SetBytes s = whole_set();
    if (d.bytes)
        d.bytes(s);
    fx::write_set(dta, s);
    if (d.files)
        d.files(dta);
    std::array<std::string, 4> damaged = fx::set_files(dta);

    fx::Run check = fx::orva({"cards", "check", dta.string()});
    EXPECT_EQ(check.status, 1) << check.out;
    for (const std::string& line : d.reported)
        EXPECT_NE(check.out.find(line), std::string::npos) << "missing: " << line << "\nin:\n"
                                                           << check.out;

    fx::Run repair = fx::orva({"cards", "repair", dta.string()});
    ASSERT_EQ(repair.status, 0) << repair.err;
    EXPECT_NE(repair.out.find("STANDARD.DT~"), std::string::npos) << repair.out;
    fx::Run again = fx::orva({"cards", "check", dta.string()});
    EXPECT_EQ(again.status, 0) << again.out;

    std::vector<exchange::Card> cards = cards_of(dta);
    ASSERT_EQ(cards.size(), d.titles_after.size());
    for (size_t k = 0; k < cards.size(); ++k) {
        EXPECT_EQ(cards[k].title, d.titles_after[k]);
        EXPECT_EQ(cards[k].lines[0], d.first_lines_after[k]);
    }
    // The originals are kept byte for byte under names the accessory never opens.
    const char* kept[4] = {".DT~", ".ND~", ".TM~", ".FR~"};
    for (int i = 0; i < 4; ++i)
        if (!damaged[i].empty()) {
            EXPECT_EQ(kit::host_read(fs::path(dta).replace_extension(kept[i])), damaged[i])
                << kept[i];
        }
}

INSTANTIATE_TEST_SUITE_P(Damages, CheckRepairTest, ::testing::ValuesIn(damages()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExchangeTest, AConsistentSetPassesTheCheckAndRepairLeavesItAlone) {
    fs::path dta = dir / "STANDARD.DTA";
    fx::write_set(dta, whole_set());
    std::array<std::string, 4> before = fx::set_files(dta);
    fx::Run check = fx::orva({"cards", "check", (dir / "standard").string()});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "sound: 3 cards, 1 free records\n");
    fx::Run repair = fx::orva({"cards", "repair", dta.string()});
    EXPECT_EQ(repair.status, 0);
    EXPECT_EQ(fx::set_files(dta), before);
    EXPECT_FALSE(fs::exists(dir / "STANDARD.DT~"));
}

// Kept originals of earlier repairs are never in the way nor overwritten: each later repair
// keeps its own in a new folder beside the set.
TEST_F(ExchangeTest, ARepairRunsAgainAndKeepsWhatEarlierOnesKept) {
    fs::path dta = dir / "STANDARD.DTA";
    kit::host_write(dir / "STANDARD.ND~", "earlier");
    for (int16_t count : {7, 8}) {
        fx::SetBytes s = whole_set();
        s.count = count;
        fx::write_set(dta, s);
        std::array<std::string, 4> damaged = fx::set_files(dta);
        fx::Run repair = fx::orva({"cards", "repair", dta.string()});
        ASSERT_EQ(repair.status, 0) << repair.err;
        fs::path kept = dir / ("STANDARD.~" + std::to_string(count - 6));
        EXPECT_NE(repair.out.find(kept.filename().string() + "/STANDARD.ND~"), std::string::npos)
            << repair.out;
        EXPECT_EQ(kit::host_read(kept / "STANDARD.ND~"), damaged[1]);
        EXPECT_EQ(kit::host_read(kept / "STANDARD.DT~"), damaged[0]);
        EXPECT_EQ(fx::orva({"cards", "check", dta.string()}).status, 0);
    }
    EXPECT_EQ(kit::host_read(dir / "STANDARD.ND~"), "earlier");
    EXPECT_FALSE(fs::exists(dir / "STANDARD.DT~"));
}

TEST_F(ExchangeTest, CheckOfNoSetIsABadCommandLine) {
    EXPECT_EQ(fx::orva({"cards", "check", (dir / "NOTHERE.DTA").string()}).status, 2);
    EXPECT_EQ(fx::orva({"cards", "check", (dir / "nofolder" / "X.DTA").string()}).status, 2);
    EXPECT_EQ(fx::orva({"cards", "check", (dir / "LONGERTHAN8.DTA").string()}).status, 2);
    // What an interrupted deletion leaves, an index and a free list without the data file, is no
    // set for the card file either, and every command that reads a set agrees.
    fs::path left = dir / "LEFT.DTA";
    fx::write_set(left, whole_set());
    fs::remove(left);
    std::array<std::string, 4> before = fx::set_files(left);
    const std::pair<const char*, int> commands[] = {{"check", 2}, {"export", 2}, {"repair", 1}};
    for (auto [command, status] : commands) {
        fx::Run run = fx::orva({"cards", command, left.string()});
        EXPECT_EQ(run.status, status) << command;
        EXPECT_NE(run.err.find("there is no card file set"), std::string::npos)
            << command << ": " << run.err;
    }
    EXPECT_EQ(fx::set_files(left), before);
}

} // namespace
