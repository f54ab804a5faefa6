// Editing the card in front with Return and typing.
#include "card_fixture.h"

#include "cardfile/commands.h"
#include "cardfile/display.h"
#include "cardfile/index.h"

namespace {

// Ctrl+J: the line feed, which moves to the next line as Return does.
constexpr int16_t LINE_FEED = 0x240A;

} // namespace

class Edit : public CardTest {
  protected:
    void SetUp() override {
        CardTest::SetUp();
        open_set();
    }

    // The cast through uint8_t keeps a character above 127 from becoming a negative key code.
    void type(const std::string& text) {
        for (char c : text)
            card_key(static_cast<int16_t>(static_cast<uint8_t>(c)));
    }

    std::string record_line(int16_t record, int k) const {
        return kit::field_text(read_host(standard("DTA")),
                               static_cast<size_t>(record) * kit::kRecordSize +
                                   static_cast<size_t>(k - 1) * kit::kLineSize);
    }
};

TEST_F(Edit, WithoutCardsReturnDoesNothing) {
    card_key(KEY_RETURN);
    EXPECT_EQ(card_editing, 0);
    EXPECT_TRUE(fake::edits().empty());
}

TEST_F(Edit, ReturnWalksTheSevenLinesAndWrapsWithoutWriting) {
    insert("Card");
    type("q"); // not editing: only Return or line feed starts
    EXPECT_TRUE(fake::edits().empty());
    card_key(KEY_RETURN);
    EXPECT_EQ(card_editing, 1);
    EXPECT_EQ(card_edit_obj, 9);
    type("one");
    for (int i = 0; i < 6; i++)
        card_key(i % 2 ? KEY_RETURN : LINE_FEED);
    EXPECT_EQ(card_edit_obj, 15);
    type("seven");
    card_key(KEY_RETURN);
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
    card_key(KEY_RETURN);
    type("typed on B");
    card_pos = 1;
    card_display();
    EXPECT_EQ(obj_text(CARDTREE, 35), "A");
    EXPECT_EQ(line(1), "");
    card_pos = 2;
    card_display();
    EXPECT_EQ(line(1), "typed on B");
}

// The write broke off after ten bytes: the record is put back as it was, the new text stays on
// the screen.
TEST_F(Edit, AFailedWriteIsShownLeavesTheOldRecordAndTheEditEndsAllTheSame) {
    insert("A");
    card_key(KEY_RETURN);
    type("old text");
    card_edit_end();
    std::string before = read_host(standard("DTA"));
    card_key(KEY_RETURN);
    type(" kept on screen");
    host::dos::fault_fail_at(2, DOS_DISK_FULL, 10);
    card_edit_end();
    host::dos::faults_reset();
    EXPECT_EQ(fake::state.errors, std::vector<int16_t>{DOS_DISK_FULL});
    EXPECT_EQ(card_editing, 0);
    EXPECT_EQ(line(1), "old text kept on screen");
    EXPECT_EQ(read_host(standard("DTA")), before);
}
