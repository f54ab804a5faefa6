// The sync's changes to the set: a run's deletions leave the set as the Card menu's Delete
// taking the cards out one after the other would (the same slots in order, the records on the
// free list in the order given), and a deletion that cannot be made changes nothing.
#include "exchange_fixture.h"
#include "tests/kit/card_set.h"

#include "exchange/set/set_files.h"
#include "exchange/sync/sync_cards.h"

namespace {

namespace fs = std::filesystem;
using fx::lines;

// Adler, Berg, Cleo, Dora and Emil in records 0, 1, 2, 4 and 3, no record free.
fx::SetBytes five_cards() {
    fx::SetBytes s;
    s.cards = {{"Adler", 0}, {"Berg", 1}, {"Cleo", 2}, {"Dora", 4}, {"Emil", 3}};
    s.records = {lines({"a"}), lines({"b"}), lines({"c"}), lines({"e"}), lines({"d"})};
    s.free = std::vector<int16_t>{0};
    return s;
}

std::string removed(exchange::CardSet* set, std::vector<int16_t> records) {
    exchange::CardChanges changes;
    changes.remove = std::move(records);
    std::vector<int16_t> rewritten, added;
    return exchange::sync_cards_apply(set, changes, &rewritten, &added);
}

TEST_F(ExchangeTest, ARunsDeletionsLeaveTheSetAsDeletingThemOneByOneWould) {
    fs::path dta = dir / "PEOPLE.DTA";
    fx::write_set(dta, five_cards());
    std::string data = fx::set_files(dta)[0];
    exchange::CardSet set;
    ASSERT_EQ(exchange::card_set_locate(dta.string(), &set), "");
    ASSERT_EQ(removed(&set, {4, 0, 3}), "");
    std::array<std::string, 4> after = fx::set_files(dta);
    EXPECT_EQ(after[0], data);
    EXPECT_EQ(kit::index_slots(after[1]), (std::vector<kit::Slot>{{"Berg", 1}, {"Cleo", 2}}));
    EXPECT_EQ(after[2], "");
    EXPECT_EQ(after[3], kit::free_bytes({3, 4, 0, 3}));
}

TEST_F(ExchangeTest, ADeletionThatCannotBeMadeLeavesTheSetAsItWas) {
    fs::path dta = dir / "PEOPLE.DTA";
    fx::write_set(dta, five_cards());
    std::array<std::string, 4> before = fx::set_files(dta);
    for (std::vector<int16_t> records : {std::vector<int16_t>{1, 7}, {2, 2}}) {
        exchange::CardSet set;
        ASSERT_EQ(exchange::card_set_locate(dta.string(), &set), "");
        EXPECT_NE(removed(&set, records), "") << records[1];
        EXPECT_EQ(fx::set_files(dta), before) << records[1];
    }
}

} // namespace
