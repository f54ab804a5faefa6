// Title keys and their order, and insert, delete, search and the letter tabs on a real index.
#include "card_fixture.h"

#include "cardfile/commands.h"
#include "cardfile/index.h"

namespace {

// Returns a copy of the key that card_make_key writes into the local buffer, so a test can compare
// it by value. CARD_KEY_SIZE must leave room for the longest key and its NUL.
std::string key_of(const char* title) {
    char key[CARD_KEY_SIZE];
    card_make_key(title, key);
    return key;
}

// Object numbers of the letter items, as MENUTREE holds them.
constexpr int16_t ITEM_J = 45, ITEM_S = 51, ITEM_SCH = 52, ITEM_ST = 53, ITEM_Z = 60;

} // namespace

TEST(CardKey, FoldsUmlautsAndLowerCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"\x8E"
         "pfel",
         "AEPFEL"}, // Äpfel
        {"M\x9A"
         "LLER",
         "MUELLER"}, // MÜLLER
        {"m\x81"
         "ller",
         "MUELLER"}, // müller
        {"Gr\x94\xE1"
         "e",
         "GROESSE"}, // Größe
        {"\x99"
         "l \x84",
         "OEL AE"}, // Öl ä
        {"Zebra 12!", "ZEBRA 12!"},
        {"\x82t\x82", "\x82T\x82"}, // é stays
        {"", ""},
    };
    for (auto& [title, key] : cases)
        EXPECT_EQ(key_of(title), key) << title;
    // The longest case: each sharp s becomes two letters, so a full title of 30 characters gives a
    // key of 60.
    EXPECT_EQ(key_of(std::string(30, '\xE1').c_str()), std::string(60, 'S'));
}

TEST(CardKey, ComparesBytesUnsignedAndShorterFirst) {
    struct Case {
        const char *a, *b;
        int16_t greater;
    };
    const Case cases[] = {
        {"APPLE", "AEPFEL", 1}, {"AEPFEL", "APPLE", 0}, {"MUELLER", "MUELLER", 0},
        {"MA", "MAIER", 0},     {"MAIER", "MA", 1},     {"\x82", "Z", 1},
        {" Z", "A", 0},         {"9", "A", 0},          {"", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(card_key_greater(c.a, c.b), c.greater) << c.a << " > " << c.b;
}

class Index : public CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        open_set();
    }

    void insert_all(std::initializer_list<const char*> titles) {
        for (const char* t : titles)
            insert(t);
    }

    // The search only settles the position; card_display must follow before front_title can read
    // the card found from CARDTREE.
    void search(const std::string& title) {
        fake::answer_dialogs({{title, 2}});
        card_search(1);
        card_display();
    }

    std::string front_title() const { return obj_text(CARDTREE, 35); }
};

TEST_F(Index, InsertKeepsFoldedOrderAndShowsTheNewCard) {
    insert_all({"Zebra", "apple",
                "\x8E"
                "pfel"});
    EXPECT_EQ(read_index(standard("NDX")), (std::vector<Slot>{{"\x8E"
                                                               "pfel",
                                                               2},
                                                              {"apple", 1},
                                                              {"Zebra", 0}}));
    EXPECT_EQ(card_pos, 1);
    EXPECT_EQ(front_title(), "\x8E"
                             "pfel");
    EXPECT_EQ(card_record, 2);
    EXPECT_EQ(fake::state.form_do_starts.back(), 1);
    EXPECT_EQ(obj_text(SEARCHTREE, 4), "Insert new card    ");
}

TEST_F(Index, ATitleIsStoredWithZerosBehindItsNul) {
    fake::state.form_do = [](int, OBJECT* tree) -> int16_t {
        char* field = obj_text_ptr(tree, 1);
        std::memset(field, 'Q', 30);
        // Three bytes are copied, the NUL included, so Q remains from the fourth byte on.
        // Comparing the whole index file shows whether those leftovers reached the disk.
        std::memcpy(field, "Ab", 3); // what an earlier, longer entry left stays behind the NUL
        return 2;
    };
    card_insert();
    EXPECT_EQ(read_host(standard("NDX")), index_bytes({{"Ab", 0}}));
}

TEST_F(Index, EqualKeysPutTheNewestFirstAndAnEmptyTitleFirstOfAll) {
    insert_all({"Meier", "Zoo"});
    insert("MEIER");
    // Both spellings fold to MEIER, so the new card goes in front of the equal key instead of
    // behind it. The empty key is smaller than every other and lands at position 1.
    EXPECT_EQ(titles(), (std::vector<std::string>{"MEIER", "Meier", "Zoo"}));
    EXPECT_EQ(card_pos, 1);
    EXPECT_EQ(card_record, 2);
    insert("");
    EXPECT_EQ(titles(), (std::vector<std::string>{"", "MEIER", "Meier", "Zoo"}));
}

TEST_F(Index, AReusedRecordStartsEmpty) {
    insert("A");
    // The text is written to record 0 on disk, which the delete then frees and the next insert
    // takes again. Reading the lines back from the file proves that the insert cleared the record
    // itself.
    std::strcpy(obj_text_ptr(CARDTREE, 9), "old text");
    card_write_lines(0);
    fake::answer_dialogs({{"", 2}});
    card_delete();
    card_display();
    insert("B");
    EXPECT_EQ(card_record, 0);
    card_read_lines(0);
    EXPECT_EQ(line(1), "");
}

TEST_F(Index, CancelledDialogsChangeNoFile) {
    insert("A");
    std::string index = read_host(standard("NDX")), free_list = read_host(standard("FRE"));
    fake::answer_dialogs({{"B", 3}});
    card_insert();
    fake::answer_dialogs({{"", 3}});
    card_delete();
    EXPECT_EQ(read_host(standard("NDX")), index);
    EXPECT_EQ(read_host(standard("FRE")), free_list);
    EXPECT_FALSE(fs::exists(standard("TMP")));
}

TEST_F(Index, SearchLandsExactlyOrOnTheNearestWithTheNotFoundBox) {
    insert_all({"Meier", "Maier", "M\x81ller", "Zebra"});
    struct Case {
        const char* title;
        const char* lands_on;
        int16_t box;
    };
    // In key order the cards are MAIER, MEIER, MUELLER, ZEBRA. A missing title lands on the next
    // higher card, as Ma does on Maier, or on the last one when nothing is higher, as with zz.
    const Case cases[] = {
        {"mueller", "M\x81ller", 0}, {"Zebra", "Zebra", 0}, {"zz", "Zebra", 1},
        {"Ma", "Maier", 1},          {"", "Maier", 1},      {"MAIER", "Maier", 0},
    };
    for (const Case& c : cases) {
        // A box left by the case before is marked for hiding, so that MAIER, an exact hit after
        // three misses, can end without one.
        card_nf_hide = card_nf_shown;
        search(c.title);
        EXPECT_EQ(front_title(), c.lands_on) << c.title;
        EXPECT_EQ(card_nf_shown, c.box) << c.title;
    }
    EXPECT_EQ(obj_text(SEARCHTREE, 4), "Card name for search ? ");
}

TEST_F(Index, SearchOfASingleCardLandsOnIt) {
    insert("Only");
    search("Aaa");
    EXPECT_EQ(card_pos, 1);
    EXPECT_EQ(card_nf_shown, 1);
}

TEST_F(Index, LetterTabsLandOnTheFirstCardOfTheirPrefix) {
    insert_all({"Kahn", "Schulz", "Sturm", "Stein", "Adam"});
    // The keys run ADAM, KAHN, SCHULZ, STEIN, STURM. J has no card and goes on to Kahn; Z has none
    // behind it and stays on the last card. Unlike a title search, neither miss shows the
    // not-found box.
    const std::pair<int16_t, const char*> cases[] = {
        {ITEM_ST, "Stein"}, {ITEM_SCH, "Schulz"}, {ITEM_J, "Kahn"},
        {ITEM_S, "Schulz"}, {ITEM_Z, "Sturm"},
    };
    for (auto& [item, title] : cases) {
        card_letter_tab(item);
        EXPECT_EQ(front_title(), title) << item;
        EXPECT_EQ(card_nf_shown, 0);
    }
}

TEST_F(Index, WithoutCardsDeleteAndSearchSayNoCardsAndALetterTabDoesNothing) {
    card_delete();
    card_search(1);
    card_letter_tab(ITEM_S);
    ASSERT_EQ(fake::state.alerts.size(), 2u);
    for (const std::string& alert : fake::calls("form_alert"))
        EXPECT_EQ(alert, "form_alert 1 [3][ No cards in index     ][ GO ON  ]");
    EXPECT_EQ(fake::state.form_do_calls, 0);
}

TEST_F(Index, DeleteAsksWithTheTitleAndCancelAsDefault) {
    insert_all({"Alpha", "Beta"});
    card_pos = 2;
    card_display();
    uint16_t flags_during[2] = {};
    // The flags are sampled while the dialog is up, because card_delete moves DEFAULT from object
    // 2 to object 3 only for that time. It must be put back afterwards, since insert and search
    // use the same tree.
    fake::state.form_do = [&](int, OBJECT* tree) -> int16_t {
        flags_during[0] = tree[2].ob_flags & DEFAULT;
        flags_during[1] = tree[3].ob_flags & DEFAULT;
        EXPECT_EQ(obj_text(tree, 1), "Beta");
        EXPECT_EQ(obj_text(tree, 4), "Delete the card from list   ");
        return 2;
    };
    card_delete();
    EXPECT_EQ(flags_during[0], 0);
    EXPECT_EQ(flags_during[1], DEFAULT);
    EXPECT_EQ(SEARCHTREE[2].ob_flags & DEFAULT, DEFAULT);
    EXPECT_EQ(SEARCHTREE[3].ob_flags & DEFAULT, 0);
    EXPECT_EQ(fake::state.form_do_starts.back(), -1);
    EXPECT_EQ(titles(), std::vector<std::string>{"Alpha"});
}

TEST_F(Index, DeletingTheLastOfFiveLeavesCardFourInFront) {
    insert_all({"A", "B", "C", "D", "E"});
    card_pos = 5;
    card_display();
    fake::answer_dialogs({{"", 2}});
    card_delete();
    card_display();
    // Position 5 no longer exists once four cards are left, so the position has to come down to
    // the new last card.
    EXPECT_EQ(card_pos, 4);
    EXPECT_EQ(front_title(), "D");
}

TEST_F(Index, DeletingTheOnlyCardLeavesAnEmptyIndexAndItsRecordFree) {
    insert("Solo");
    fake::answer_dialogs({{"", 2}});
    card_delete();
    EXPECT_EQ(read_host(standard("NDX")), index_bytes({}));
    // The list holds its count first and then the entries: one free record, number 0. With no
    // cards left, the position becomes 0, as positions otherwise start at 1.
    EXPECT_EQ(read_host(standard("FRE")), free_bytes({1, 0}));
    card_display();
    EXPECT_EQ(card_pos, 0);
}

TEST_F(Index, AFullIndexRefusesAnotherCardAndChangesNothing) {
    card_close_set();
    std::vector<Slot> cards;
    for (int i = 0; i < 32767; i++)
        cards.push_back({"Card", static_cast<int16_t>(i)});
    std::string full = index_bytes(cards);
    write_host(standard("NDX"), full);
    open_set();
    ASSERT_EQ(card_count, 32767);
    insert("One more");
    EXPECT_EQ(fake::state.form_do_calls, 0);
    ASSERT_EQ(fake::state.alerts.size(), 1u);
    EXPECT_NE(fake::state.alerts[0].find("32767"), std::string::npos);
    EXPECT_EQ(card_count, 32767);
    EXPECT_EQ(read_host(standard("NDX")), full);
    EXPECT_FALSE(fs::exists(standard("TMP")));
}

TEST_F(Index, AFullIndexTakesADeleteAndThenAnInsertAgain) {
    card_close_set();
    std::vector<Slot> cards;
    for (int i = 0; i < 32767; i++) {
        char title[16];
        std::snprintf(title, sizeof title, "Card %05d", i);
        cards.push_back({title, static_cast<int16_t>(i)});
    }
    write_host(standard("NDX"), index_bytes(cards));
    open_set();
    card_pos = 32767;
    card_display();
    fake::answer_dialogs({{"", 2}});
    card_delete();
    EXPECT_EQ(card_count, 32766);
    insert("Card 16000x");
    EXPECT_EQ(card_count, 32767);
    EXPECT_EQ(card_pos, 16002);
    EXPECT_EQ(card_record, 32766);
    EXPECT_TRUE(fake::state.errors.empty());
}
