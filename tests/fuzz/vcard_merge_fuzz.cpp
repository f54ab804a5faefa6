// Fuzz target: a vCard as another program wrote it -> a card's changes written back into it.
// Each line of its card is changed, cleared and given a new text in turn, and the card given a
// line where it has none: the vCard written must be read again and give the card the merge says
// it gives; a card that did not change gives back the very same bytes.
#include "exchange/formats/vcard.h"
#include "exchange/formats/vcard_merge.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using exchange::Card;

constexpr const char* kRev = "20270104T120000Z";

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "vcard merge: %s\n", what.c_str());
    std::abort();
}

void check(const std::string& text, const Card& card) {
    std::optional<exchange::VcardMerged> merged = exchange::vcard_merge(text, card, kRev);
    if (!merged)
        fail("a vCard that was read is not merged");
    exchange::VcardCard again = exchange::vcard_to_card(merged->text);
    if (!again.error.empty())
        fail("the merged vCard cannot be read: " + again.error);
    if (again.card.card.lines != merged->card.lines || again.card.card.title != merged->card.title)
        fail("the merged vCard gives another card than the merge says");
    if (merged->in_part != !again.card.left_out.empty())
        fail("the merge says the card shows part of the vCard wrongly");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    exchange::VcardCard seen = exchange::vcard_to_card(text);
    if (!seen.error.empty())
        return 0;
    const Card& card = seen.card.card;
    std::optional<exchange::VcardMerged> same = exchange::vcard_merge(text, card, kRev);
    if (!same || same->text != text)
        fail("a card without a change changed its vCard");
    for (int line = 0; line < exchange::kCardLines; ++line)
        for (const char* now : {"", "Tel 0711 4711", "Mail ann@example.org", "A note, a line",
                                "Adr Main St. 1, 12345 Town"}) {
            Card changed = card;
            changed.lines[line] = now;
            check(text, changed);
        }
    Card retitled = card;
    retitled.title = "Lee, Ann";
    check(text, retitled);
    return 0;
}
