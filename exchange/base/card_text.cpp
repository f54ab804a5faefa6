// Card texts between UTF-8 and code page 437. UTF-8 is read one character at a time so that a
// refusal can name the character; the decoder and the code page are the host's.
#include "exchange/base/card_text.h"

#include "exchange/base/text_encoding.h"
#include "host/vdi/cp437.h"

#include <cstdio>

namespace exchange {
namespace {

// The character as typed beside its number, so the user can find it.
std::string describe(char32_t u, std::string_view typed) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(u));
    if (u < 0x20 || u == 0x7F)
        return code;
    return "'" + std::string(typed) + "' (" + code + ")";
}

// Bytes 1 and 2 are GEM's arrows on the screen, but the arrows read back as the code page's
// own triangles (1Eh, 1Fh); in the formats the two bytes are IBM's faces, which read back.
constexpr char kSmiley = 1, kDarkSmiley = 2;
constexpr const char* kSmileyUtf8 = "\u263A";
constexpr const char* kDarkSmileyUtf8 = "\u263B";

// NUL ends a stored text, so it is no character a text can hold.
std::optional<uint8_t> storable(char32_t u) {
    if (u == 0)
        return std::nullopt;
    if (u == U'\u263A' || u == U'\u263B')
        return static_cast<uint8_t>(u == U'\u263A' ? kSmiley : kDarkSmiley);
    return host::cp437::from_unicode(u);
}

} // namespace

std::string card_field_name(int field) {
    return field == 0 ? "title" : "line " + std::to_string(field);
}

std::string card_text_to_utf8(std::string_view cp437) {
    std::string out;
    for (char c : cp437) {
        if (c == kSmiley || c == kDarkSmiley)
            out += c == kSmiley ? kSmileyUtf8 : kDarkSmileyUtf8;
        else
            out += host::cp437::to_utf8(std::string_view(&c, 1));
    }
    return out;
}

std::optional<std::string> card_text_from_utf8(std::string_view utf8, const TextPolicy& policy,
                                               std::string* problem, std::string* changed) {
    std::string out;
    size_t characters = 0;
    bool replaced = false;
    for (size_t i = 0; i < utf8.size();) {
        host::cp437::Utf8Char d = host::cp437::utf8_at(utf8, i);
        std::optional<uint8_t> byte = d.code ? storable(*d.code) : std::nullopt;
        if (!byte && !policy.replacement) {
            *problem = d.code ? "the character " + describe(*d.code, utf8.substr(i, d.length)) +
                                    " is not in code page 437"
                              : "it is not valid UTF-8 (byte " + std::to_string(i + 1) + ")";
            return std::nullopt;
        }
        replaced = replaced || !byte;
        out += static_cast<char>(byte ? *byte : *policy.replacement);
        characters++;
        i += d.length;
    }
    if (characters > kCardTextMax) {
        if (!policy.truncate) {
            *problem = "it is " + std::to_string(characters) + " characters long, more than " +
                       std::to_string(kCardTextMax);
            return std::nullopt;
        }
        out.resize(kCardTextMax);
    }
    if (changed) {
        *changed = characters > kCardTextMax
                       ? "cut to " + std::to_string(kCardTextMax) + " characters"
                       : "";
        if (replaced)
            *changed += std::string(changed->empty() ? "" : ", ") +
                        "characters outside code page 437 replaced";
    }
    return out;
}

namespace {

// The titles the cutting made the same as another card's, each named once.
void name_titles_made_equal(const std::vector<Card>& utf8, CardsResult* result) {
    for (size_t k = 0; k < result->cards.size(); ++k) {
        if (text_characters(utf8[k].title) <= kCardTextMax)
            continue;
        for (size_t j = 0; j < result->cards.size(); ++j) {
            if (j == k || result->cards[j].title != result->cards[k].title ||
                utf8[j].title == utf8[k].title)
                continue;
            result->change_cards.push_back(k);
            result->changes.push_back(
                "card " + std::to_string(k + 1) + " (" + text_quoted(utf8[k].title) +
                "): its title, cut, is card " + std::to_string(j + 1) +
                "'s too: " + text_quoted(card_text_to_utf8(result->cards[k].title)));
            break;
        }
    }
}

} // namespace

CardsResult cards_from_utf8(const std::vector<Card>& utf8, const TextPolicy& policy) {
    CardsResult result;
    for (size_t k = 0; k < utf8.size(); ++k) {
        const Card& in = utf8[k];
        Card out;
        for (int field = 0; field <= kCardLines; ++field) {
            const std::string& text = field == 0 ? in.title : in.lines[field - 1];
            std::string problem, changed;
            std::optional<std::string> stored =
                card_text_from_utf8(text, policy, &problem, &changed);
            std::string card = "card " + std::to_string(k + 1) + " (" + text_quoted(in.title) + ")";
            if (stored) {
                (field == 0 ? out.title : out.lines[field - 1]) = *stored;
                if (!changed.empty()) {
                    result.change_cards.push_back(k);
                    result.changes.push_back(card + ": the " + card_field_name(field) + " " +
                                             changed + ": " + text_quoted(text) + " became " +
                                             text_quoted(card_text_to_utf8(*stored)));
                }
                continue;
            }
            result.problem_cards.push_back(k);
            result.problems.push_back(card + ": the " + card_field_name(field) +
                                      " cannot be stored: " + problem);
        }
        result.cards.push_back(std::move(out));
    }
    name_titles_made_equal(utf8, &result);
    if (!result.problems.empty())
        result.cards.clear();
    return result;
}

std::vector<Card> cards_to_utf8(const std::vector<Card>& cp437) {
    std::vector<Card> out;
    out.reserve(cp437.size());
    for (const Card& c : cp437) {
        Card u;
        u.title = card_text_to_utf8(c.title);
        for (int i = 0; i < kCardLines; ++i)
            u.lines[i] = card_text_to_utf8(c.lines[i]);
        out.push_back(std::move(u));
    }
    return out;
}

std::optional<uint8_t> cp437_char(std::string_view utf8) {
    if (utf8.empty())
        return std::nullopt;
    host::cp437::Utf8Char d = host::cp437::utf8_at(utf8, 0);
    if (!d.code || d.length != utf8.size())
        return std::nullopt;
    return storable(*d.code);
}

} // namespace exchange
