// The stack display: slider arithmetic, the eleven titles around the card in front, the
// animation between stack and pulled-out card, the not-found box, what a rebuild reads, and
// clicks on the stack and on the card's lines.
#include "card_fixture.h"

#include "cardfile/commands.h"
#include "cardfile/index.h"

namespace {

// The title slots from five before the card in front to five after.
const int16_t SLOTS[11] = {34, 33, 32, 31, 30, 7, 29, 28, 27, 26, 25};

} // namespace

// The sizes are 6000 / count cut to a whole number and held at 1000: seven cards give 857, and
// 32767 cards give 0. An empty index must not be divided by and gives the full 1000.
TEST(CardSlider, SizeIsSixCardsOfTheIndex) {
    const std::pair<int16_t, int16_t> cases[] = {{0, 1000}, {1, 1000}, {6, 1000}, {7, 857},
                                                 {10, 600}, {12, 500}, {100, 60}, {32767, 0}};
    for (auto& [count, size] : cases)
        EXPECT_EQ(card_slider_size(count), size) << count;
}

// The values follow 1000 * (count - pos) / (count - 1), cut to a whole number: card 2 of 10 gives
// 8000 / 9 = 888. A single card would divide by zero and is given 1000; an empty index gives 0.
TEST(CardSlider, PositionPutsTheLastCardAtTheTop) {
    struct Case {
        int16_t pos, count, slider;
    };
    const Case cases[] = {{1, 10, 1000}, {2, 10, 888}, {5, 10, 555}, {10, 10, 0},
                          {2, 4, 666},   {1, 1, 1000}, {0, 0, 0},    {32767, 32767, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(card_slider_position(c.pos, c.count), c.slider) << c.pos << " of " << c.count;
}

class Display : public CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        acc_card_win.handle = 3;
    }

    // An index of count cards "C01" .. with records count-1 .. 0 and each record's first line
    // naming its card.
    void make_cards(int count) {
        card_close_set();
        std::vector<Slot> cards;
        std::string data;
        for (int i = 1; i <= count; i++) {
            char title[16];
            std::snprintf(title, sizeof title, "C%02d", i);
            cards.push_back({title, static_cast<int16_t>(count - i)});
        }
        for (int r = 0; r < count; r++)
            data += record_bytes({"line of " + cards[count - 1 - r].title});
        write_host(standard("NDX"), index_bytes(cards));
        write_host(standard("DTA"), data);
        open_set();
        fake::take_events();
    }

    std::vector<std::string> slot_titles() const {
        std::vector<std::string> result;
        for (int16_t obj : SLOTS)
            result.push_back(obj_text(CARDTREE, obj));
        return result;
    }

    void show(int16_t pos) {
        card_pos = pos;
        card_display();
    }
};

TEST_F(Display, EmptyIndexShowsAnEmptyStack) {
    make_cards(0);
    card_display();
    EXPECT_EQ(card_pos, 0);
    EXPECT_EQ(slot_titles(), std::vector<std::string>(11, ""));
    EXPECT_EQ(card_pulled, 0);
    EXPECT_EQ(fake::window_values(WF_VSLIDE), std::vector<int16_t>{0});
    EXPECT_EQ(fake::window_values(WF_VSLSIZE), std::vector<int16_t>{1000});
    for (const std::string& e : fake::take_events())
        EXPECT_EQ(e.rfind("redraw", 0), 0u) << e;
}

TEST_F(Display, OneCardIsPulledOutBetweenEmptySlots) {
    make_cards(1);
    card_display();
    std::vector<std::string> expected(11, "");
    expected[5] = "C01";
    EXPECT_EQ(slot_titles(), expected);
    EXPECT_EQ(obj_text(CARDTREE, 35), "C01");
    EXPECT_EQ(line(1), "line of C01");
    EXPECT_EQ(card_pulled, 1);
    EXPECT_EQ(fake::window_values(WF_VSLIDE).back(), 1000);
    EXPECT_EQ(fake::window_values(WF_VSLSIZE).back(), 1000);
}

// Slot i holds card pos - 5 + i, and stays blank where that falls outside 1 to count. With card 9
// in front the row runs from C04 to C14.
TEST_F(Display, SlotsShowFiveCardsEachSideWithinTheIndex) {
    make_cards(20);
    show(1);
    EXPECT_EQ(slot_titles(), (std::vector<std::string>{"", "", "", "", "", "C01", "C02", "C03",
                                                       "C04", "C05", "C06"}));
    show(20);
    EXPECT_EQ(slot_titles(), (std::vector<std::string>{"C15", "C16", "C17", "C18", "C19", "C20", "",
                                                       "", "", "", ""}));
    show(9);
    EXPECT_EQ(slot_titles().front(), "C04");
    EXPECT_EQ(slot_titles().back(), "C14");
    EXPECT_EQ(card_record, 11);
    EXPECT_EQ(line(1), "line of C09");
}

TEST_F(Display, MovingAnimatesTheCardBackAndTheNewOneOutAndRollsTheStack) {
    make_cards(20);
    show(3);
    fake::take_events();
    show(4);
    // The coordinates come from the fake tree, where object i lies at 8 * i, 20 + 4 * i: object 35
    // at 280,160 and object 6 at 48,44. The size is that of object 8.
    std::vector<std::string> expected = {"hide 35", "hide 8", "move 256x112 280,160 -> 48,44",
                                         "show 6", "show 16"};
    // Going to a later card redraws the slots from the last to the first; going back, below, runs
    // the other way.
    for (int i = 10; i >= 0; i--)
        expected.push_back("redraw " + std::to_string(SLOTS[i]));
    for (const char* e :
         {"hide 6", "hide 16", "move 256x112 48,44 -> 280,160", "show 35", "show 8"})
        expected.push_back(e);
    EXPECT_EQ(fake::take_events(), expected);
    show(2);
    std::vector<std::string> events = fake::take_events();
    ASSERT_EQ(events.size(), expected.size());
    // Five events, two hides, the move and two shows, come before the first redraw.
    for (int i = 0; i <= 10; i++)
        EXPECT_EQ(events[5 + i], "redraw " + std::to_string(SLOTS[i]));
}

TEST_F(Display, NoMoveOnlySetsTheSlider) {
    make_cards(10);
    show(10);
    fake::take_events();
    fake::forget_calls();
    show(17); // a page up from the last card
    EXPECT_EQ(card_pos, 10);
    EXPECT_TRUE(fake::take_events().empty());
    EXPECT_EQ(fake::window_values(WF_VSLIDE), std::vector<int16_t>{0});
    show(-4); // a page down from card 3
    EXPECT_EQ(card_pos, 1);
    card_display(); // a redraw with no change
    EXPECT_EQ(fake::window_values(WF_VSLIDE), (std::vector<int16_t>{0, 1000, 1000}));
}

TEST_F(Display, NotFoundBoxShowsOnceAndGoesWithTheNextMove) {
    make_cards(3);
    card_nf_show = 1;
    show(2);
    EXPECT_EQ(fake::take_events().front(), "show 21");
    EXPECT_EQ(card_nf_shown, 1);
    // The box is hidden only on request, and the request is made only if the box is up.
    card_nf_hide = card_nf_shown;
    show(3);
    EXPECT_EQ(fake::take_events().front(), "hide 21");
    EXPECT_EQ(card_nf_shown, 0);
}

TEST_F(Display, ARebuildReadsElevenSlotsAndOneRecord) {
    make_cards(40);
    show(20);
    // Starts the count of DOS calls afresh, leaving out those of the first display. Both 20 and 30
    // have five neighbours on each side, so no slot is skipped.
    host::dos::faults_reset();
    show(30);
    // Each slot is one seek and one read, and so is the record.
    EXPECT_EQ(host::dos::dos_call_count(), 11u * 2u + 2u);
}

TEST_F(Display, TheEditOfTheCardInFrontIsWrittenBeforeTheMove) {
    make_cards(5);
    show(2);
    card_key(KEY_RETURN);
    card_key('x');
    show(3);
    EXPECT_EQ(card_editing, 0);
    EXPECT_EQ(line(1), "line of C03");
    show(2);
    EXPECT_EQ(line(1), "line of C02x");
}

// ---- clicks on the stack and on the card's lines ----

class Click : public Display {
  protected:
    void click_on(int16_t object, int16_t released_inside = 1) {
        fake::state.find_result = object;
        fake::state.watch_inside = released_inside;
        card_click(100, 100);
    }
};

TEST_F(Click, WithoutCardsAClickOnALineDoesNothing) {
    make_cards(0);
    click_on(9);
    EXPECT_EQ(card_editing, 0);
    EXPECT_TRUE(fake::edits().empty());
}

TEST_F(Click, AClickOnALineMovesTheCursorThereWritingTheCard) {
    make_cards(1);
    show(1);
    click_on(12);
    EXPECT_EQ(card_edit_obj, 12);
    for (char c : std::string("four"))
        card_key(c);
    size_t edits = fake::edits().size();
    click_on(12); // the line being edited: nothing
    EXPECT_EQ(fake::edits().size(), edits);
    click_on(10);
    EXPECT_EQ(card_edit_obj, 10);
    // Line 4 of record 0, the card's.
    EXPECT_EQ(kit::field_text(read_host(standard("DTA")), 3 * kit::kLineSize), "four");
}

TEST_F(Click, ClicksOnTheStackMoveByTheirPlace) {
    make_cards(20);
    const std::pair<int16_t, int16_t> cases[] = {
        {25, 5},  {1, 5},   {26, 4},  {2, 4},   {27, 3},  {3, 3},   {28, 2},  {4, 2},
        {29, 1},  {5, 1},   {30, -1}, {17, -1}, {31, -2}, {18, -2}, {32, -3}, {19, -3},
        {33, -4}, {20, -4}, {34, -5}, {6, 0},   {7, 0},   {0, 0},   {21, 0},  {-1, 0},
    };
    for (auto& [object, move] : cases) {
        show(10);
        click_on(object);
        EXPECT_EQ(card_pos, 10 + move) << "object " << object;
    }
}

TEST_F(Click, AClickReleasedOutsideDoesNothing) {
    make_cards(2);
    show(2);
    click_on(30, 0);
    EXPECT_EQ(card_pos, 2);
    click_on(9, 0);
    EXPECT_EQ(card_editing, 0);
}

TEST_F(Click, AClickPastTheLastCardIsClampedBack) {
    make_cards(2);
    show(2);
    fake::take_events();
    click_on(27);
    EXPECT_EQ(card_pos, 2);
    EXPECT_TRUE(fake::take_events().empty());
}

TEST_F(Click, AClickPastCard32767StaysOnIt) {
    write_index(index_bytes(std::vector<Slot>(32767, Slot{"Same", 0})));
    open_set();
    show(32767);
    click_on(25);
    EXPECT_EQ(card_pos, 32767);
}
