// Editing the card in front with Return and typing, clicks on the stack and on the lines.
#include "card_fixture.h"

#include "cardfile/commands.h"
#include "cardfile/display.h"
#include "cardfile/index.h"

namespace {

constexpr int16_t RETURN_KEY = 0x1C0D, LINE_FEED = 0x240A;

} // namespace

class Edit : public CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        open_set();
    }

    void insert(const std::string& title) {
        fake::answer_dialogs({{title, 2}});
        card_insert();
    }

    void type(const std::string& text) {
        for (char c : text)
            card_key(static_cast<int16_t>(static_cast<uint8_t>(c)));
    }

    void click_on(int16_t object, int16_t released_inside = 1) {
        fake::state.find_result = object;
        fake::state.watch_inside = released_inside;
        card_click(100, 100);
    }

    std::string record_line(int16_t record, int k) const {
        std::string data = read_host(standard("DTA"));
        size_t at = static_cast<size_t>(record) * 217 + static_cast<size_t>(k - 1) * 31;
        return at < data.size() ? std::string(data.c_str() + at) : std::string();
    }
};

TEST_F(Edit, WithoutCardsReturnAndClicksOnLinesDoNothing) {
    card_key(RETURN_KEY);
    click_on(9);
    EXPECT_EQ(card_editing, 0);
    EXPECT_TRUE(fake::edits().empty());
}

TEST_F(Edit, ReturnWalksTheSevenLinesAndWrapsWithoutWriting) {
    insert("Card");
    type("q"); // not editing: only Return or line feed starts
    EXPECT_TRUE(fake::edits().empty());
    card_key(RETURN_KEY);
    EXPECT_EQ(card_editing, 1);
    EXPECT_EQ(card_edit_obj, 9);
    type("one");
    for (int i = 0; i < 6; i++)
        card_key(i % 2 ? RETURN_KEY : LINE_FEED);
    EXPECT_EQ(card_edit_obj, 15);
    type("seven");
    card_key(RETURN_KEY);
    EXPECT_EQ(card_edit_obj, 9);
    EXPECT_EQ(record_line(0, 1), "");
    card_edit_end();
    EXPECT_EQ(record_line(0, 1), "one");
    EXPECT_EQ(record_line(0, 7), "seven");
    EXPECT_EQ(card_editing, 0);
    // Every change of line ended the old one and started the next, on CARDTREE's lines.
    int inits = 0, ends = 0;
    for (const fake::Edit& e : fake::edits()) {
        EXPECT_GE(e.object, 9);
        EXPECT_LE(e.object, 15);
        inits += e.kind == ED_INIT;
        ends += e.kind == ED_END;
    }
    EXPECT_EQ(inits, 8);
    EXPECT_EQ(ends, 8);
}

TEST_F(Edit, TypedTextIsWrittenWhenTheCardChangesAndComesBack) {
    insert("A");
    insert("B");
    card_key(RETURN_KEY);
    type("typed on B");
    card_pos = 1;
    card_display();
    EXPECT_EQ(obj_text(CARDTREE, 35), "A");
    EXPECT_EQ(line(1), "");
    card_pos = 2;
    card_display();
    EXPECT_EQ(line(1), "typed on B");
}

TEST_F(Edit, AClickOnALineMovesTheCursorThereWritingTheCard) {
    insert("A");
    click_on(12);
    EXPECT_EQ(card_edit_obj, 12);
    type("four");
    size_t edits = fake::edits().size();
    click_on(12); // the line being edited: nothing
    EXPECT_EQ(fake::edits().size(), edits);
    click_on(10);
    EXPECT_EQ(card_edit_obj, 10);
    EXPECT_EQ(record_line(0, 4), "four");
}

TEST_F(Edit, ClicksOnTheStackMoveByTheirPlace) {
    for (char c = 'A'; c <= 'T'; c++)
        insert(std::string(1, c));
    const std::pair<int16_t, int16_t> cases[] = {
        {25, 5},  {1, 5},   {26, 4},  {2, 4},   {27, 3},  {3, 3},   {28, 2},  {4, 2},
        {29, 1},  {5, 1},   {30, -1}, {17, -1}, {31, -2}, {18, -2}, {32, -3}, {19, -3},
        {33, -4}, {20, -4}, {34, -5}, {6, 0},   {7, 0},   {0, 0},   {21, 0},  {-1, 0},
    };
    for (auto& [object, move] : cases) {
        card_pos = 10;
        card_display();
        click_on(object);
        EXPECT_EQ(card_pos, 10 + move) << "object " << object;
    }
}

TEST_F(Edit, AClickReleasedOutsideDoesNothing) {
    insert("A");
    insert("B");
    click_on(30, 0);
    EXPECT_EQ(card_pos, 2);
    click_on(9, 0);
    EXPECT_EQ(card_editing, 0);
}

TEST_F(Edit, AClickPastTheLastCardIsClampedBack) {
    acc_card_win.handle = 3; // the window open: what it shows is drawn
    insert("A");
    insert("B");
    card_pos = 2;
    card_display();
    fake::take_events();
    click_on(27);
    EXPECT_EQ(card_pos, 2);
    EXPECT_TRUE(fake::take_events().empty());
}

TEST_F(Edit, AClickPastCard32767StaysOnIt) {
    card_close_set();
    std::vector<Card> cards(32767, Card{"Same", 0});
    write_host(standard("NDX"), index_bytes(cards));
    open_set();
    card_pos = 32767;
    card_display();
    click_on(25);
    EXPECT_EQ(card_pos, 32767);
}

// The write broke off after ten bytes: the record is put back as it was, the new text stays on
// the screen.
TEST_F(Edit, AFailedWriteIsShownLeavesTheOldRecordAndTheEditEndsAllTheSame) {
    insert("A");
    card_key(RETURN_KEY);
    type("old text");
    card_edit_end();
    std::string before = read_host(standard("DTA"));
    card_key(RETURN_KEY);
    type(" kept on screen");
    host::dos::fault_fail_at(2, DOS_DISK_FULL, 10);
    card_edit_end();
    host::dos::faults_reset();
    EXPECT_EQ(fake::state.errors, std::vector<int16_t>{DOS_DISK_FULL});
    EXPECT_EQ(card_editing, 0);
    EXPECT_EQ(line(1), "old text kept on screen");
    EXPECT_EQ(read_host(standard("DTA")), before);
}
