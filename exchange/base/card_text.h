// Cards as the exchange formats carry them, and the conversion of their texts between UTF-8
// and the code page 437 bytes of a card file set. A stored text is at most 30 characters with
// no NUL in it; every conversion into the set either gives such a text or says why not.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

constexpr int kCardLines = 7;
constexpr size_t kCardTextMax = 30; // characters of a title or a line

// One card: its title and seven lines. The encoding is the holder's: UTF-8 in the formats,
// code page 437 bytes (without the NUL) in the set.
struct Card {
    std::string title;
    std::array<std::string, kCardLines> lines;
};

// How an import gets past a text the set cannot hold.
struct TextPolicy {
    bool truncate = false;              // keep the first 30 characters of a longer text
    std::optional<uint8_t> replacement; // code page 437 byte for a character outside it
};

// "title" or "line 1" .. "line 7".
std::string card_field_name(int field); // 0 the title, 1..7 the lines

// The UTF-8 form of a stored text: the host's code page table, except that bytes 1 and 2
// (GEM's arrows on the screen) are IBM's faces U+263A and U+263B, so that every byte but NUL
// comes back from its UTF-8 form unchanged.
std::string card_text_to_utf8(std::string_view cp437);

// The stored form of a UTF-8 text under policy; nullopt with *problem saying what is wrong
// (a character outside the code page or invalid UTF-8, a text longer than 30 characters).
// *changed (when given) says what the policy changed: "cut to 30 characters", "a character
// outside code page 437 replaced"; "" when nothing.
std::optional<std::string> card_text_from_utf8(std::string_view utf8, const TextPolicy& policy,
                                               std::string* problem,
                                               std::string* changed = nullptr);

// Every card in the stored form, or nullopt with one line for each field that cannot be
// stored, naming the card by its place in the list (counted from 1) and its title. Each text
// the policy changed is named with its text before and after, and so is a title that the
// cutting made the same as another card's.
struct CardsResult {
    std::vector<Card> cards;
    std::vector<std::string> problems;
    std::vector<size_t> problem_cards; // the place in the list of each problem's card, from 0
    std::vector<std::string> changes;
    std::vector<size_t> change_cards; // as problem_cards
};
CardsResult cards_from_utf8(const std::vector<Card>& utf8, const TextPolicy& policy);
std::vector<Card> cards_to_utf8(const std::vector<Card>& cp437);

// The code page 437 byte of a single UTF-8 character (for --replace-unknown); nullopt when
// text is not exactly one character of the code page, or is NUL.
std::optional<uint8_t> cp437_char(std::string_view utf8);

} // namespace exchange
