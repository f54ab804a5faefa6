// orva cards import: cards are added by the accessory's own insert (order of keys, records
// taken from the free list), all of them or none, and a refusal writes nothing at all.
#include "exchange_fixture.h"
#include "tests/kit/card_set.h"
#include "tests/kit/drive.h"

#include "exchange/set/cards_import.h"

#include "host/dos/faults.h"
#include "support/dos/dos.h"

#include <algorithm>

namespace {

namespace fs = std::filesystem;
using fx::lines;

// Rows under this header need all eight fields, so a card with nothing but a title still ends in
// seven commas.
const std::string kHeader = "title,line1,line2,line3,line4,line5,line6,line7\r\n";

// The index entries of a set's NDX: titles (code page 437) and records.
std::vector<kit::Slot> entries_of(const fs::path& ndx_path) {
    return kit::index_slots(kit::host_read(ndx_path));
}

std::vector<kit::Slot> entries(const fs::path& dta) {
    return entries_of(fs::path(dta).replace_extension(".NDX"));
}

bool leftovers(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(".orva-"))
            return true;
    return false;
}

TEST_F(ExchangeTest, ImportIntoANewSetInsertsInKeyOrderWithRecordsInTheOrderTyped) {
    kit::host_write(dir / "in.csv",
                    kHeader + "Zebra,z1,,,,,,\r\napple,a1,,,,,,\r\nÄpfel,,,,,,,ä7\r\n");
    fs::path dta = dir / "NEW.DTA";
    fx::Run run = fx::orva({"cards", "import", (dir / "in.csv").string(), dta.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    using E = kit::Slot;
    EXPECT_EQ(entries(dta), (std::vector<E>{{"\x8E"
                                             "pfel",
                                             2},
                                            {"apple", 1},
                                            {"Zebra", 0}}));
    std::string data = kit::host_read(dta);
    ASSERT_EQ(data.size(), 3 * kit::kRecordSize);
    EXPECT_EQ(data.substr(0, kit::kLineSize), kit::field("z1"));
    EXPECT_EQ(data.substr(2 * kit::kRecordSize + 6 * kit::kLineSize, kit::kLineSize),
              kit::field("\x84"
                         "7"));
    EXPECT_EQ(fx::orva({"cards", "check", dta.string()}).status, 0);
    EXPECT_FALSE(leftovers(dir));
}

TEST_F(ExchangeTest, ImportTakesTheFreeListsTopRecordAndPutsAnEqualKeyFirst) {
    fs::path dta = dir / "STANDARD.DTA";
    fx::SetBytes s;
    s.cards = {{"Meier", 0}, {"Zorn", 2}};
    s.records = {lines({"old Meier"}), lines({"deleted"}), lines({"Zorn"})};
    s.free = std::vector<int16_t>{1, 1};
    fx::write_set(dta, s);
    kit::host_write(dir / "in.json", "[{\"title\": \"MEIER\", \"lines\": [\"new\"]}]");
    ASSERT_EQ(fx::orva({"cards", "import", (dir / "in.json").string(), dta.string()}).status, 0);
    using E = kit::Slot;
    EXPECT_EQ(entries(dta), (std::vector<E>{{"MEIER", 1}, {"Meier", 0}, {"Zorn", 2}}));
    // The count is 0 again; word 1 still holds the record, as the accessory leaves it.
    EXPECT_EQ(kit::host_read(dir / "STANDARD.FRE"), kit::word(0) + kit::word(1));
    EXPECT_EQ(kit::host_read(dta).substr(kit::kRecordSize, kit::kLineSize), kit::field("new"));
}

TEST_F(ExchangeTest, RefusedCardsWriteNothingAndTheWaysPastThemWork) {
    fs::path dta = dir / "STANDARD.DTA";
    fx::SetBytes s;
    s.cards = {{"Adler", 0}};
    s.records = {lines({"a"})};
    fx::write_set(dta, s);
    std::array<std::string, 4> before = fx::set_files(dta);
    kit::host_write(dir / "in.csv",
                    kHeader + "Berg,,," + std::string(31, 'x') + ",,,,\r\nZorn €,,,,,,,\r\n");

    fx::Run refused = fx::orva({"cards", "import", (dir / "in.csv").string(), dta.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(
        refused.err.find("card 1 ('Berg'): the line 3 cannot be stored: it is 31 characters long"),
        std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("card 2 ('Zorn €'): the title cannot be stored"), std::string::npos);
    EXPECT_NE(refused.err.find("nothing was imported"), std::string::npos);
    EXPECT_EQ(fx::set_files(dta), before);
    EXPECT_FALSE(leftovers(dir));

    fx::Run past = fx::orva({"cards", "import", (dir / "in.csv").string(), dta.string(),
                             "--truncate", "--replace-unknown=E"});
    ASSERT_EQ(past.status, 0) << past.err;
    using E = kit::Slot;
    EXPECT_EQ(entries(dta), (std::vector<E>{{"Adler", 0}, {"Berg", 1}, {"Zorn E", 2}}));
    EXPECT_EQ(kit::host_read(dta).substr(kit::kRecordSize + 2 * kit::kLineSize, kit::kLineSize),
              std::string(30, 'x') + '\0');
}

TEST_F(ExchangeTest, BadCommandLinesAndSourcesAreRefusedBeforeAnythingIsWritten) {
    fs::path dta = dir / "STANDARD.DTA";
    kit::host_write(dir / "in.txt", "whatever");
    kit::host_write(dir / "bad.csv", kHeader + "A,1\r\n");
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string message;
    };
    std::vector<Case> cases{
        {{"cards", "import", (dir / "in.txt").string(), dta.string()}, 2, "say which format"},
        {{"cards", "import", (dir / "none.csv").string(), dta.string()}, 2, "cannot read"},
        {{"cards", "import", (dir / "bad.csv").string(), dta.string()},
         1,
         "line 2: the record has 2 fields"},
        {{"cards", "import", (dir / "in.txt").string(), dta.string(), "--format", "xml"},
         2,
         "--format wants"},
        {{"cards", "import", (dir / "bad.csv").string(), dta.string(), "--replace-unknown", "€"},
         2,
         "one character of code page 437"},
        {{"cards", "import", (dir / "bad.csv").string()}, 2, "wrong number of arguments"},
        {{"cards", "export", dta.string(), "--truncate"}, 2, "does not go with this command"},
        {{"cards", "import", (dir / "bad.csv").string(), (dir / "toolongname.dta").string(),
          "--format=csv"},
         1,
         "line 2: the record"},
        {{"cards", "frobnicate"}, 2, "no command of orva cards"},
        {{"cards", "check", dta.string(), "--drive", "x"}, 2, "is for orva days"},
    };
    for (const Case& c : cases) {
        fx::Run run = fx::orva(c.words);
        EXPECT_EQ(run.status, c.status) << c.words.back() << ": " << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(dta));
    EXPECT_FALSE(leftovers(dir));
}

// A set spelt in lower case on the host keeps its spelling: no second file of another case
// appears beside it, which the accessory's case-blind lookup could take instead.
TEST_F(ExchangeTest, ImportAndRepairKeepTheHostSpellingOfTheFiles) {
    fx::SetBytes s;
    s.cards = {{"Berg", 0}};
    s.records = {lines({"b"})};
    s.free = std::vector<int16_t>{0};
    fx::write_set(dir / "STANDARD.DTA", s);
    for (const char* ext : {"DTA", "NDX", "FRE"})
        fs::rename(dir / (std::string("STANDARD.") + ext),
                   dir / (std::string("standard.") + char(ext[0] | 32) + char(ext[1] | 32) +
                          char(ext[2] | 32)));
    kit::host_write(dir / "in.json", "[{\"title\": \"Adler\"}]");
    ASSERT_EQ(fx::orva({"cards", "import", (dir / "in.json").string(), (dir / "Standard").string()})
                  .status,
              0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"in.json", "standard.dta", "standard.fre",
                                               "standard.ndx"}));
    using E = kit::Slot;
    EXPECT_EQ(entries_of(dir / "standard.ndx"), (std::vector<E>{{"Adler", 1}, {"Berg", 0}}));

    std::string ndx = kit::host_read(dir / "standard.ndx");
    kit::host_write(dir / "standard.ndx", kit::word(9) + ndx.substr(2));
    ASSERT_EQ(fx::orva({"cards", "repair", (dir / "standard.ndx").string()}).status, 0);
    names.clear();
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // The free list is empty now, and so has no file.
    EXPECT_EQ(names, (std::vector<std::string>{"in.json", "standard.dta", "standard.dt~",
                                               "standard.fr~", "standard.ndx", "standard.nd~"}));
    EXPECT_EQ(entries_of(dir / "standard.ndx"), (std::vector<E>{{"Adler", 1}, {"Berg", 0}}));
}

// A DOS failure at any call of the import leaves the set as it was; without one every card
// is there.
TEST_F(ExchangeTest, ImportIsAllOrNothingWhicheverDosCallFails) {
    fs::path dta = dir / "STANDARD.DTA";
    fx::SetBytes s;
    s.cards = {{"Berg", 0}, {"Meier", 2}};
    s.records = {lines({"b"}), lines({"deleted"}), lines({"m"})};
    s.free = std::vector<int16_t>{1, 1};
    kit::host_write(dir / "in.csv", kHeader + "Adler,a,,,,,,\r\nZorn,z,,,,,,\r\nCarl,c,,,,,,\r\n");
    using E = kit::Slot;
    const std::vector<E> all{{"Adler", 1}, {"Berg", 0}, {"Carl", 4}, {"Meier", 2}, {"Zorn", 3}};
    int failed = 0, done = 0;
    for (uint32_t nth = 1; nth <= 160; ++nth) {
        for (const char* ext : {".DTA", ".NDX", ".TMP", ".FRE"})
            fs::remove(fs::path(dta).replace_extension(ext));
        fx::write_set(dta, s);
        std::array<std::string, 4> before = fx::set_files(dta);
        host::dos::faults_reset();
        host::dos::fault_fail_at(nth, DOS_ACCESS_DENIED);
        fx::Run run = fx::orva({"cards", "import", (dir / "in.csv").string(), dta.string()});
        if (run.status == 0) {
            ++done;
            EXPECT_EQ(entries(dta), all) << "call " << nth;
            EXPECT_EQ(fx::orva({"cards", "check", dta.string()}).status, 0) << "call " << nth;
        } else {
            ++failed;
            EXPECT_EQ(run.status, 1) << run.err;
            EXPECT_EQ(fx::set_files(dta), before) << "call " << nth << ": " << run.err;
        }
        EXPECT_FALSE(leftovers(dir)) << "call " << nth;
    }
    host::dos::faults_reset();
    EXPECT_GT(failed, 8); // the accessory's opening of the copy
    EXPECT_GT(done, 20);  // the calls after the last one the import makes
}

// The one-pass import gives the very files that inserting the cards one by one through the
// accessory gives, over sets of every shape the accessory takes in its stride.
TEST_F(ExchangeTest, OnePassGivesTheFilesOfInsertingCardByCard) {
    using exchange::Card;
    auto card = [](std::string title, std::string line1 = "", std::string line7 = "") {
        Card c;
        c.title = std::move(title);
        c.lines[0] = std::move(line1);
        c.lines[6] = std::move(line7);
        return c;
    };
    // Three of the cards share the key of Meier, so their order among themselves and against a
    // Meier already in the set is compared too.
    const std::vector<Card> cards{card("Meier", "new"),
                                  card("\x8E"
                                       "pfel"),
                                  card("MEIER", "", "7"),
                                  card(""),
                                  card("Zz"),
                                  card("apple"),
                                  card("Meier", "twice")};
    struct Shape {
        const char* what;
        std::optional<fx::SetBytes> set; // none: the set does not exist yet
    };
    // Seven cards are added. Eight free records leave one over, and the 99 lies beyond the eight
    // words that count; a single free record is used up by the first card. In that same set Meier
    // names record 2 although only one record is given.
    const std::vector<Shape> shapes{
        {"no set", std::nullopt},
        {"an empty set", fx::SetBytes{}},
        {"cards, no free list", fx::SetBytes{std::nullopt,
                                             {{"AEPFEL", 1}, {"Meier", 0}},
                                             {lines({"m"}), lines({"a"})},
                                             std::nullopt,
                                             "",
                                             ""}},
        {"more free records than cards to add, words beyond the count",
         fx::SetBytes{std::nullopt,
                      {{"Berg", 3}},
                      {lines({"x"}), lines({"y"}), lines({"z"}), lines({"b"}), lines({"w"}),
                       lines({"v"}), lines({"u"}), lines({"t"}), lines({"s"})},
                      std::vector<int16_t>{8, 0, 1, 2, 4, 5, 6, 7, 8, 99},
                      "",
                      ""}},
        {"fewer free records than cards, records past the data file's end",
         fx::SetBytes{std::nullopt,
                      {{"Meier", 2}, {"Zz", 0}},
                      {lines({"z"})},
                      std::vector<int16_t>{1, 1},
                      "",
                      "tail"}},
        {"a claimed count past the slots, a negative free count",
         fx::SetBytes{int16_t{9},
                      {{"a", 0}, {"b", 1}},
                      {lines({}), lines({})},
                      std::vector<int16_t>{-3},
                      "\x01\x02",
                      ""}},
        {"an index out of key order (card by card all the same)",
         fx::SetBytes{
             std::nullopt, {{"Zz", 0}, {"Berg", 1}}, {lines({}), lines({})}, std::nullopt, "", ""}},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.what);
        std::array<std::array<std::string, 4>, 2> files;
        for (int way = 0; way < 2; ++way) {
            // The folder is named by the first eight characters of the description and the way, so
            // a new shape must differ from the others within those eight, or they would share
            // files.
            fs::path folder = dir / (std::string(shape.what).substr(0, 8) + std::to_string(way));
            fs::create_directories(folder);
            fs::path dta = folder / "STANDARD.DTA";
            if (shape.set)
                fx::write_set(dta, *shape.set);
            exchange::CardSet set;
            ASSERT_EQ(exchange::card_set_locate(dta.string(), &set), "");
            exchange::ImportResult r = exchange::cards_import(
                &set, cards,
                way == 0 ? exchange::ImportWay::OnePass : exchange::ImportWay::CardByCard);
            ASSERT_EQ(r.error, "");
            files[way] = fx::set_files(dta);
        }
        // The two results are compared with each other, not with fixed bytes: inserting card by
        // card is the measure that the one pass has to meet.
        EXPECT_EQ(files[0], files[1]);
    }
}

} // namespace
