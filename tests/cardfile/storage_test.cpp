// The four files of a card file set: names, opening, data records, the free list, damaged
// files, and the steps of an insert or a delete failing or interrupted.
#include "card_fixture.h"

#include "cardfile/commands.h"
#include "cardfile/display.h"
#include "cardfile/index.h"

using Storage = CardTest;

TEST_F(Storage, ExtensionReplacesOrAppends) {
    struct Case {
        const char* path;
        int16_t kind;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\PLANOX\\CARDFILE\\STANDARD.DTA", CARD_EXT_NDX, "C:\\PLANOX\\CARDFILE\\STANDARD.NDX"},
        {"C:\\CARDS.TXT", CARD_EXT_TMP, "C:\\CARDS.TMP"},
        {"C:\\CARDS.X", CARD_EXT_FRE, "C:\\CARDS.FRE"},
        {"C:\\MY.DIR\\CARDS", CARD_EXT_DTA, "C:\\MY.DIR\\CARDS.DTA"},
        {"C:\\CARDS.", CARD_EXT_NDX, "C:\\CARDS.NDX"},
        {"CARDS", CARD_EXT_DTA, "CARDS.DTA"},
    };
    for (const Case& c : cases) {
        std::strcpy(card_path, c.path);
        card_set_extension(c.kind);
        EXPECT_STREQ(card_path, c.expected) << c.path;
    }
}

TEST_F(Storage, AnOpenSetIsNotOpenedTwice) {
    open_set();
    write_host(standard("NDX"), index_bytes({{"A", 0}}));
    EXPECT_EQ(card_open_index(), 1);
    EXPECT_EQ(card_count, 0);
}

TEST_F(Storage, DataFileWithoutIndexReusesRecordsFromZero) {
    write_host(standard("DTA"), record_bytes({"old"}) + record_bytes({"older"}));
    open_set();
    EXPECT_EQ(card_count, 0);
    EXPECT_EQ(card_pop_free(), 0);
}

TEST_F(Storage, LinesOfARecordRoundTripAndBeyondTheEndReadEmpty) {
    open_set();
    std::strcpy(obj_text_ptr(CARDTREE, 9), "first line");
    std::strcpy(obj_text_ptr(CARDTREE, 15), "seventh line");
    card_write_lines(2);
    EXPECT_EQ(fs::file_size(standard("DTA")), 3u * 217u);
    for (int k = 1; k <= 7; k++)
        std::strcpy(obj_text_ptr(CARDTREE, static_cast<int16_t>(8 + k)), "stale");
    card_read_lines(2);
    EXPECT_EQ(line(1), "first line");
    EXPECT_EQ(line(2), "");
    EXPECT_EQ(line(7), "seventh line");
    card_read_lines(9);
    for (int k = 1; k <= 7; k++)
        EXPECT_EQ(line(k), "") << k;
    EXPECT_TRUE(fake::state.errors.empty());
}

TEST_F(Storage, FreeListReuseAfterDeletingTheSecondOfThree) {
    open_set();
    fake::answer_dialogs({{"A", 2}, {"B", 2}, {"C", 2}, {"", 2}, {"D", 2}});
    card_insert();
    card_insert();
    card_insert();
    EXPECT_EQ(read_host(standard("FRE")), free_bytes({0}));
    card_pos = 2;
    card_display();
    card_delete();
    EXPECT_EQ(read_host(standard("FRE")), free_bytes({1, 1}));
    card_insert();
    EXPECT_EQ(read_index(standard("NDX")), (std::vector<Slot>{{"A", 0}, {"C", 2}, {"D", 1}}));
    EXPECT_EQ(read_host(standard("FRE")), free_bytes({0, 1}));
}

// ---- damaged and foreign files ----

TEST_F(Storage, IndexCountIsBoundedByTheSlotsPresent) {
    struct Case {
        int claimed;
        int slots;
        int16_t expected;
    };
    const Case cases[] = {{5, 3, 3}, {-1, 4, 4}, {-32768, 0, 0}, {2, 5, 2}, {1000, 999, 999}};
    for (const Case& c : cases) {
        std::vector<Slot> cards;
        for (int i = 0; i < c.slots; i++)
            cards.push_back({"T" + std::to_string(i), static_cast<int16_t>(i)});
        write_index(index_bytes(cards, c.claimed));
        open_set();
        EXPECT_EQ(card_count, c.expected) << c.claimed << " claimed, " << c.slots << " slots";
        card_close_set();
    }
}

TEST_F(Storage, ShortIndexFileGivesNoCards) {
    write_index(word(3) + "abc");
    open_set();
    EXPECT_EQ(card_count, 0);
}

TEST_F(Storage, TitlesAndLinesWithoutNulKeepThirtyCharacters) {
    std::string index = index_bytes({}, 1) + std::string(kit::kLineSize, 'T') + word(0);
    write_host(standard("NDX"), index);
    write_host(standard("DTA"), std::string(kit::kRecordSize, 'L'));
    open_set();
    card_display();
    EXPECT_EQ(obj_text(CARDTREE, 35), std::string(30, 'T'));
    for (int k = 1; k <= 7; k++)
        EXPECT_EQ(line(k), std::string(30, 'L'));
}

TEST_F(Storage, ARecordTruncatedByTheEndOfTheFileReadsWhatIsThere) {
    write_host(standard("DTA"), field("one") + "tw");
    open_set();
    card_read_lines(0);
    EXPECT_EQ(line(1), "one");
    EXPECT_EQ(line(2), "tw");
    EXPECT_EQ(line(3), "");
}

TEST_F(Storage, NegativeRecordNumberIsReportedNotRead) {
    write_index(index_bytes({{"Bad", -2}}));
    open_set();
    card_display();
    EXPECT_EQ(obj_text(CARDTREE, 35), "Bad");
    EXPECT_EQ(fake::state.errors, std::vector<int16_t>{25});
    EXPECT_EQ(line(1), "");
}

TEST_F(Storage, DeletingACardWithANegativeRecordGivesNothingBack) {
    write_index(index_bytes({{"Bad", -2}, {"Good", 0}}));
    write_host(standard("FRE"), free_bytes({0}));
    open_set();
    card_display();
    fake::answer_dialogs({{"", 2}});
    card_delete();
    EXPECT_EQ(read_index(standard("NDX")), (std::vector<Slot>{{"Good", 0}}));
    EXPECT_EQ(read_host(standard("FRE")), free_bytes({0}));
}

TEST_F(Storage, FreeCountBeyondItsFileOrNegativeReusesNothing) {
    for (const std::string& list : {free_bytes({9, 4}), free_bytes({-3, 7})}) {
        write_index(index_bytes({{"A", 0}}));
        write_host(standard("FRE"), list);
        open_set();
        EXPECT_EQ(card_pop_free(), 1);
        card_close_set();
    }
}

// Every card of a full set deleted: the list holds all 32767 records and the opening keeps it
// whole (its counter has to pass 32767).
TEST_F(Storage, AFreeListOfEveryRecordIsKeptWholeAtOpening) {
    std::vector<int> words{CARD_MAX_COUNT};
    for (int r = CARD_MAX_COUNT - 1; r >= 0; r--)
        words.push_back(r);
    write_index(index_bytes({}));
    write_host(standard("DTA"), std::string(size_t(CARD_MAX_COUNT) * 217, '\0'));
    write_host(standard("FRE"), free_bytes(words));
    open_set();
    EXPECT_EQ(read_host(standard("FRE")), free_bytes(words));
    EXPECT_EQ(card_pop_free(), 0);
    EXPECT_TRUE(fake::state.errors.empty());
}

// ---- failures and interruptions of insert and delete ----

// A write the list did not take: the record is neither taken nor given, and the list goes on
// from what it holds.
TEST_F(Storage, AFreeListWhoseWriteFailsTakesAndGivesNoRecord) {
    write_index(index_bytes({{"A", 0}}));
    write_host(standard("FRE"), free_bytes({1, 1}));
    open_set();
    host::dos::fault_fail_at(4, DOS_DISK_FULL); // the top's seek and read, the count's seek, write
    EXPECT_EQ(card_pop_free(), -1);
    host::dos::fault_fail_at(2, DOS_DISK_FULL); // the entry's seek and write
    EXPECT_EQ(card_push_free(2), 0);
    host::dos::faults_reset();
    EXPECT_EQ(fake::state.errors, (std::vector<int16_t>{DOS_DISK_FULL, DOS_DISK_FULL}));
    EXPECT_EQ(card_pop_free(), 1);
    card_close_set();
    EXPECT_EQ(read_host(standard("FRE")), free_bytes({0, 1}));
}

TEST_F(Storage, ANewIndexWhoseCloseFailsDoesNotReplaceTheOldOne) {
    write_index(index_bytes({{"Kept", 0}}));
    open_set();
    ASSERT_EQ(card_create_temp(), 1);
    card_write_temp_header(0);
    host::dos::fault_fail_at(2, DOS_DISK_FULL); // the write of the pending slots, then the close
    EXPECT_EQ(card_replace_index(), 0);
    host::dos::faults_reset();
    EXPECT_EQ(fake::state.errors, std::vector<int16_t>{DOS_DISK_FULL});
    EXPECT_EQ(read_index(standard("NDX")), (std::vector<Slot>{{"Kept", 0}}));
    EXPECT_EQ(card_count, 1);
    EXPECT_FALSE(fs::exists(standard("TMP")));
}

// ---- a set that can only be read ----

// A set on a folder or disk that refuses every write: DOS answers access denied (5) to an
// open for writing, a create, a write, a delete and a rename.
class ReadOnly : public CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        write_host(standard("DTA"), record_bytes({"a's line"}) + record_bytes({"b's line"}));
        write_index(index_bytes({{"Adler", 0}, {"Berg", 1}}));
        write_host(standard("FRE"), free_bytes({0}));
    }

    // Opens the set with writes refused; the files as they were before.
    std::vector<std::string> open_read_only() {
        std::vector<std::string> files;
        for (const char* ext : {"DTA", "NDX", "FRE", "TMP"})
            files.push_back(fs::exists(standard(ext)) ? read_host(standard(ext)) : "absent");
        host::dos::fault_deny_writes();
        open_set();
        return files;
    }

    std::vector<std::string> files_now() const {
        std::vector<std::string> files;
        for (const char* ext : {"DTA", "NDX", "FRE", "TMP"})
            files.push_back(fs::exists(standard(ext)) ? read_host(standard(ext)) : "absent");
        return files;
    }
};

const char kReadOnlyAlert[] =
    "[3][ This cardfile is read-only: | it cannot be changed    ! ][ GO ON  ]";

TEST_F(ReadOnly, TheCardsAreShownAndSearched) {
    std::vector<std::string> before = open_read_only();
    EXPECT_EQ(card_read_only, 1);
    EXPECT_EQ(card_count, 2);
    card_pos = 2;
    card_display();
    EXPECT_EQ(line(1), "b's line");
    fake::answer_dialogs({{"adler", 2}});
    card_search(1);
    EXPECT_EQ(card_pos, 1);
    EXPECT_EQ(card_nf_show, 0);
    EXPECT_TRUE(fake::state.errors.empty());
    EXPECT_TRUE(fake::state.alerts.empty());
    card_close_set();
    EXPECT_EQ(files_now(), before);
}

// Each change is refused before anything is asked or written, with the one alert.
TEST_F(ReadOnly, EveryChangeIsRefusedWithAnAlertAndNothingChanges) {
    struct Change {
        const char* name;
        void (*run)();
    };
    const Change changes[] = {
        {"Return on the card", [] { card_key(KEY_RETURN); }},
        {"a click on a line",
         [] {
             fake::state.find_result = 11;
             card_click(100, 100);
         }},
        {"New card", card_insert},
        {"Delete (card)", card_delete},
        {"File / Delete", card_cmd_delete_file},
    };
    std::vector<std::string> before = open_read_only();
    card_display();
    for (const Change& change : changes) {
        fake::forget_calls();
        fake::answer_dialogs({{"Zander", 2}});
        fake::state.alerts.clear();
        change.run();
        ASSERT_EQ(fake::state.alerts.size(), 1u) << change.name;
        EXPECT_EQ(fake::state.alerts[0], kReadOnlyAlert) << change.name;
        EXPECT_EQ(fake::state.form_do_calls, 0) << change.name;
        EXPECT_EQ(card_editing, 0) << change.name;
        EXPECT_TRUE(fake::state.errors.empty()) << change.name;
        EXPECT_EQ(card_count, 2) << change.name;
        EXPECT_EQ(card_set_open(), 1) << change.name;
    }
    card_close_set();
    EXPECT_EQ(files_now(), before);
}

// What an interrupted insert left is read as the opening would take it, and left as it is.
TEST_F(ReadOnly, ATemporaryIndexIsReadAsTheOpeningWouldTakeItAndLeft) {
    const std::string taken = index_bytes({{"Adler", 0}, {"Berg", 1}, {"Christ", 2}});
    struct Case {
        bool index_there;
        int16_t cards;
    };
    for (Case c : {Case{true, 2}, Case{false, 3}}) {
        if (!c.index_there)
            fs::remove(standard("NDX"));
        write_host(standard("TMP"), taken);
        std::vector<std::string> before = open_read_only();
        EXPECT_EQ(card_count, c.cards) << c.index_there;
        card_close_set();
        host::dos::faults_reset();
        EXPECT_EQ(files_now(), before) << c.index_there;
        EXPECT_TRUE(fake::state.errors.empty());
    }
}

// The folder and its files made read-only for real: no write permission, which the DOS
// services honour for root as well.
void make_read_only(const fs::path& dir) {
    for (const fs::directory_entry& file : fs::directory_iterator(dir))
        fs::permissions(file.path(), fs::perms::owner_read);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
}

TEST_F(ReadOnly, ARealReadOnlyFolderOpensForReadingAndRefusesChanges) {
    std::vector<std::string> before = files_now();
    make_read_only(cardfile_dir());
    ASSERT_EQ(card_open_set(1), 1);
    EXPECT_EQ(card_read_only, 1);
    EXPECT_EQ(card_count, 2);
    card_pos = 1;
    card_display();
    EXPECT_EQ(line(1), "a's line");
    card_key(KEY_RETURN);
    fake::answer_dialogs({{"Zander", 2}});
    card_insert();
    EXPECT_EQ(card_editing, 0);
    EXPECT_EQ(fake::state.form_do_calls, 0);
    ASSERT_EQ(fake::state.alerts.size(), 2u);
    EXPECT_EQ(fake::state.alerts[1], kReadOnlyAlert);
    EXPECT_TRUE(fake::state.errors.empty());
    card_close_set();
    fs::permissions(cardfile_dir(), fs::perms::owner_all);
    EXPECT_EQ(files_now(), before);
}

// Chosen in Open File, a set that can only be read is there: it is not offered for creation.
TEST_F(ReadOnly, OpenFileTakesASetThatCanOnlyBeRead) {
    std::vector<std::string> before = open_read_only();
    fake::state.alerts.clear();
    fake::state.selector_answers.push_back({"C:\\PLANOX\\CARDFILE\\*.DTA", "STANDARD.DTA", 1});
    card_cmd_open_file();
    EXPECT_TRUE(fake::state.alerts.empty());
    EXPECT_EQ(card_set_open(), 1);
    EXPECT_EQ(card_read_only, 1);
    EXPECT_EQ(card_count, 2);
    card_close_set();
    EXPECT_EQ(files_now(), before);
}
