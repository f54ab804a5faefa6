// The set opened with the window's title, the card window's menu bar, the dialog routine and
// the information box, Exit, and the File menu's Open File, Delete and Standard with the item
// selector.
#include "card_fixture.h"

#include "cardfile/commands.h"
#include "cardfile/dialog.h"
#include "cardfile/index.h"
#include "shell/start.h"
#include "support/tones/tones.h"

// ---- the set and the window's title ----

using Set = CardTest;

TEST_F(Set, WindowTitleShowsThePathAndKeepsTheEndOfALongOne) {
    acc_card_win.handle = 3;
    std::strcpy(card_path, "C:\\PLANOX\\CARDFILE\\STANDARD.NDX");
    card_set_window_title();
    EXPECT_EQ(fake::window_title(), " ORVA Cardfile    : C:\\PLANOX\\CARDFILE\\STANDARD.DTA ");

    std::string path = "C:\\" + std::string(84, 'D') + "\\END.DTA"; // 95 characters
    std::strcpy(card_path, path.c_str());
    card_set_window_title();
    std::string title = fake::window_title();
    EXPECT_EQ(title.size(), 99u);
    EXPECT_EQ(title.substr(0, 23), " ORVA Cardfile    : ...");
    EXPECT_EQ(title.substr(title.size() - 10), "D\\END.DTA ");
}

TEST_F(Set, OpeningAMissingSetCreatesAnEmptyIndexAndDataFile) {
    ASSERT_EQ(card_open_set(0), 1);
    EXPECT_EQ(card_count, 0);
    EXPECT_EQ(read_host(standard("NDX")), index_bytes({}));
    EXPECT_EQ(read_host(standard("DTA")), "");
    EXPECT_FALSE(fs::exists(standard("FRE")));
    EXPECT_TRUE(fake::state.errors.empty());
}

TEST_F(Set, OtherOpenErrorsAreShownAndFail) {
    fs::create_directories(standard("DTA")); // a folder where the data file should be
    EXPECT_EQ(card_open_set(1), 0);
    EXPECT_EQ(fake::state.errors, std::vector<int16_t>{DOS_ACCESS_DENIED});
}

TEST_F(Set, DeleteCommandRemovesTheSetAndOffersTheSelector) {
    open_set();
    fake::answer_dialogs({{"A", 2}});
    card_insert();
    fake::state.alert_answers = {1};
    fake::state.selectors.clear();
    card_cmd_delete_file();
    ASSERT_FALSE(fake::state.alerts.empty());
    EXPECT_EQ(fake::calls("form_alert")[0], "form_alert 2 [3][A T T E N T I O N! | The active "
                                            "cardfile will| be deleted    ][ OK | Cancel  ]");
    ASSERT_EQ(fake::state.selectors.size(), 1u);
    EXPECT_EQ(fake::state.selectors[0].path, "C:\\PLANOX\\CARDFILE\\*.DTA");
    // Cancel in the selector: the standard set comes back empty.
    EXPECT_EQ(read_host(standard("NDX")), index_bytes({}));
    EXPECT_EQ(read_host(standard("DTA")), "");
    EXPECT_FALSE(fs::exists(standard("FRE")));
    EXPECT_EQ(card_count, 0);
}

TEST_F(Set, DeleteCommandCancelledKeepsEverything) {
    open_set();
    fake::answer_dialogs({{"A", 2}});
    card_insert();
    fake::state.alert_answers = {2};
    card_cmd_delete_file();
    EXPECT_EQ(titles(), std::vector<std::string>{"A"});
    EXPECT_EQ(card_count, 1);
}

// ---- the menu bar and the commands ----

class Commands : public CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        acc_card_win.handle = 3;
        open_set();
        for (const char* title : {"Apple", "Kiwi", "Zebra"})
            insert(title);
        card_pos = 1;
        card_display();
        fake::forget_calls();
    }

    // What a menu choice started, seen from the calls it made.
    std::string effect_of(int16_t title, int16_t item) {
        card_pos = 2;
        card_display();
        fake::forget_calls();
        std::string dialog;
        fake::state.form_do = [&](int, OBJECT* tree) -> int16_t {
            dialog = tree == INFOTREE ? "info" : obj_text(tree, 4);
            return tree == INFOTREE ? 5 : 3;
        };
        fake::state.alert_answers = {2};
        int16_t pos = card_pos;
        acc_msg[0] = MN_SELECTED;
        acc_msg[3] = title;
        acc_msg[4] = item;
        card_menu();
        EXPECT_EQ(fake::calls("menu_tnormal"),
                  std::vector<std::string>{"menu_tnormal " + std::to_string(title) + " 1"});
        if (!dialog.empty())
            return dialog;
        if (!fake::state.selectors.empty())
            return "selector";
        if (!fake::state.alerts.empty())
            return fake::state.alerts[0].substr(0, 20);
        if (!fake::calls("wind_close").empty())
            return "exit";
        if (card_pos != pos)
            return "to " + obj_text(CARDTREE, 35);
        return "";
    }

    // card_path may carry the extension of whichever file was named last, so it is set to the data
    // file's before paths are compared.
    static std::string set_path() {
        card_set_extension(CARD_EXT_DTA);
        return card_path;
    }

    // Each fsel_input call takes one queued answer. Once the queue is empty the selector reports
    // button 0, which is Cancel.
    void choose(const std::string& path, const std::string& name, int16_t button = 1) {
        fake::state.selector_answers.push_back({path, name, button});
    }
};

TEST_F(Commands, MenuChoicesStartTheirCommands) {
    struct Case {
        int16_t title, item;
        const char* effect;
    };
    // The set is shared by all the cases, so their order matters: Exit stands last because it
    // takes the window away. Items 33 and 60 are "A" and "Z" in the fake menu, where the second
    // letter menu starts at object 48 and Z is twelve places on.
    const Case cases[] = {
        {3, 10, "info"},
        {3, 11, ""},
        {3, 14, ""},
        {5, 27, "Insert new card    "},
        {5, 30, "Card name for search ? "},
        {5, 28, "Delete the card from list   "},
        {5, 29, ""},
        {6, 33, "to Apple"}, // A
        {7, 60, "to Zebra"}, // Z
        {4, 21, ""},
        {4, 23, "[3][A T T E N T I O "},
        {4, 20, "selector"},
        {4, 25, "to Apple"}, // Standard
        {4, 19, "exit"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(effect_of(c.title, c.item), c.effect) << c.title << " " << c.item;
}

TEST_F(Commands, DialogIsCenteredOnSixteenPixelsWithItsOutlineInsideTheRestoredBox) {
    int16_t exit = card_dialog(SEARCHTREE, 1);
    EXPECT_EQ(exit, 2);
    ASSERT_EQ(fake::state.dials, (std::vector<int16_t>{FMD_START, FMD_FINISH}));
    GRECT box = fake::state.dial_areas[0];
    EXPECT_EQ(box.g_x % 16, 0);
    EXPECT_EQ(SEARCHTREE[0].ob_x, box.g_x + 3);
    EXPECT_EQ(SEARCHTREE[0].ob_y, box.g_y + 3);
    EXPECT_EQ(fake::state.dial_areas[1].g_x, box.g_x);
    EXPECT_EQ(fake::args_of(fake::calls("objc_draw").back()),
              (std::vector<int>{ROOT, 10, box.g_x, box.g_y, box.g_w, box.g_h}));
    EXPECT_EQ(fake::state.form_do_starts, std::vector<int16_t>{1});
    EXPECT_EQ(SEARCHTREE[2].ob_state & SELECTED, 0);
}

TEST_F(Commands, TheInformationBoxPlaysItsTuneForEachClickOnThePicture) {
    fake::state.form_do = [](int call, OBJECT*) -> int16_t {
        const int16_t exits[] = {7, 7, int16_t(0x8007), 5};
        return exits[call];
    };
    acc_msg[3] = 3;
    acc_msg[4] = 10;
    card_menu();
    EXPECT_EQ(fake::state.form_do_calls, 4);
    EXPECT_EQ(fake::state.form_do_starts, (std::vector<int16_t>{-1, -1, -1, -1}));
    std::vector<fake::Tone> tune = fake::tones_of(INFO_TONES), three_tunes;
    for (int i = 0; i < 3; i++)
        three_tunes.insert(three_tunes.end(), tune.begin(), tune.end());
    EXPECT_EQ(fake::state.tones, three_tunes);
    EXPECT_EQ(INFOTREE[5].ob_state & SELECTED, 0);
}

// The cursor is taken away before the box saves its background and comes back after it;
// typing after the box goes on in the same line, and nothing is written yet.
TEST_F(Commands, TheInformationBoxKeepsTheEditAndPutsTheCursorBackWhereItStood) {
    card_key(KEY_RETURN);
    card_key('a');
    card_key('b');
    size_t from = fake::state.log.size();
    int16_t editing_during = -1;
    std::vector<fake::Edit> edits_before;
    fake::state.form_do = [&](int, OBJECT*) -> int16_t {
        editing_during = card_editing;
        edits_before = fake::edits(from);
        from = fake::state.log.size();
        return 5;
    };
    acc_msg[3] = 3;
    acc_msg[4] = 10;
    card_menu();
    EXPECT_EQ(editing_during, 1);
    ASSERT_EQ(edits_before.size(), 1u);
    EXPECT_EQ(edits_before[0].kind, ED_END);
    std::vector<fake::Edit> edits_after = fake::edits(from);
    ASSERT_EQ(edits_after.size(), 1u);
    EXPECT_EQ(edits_after[0].kind, ED_INIT);
    card_key('c');
    EXPECT_EQ(obj_text(CARDTREE, CARD_LINE1), "abc");
    EXPECT_EQ(kit::field_text(read_host(standard("DTA")), kit::kRecordSize * size_t(card_record)),
              "");
}

TEST_F(Commands, ExitWritesTheEditedCardClosesTheWindowAndReturnsToTheStandardSet) {
    acc_menubar_shown = 1;
    std::strcpy(card_path, "C:\\OTHER.DTA");
    card_close_set();
    card_open_set(0);
    fake::answer_dialogs({{"Card", 2}});
    card_insert();
    card_key(KEY_RETURN);
    card_key('x');
    fake::forget_calls();
    card_cmd_exit();
    EXPECT_EQ(fake::calls("menu_bar"), std::vector<std::string>{"menu_bar 0"});
    EXPECT_EQ(acc_menubar_shown, 0);
    EXPECT_EQ(fake::calls("wind_"), (std::vector<std::string>{"wind_close 3", "wind_delete 3"}));
    EXPECT_EQ(acc_card_win.handle, 0);
    EXPECT_STREQ(card_path, card_default_path);
    EXPECT_EQ(std::string(read_host(root_ / "C" / "OTHER.DTA").c_str()), "x");
    EXPECT_EQ(card_editing, 0);
}

TEST_F(Commands, ExitWithoutTheMenuBarCallsNoMenuBar) {
    card_cmd_exit();
    EXPECT_TRUE(fake::calls("menu_bar").empty());
}

TEST_F(Commands, OpenFileStartsInTheSetsDirectory) {
    choose("C:\\PLANOX\\CARDFILE\\*.DTA", "", 1); // OK with no name: as Cancel
    card_cmd_open_file();
    ASSERT_EQ(fake::state.selectors.size(), 1u);
    EXPECT_EQ(fake::state.selectors[0].path, "C:\\PLANOX\\CARDFILE\\*.DTA");
    EXPECT_EQ(fake::state.selectors[0].name, "");
    EXPECT_EQ(card_count, 3);
    EXPECT_TRUE(fake::state.alerts.empty());
}

TEST_F(Commands, OpenFileNamesTheSetAfterTheChosenNameWhateverItsExtension) {
    const std::pair<const char*, const char*> cases[] = {{"CARDS.TXT", "CARDS"},
                                                         {"NOEXT", "NOEXT"}};
    for (auto& [name, base] : cases) {
        choose("C:\\PLANOX\\CARDFILE\\*.DTA", name);
        fake::state.alert_answers = {1}; // Create
        card_cmd_open_file();
        ASSERT_EQ(fake::state.alerts.size(), 1u) << name;
        EXPECT_EQ(fake::calls("form_alert")[0],
                  "form_alert 1 [3][ This cardfile does  | not exist       ! ][ Create  | "
                  "Cancel  ]");
        fs::path dir = cardfile_dir();
        EXPECT_EQ(read_host(dir / (std::string(base) + ".NDX")), index_bytes({})) << name;
        EXPECT_EQ(fs::file_size(dir / (std::string(base) + ".DTA")), 0u) << name;
        EXPECT_FALSE(fs::exists(dir / (std::string(base) + ".FRE")));
        EXPECT_EQ(fake::window_title(),
                  " ORVA Cardfile    : C:\\PLANOX\\CARDFILE\\" + std::string(base) + ".DTA ");
        EXPECT_EQ(card_count, 0);
        EXPECT_EQ(card_pos, 1);
        fake::forget_calls();
    }
}

TEST_F(Commands, OpenFileOfAnExistingSetOpensItWithoutAsking) {
    write_host(cardfile_dir() / "OLD.NDX", index_bytes({{"Old", 0}}));
    write_host(cardfile_dir() / "OLD.DTA", record_bytes({"old line"}));
    // Position 3 does not exist in the set about to be opened, which has one card; that card must
    // be in front after the display.
    card_pos = 3;
    choose("C:\\PLANOX\\CARDFILE\\*.DTA", "OLD.DTA");
    card_cmd_open_file();
    EXPECT_TRUE(fake::state.alerts.empty());
    EXPECT_EQ(card_count, 1);
    card_display();
    EXPECT_EQ(obj_text(CARDTREE, 35), "Old");
    EXPECT_EQ(line(1), "old line");
}

TEST_F(Commands, CancelToCreateShowsTheSelectorAgainAndCancelThereKeepsTheSet) {
    choose("C:\\PLANOX\\CARDFILE\\*.DTA", "NEW.DTA");
    // Only one selector answer is queued, so the second selector is cancelled.
    fake::state.alert_answers = {2};
    card_cmd_open_file();
    ASSERT_EQ(fake::state.selectors.size(), 2u);
    EXPECT_EQ(fake::state.selectors[1].name, "NEW.DTA");
    EXPECT_FALSE(fs::exists(cardfile_dir() / "NEW.DTA"));
    EXPECT_FALSE(fs::exists(cardfile_dir() / "NEW.NDX"));
    EXPECT_EQ(set_path(), "C:\\PLANOX\\CARDFILE\\STANDARD.DTA");
    EXPECT_EQ(card_count, 3);
}

TEST_F(Commands, CreateInAMissingDirectoryFallsBackToTheCurrentOne) {
    choose("C:\\NOWHERE\\*.DTA", "CARDS.DTA");
    fake::state.alert_answers = {1};
    card_cmd_open_file();
    EXPECT_EQ(set_path(), "C:\\x.DTA");
    EXPECT_EQ(read_host(root_ / "C" / "X.NDX"), index_bytes({}));
    EXPECT_EQ(fake::window_title(), " ORVA Cardfile    : C:\\x.DTA ");
}

TEST_F(Commands, APathTooLongForTheSetIsRefusedAndTheSetStays) {
    std::string dir = "C:\\" + std::string(90, 'D') + "\\*.DTA";
    choose(dir, "LONGNAME.TXT");
    card_pos = 2;
    card_cmd_open_file();
    ASSERT_EQ(fake::state.alerts.size(), 1u);
    EXPECT_NE(fake::state.alerts[0].find("too long"), std::string::npos);
    EXPECT_EQ(set_path(), "C:\\PLANOX\\CARDFILE\\STANDARD.DTA");
    EXPECT_EQ(card_count, 3);
    EXPECT_EQ(card_pos, 2);
}

TEST_F(Commands, StandardGoesBackToTheDefaultSetAndShowsItsFirstCard) {
    choose("C:\\PLANOX\\CARDFILE\\*.DTA", "OTHER.DTA");
    card_cmd_open_file();
    ASSERT_EQ(card_count, 0);
    card_nf_shown = 1;
    card_cmd_standard();
    EXPECT_EQ(set_path(), "C:\\PLANOX\\CARDFILE\\STANDARD.DTA");
    EXPECT_EQ(card_count, 3);
    EXPECT_EQ(card_pos, 1);
    EXPECT_EQ(obj_text(CARDTREE, 35), "Apple");
    EXPECT_EQ(card_nf_shown, 0);
    EXPECT_EQ(fake::window_title(), " ORVA Cardfile    : C:\\PLANOX\\CARDFILE\\STANDARD.DTA ");
}

TEST_F(Commands, AMissingDefaultDirectoryLeadsToTheSelectorInTheCurrentDirectory) {
    card_close_set();
    std::strcpy(card_path, "C:\\MISSING\\STANDARD.DTA");
    // The selector gets no answer and so is cancelled. The call still succeeds, with a set named X
    // in the current directory.
    EXPECT_EQ(card_open_set(1), 1);
    ASSERT_EQ(fake::state.selectors.size(), 1u);
    EXPECT_EQ(fake::state.selectors[0].path, "C:\\*.DTA");
    EXPECT_TRUE(fs::exists(root_ / "C" / "X.DTA"));
}
