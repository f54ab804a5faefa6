// JSON through nlohmann's library, without its exceptions: parsing reports a discarded value
// and every element is checked for its type before it is read.
#include "exchange/formats/json.h"

#include "exchange/base/text_encoding.h"

#include <nlohmann/json.hpp>

namespace exchange {
namespace {

using nlohmann::json;

// "" or what is wrong with one element of the array; *dropped counts the lines past the
// seventh that hold a text.
std::string read_card(const json& item, bool drop_extra_lines, Card* card, size_t* dropped) {
    if (!item.is_object())
        return "is not an object";
    auto title = item.find("title");
    if (title == item.end() || !title->is_string())
        return "has no \"title\" string";
    card->title = title->get<std::string>();
    auto lines = item.find("lines");
    if (lines == item.end())
        return "";
    if (!lines->is_array())
        return "has \"lines\" that is not an array";
    for (size_t i = 0; i < lines->size(); ++i) {
        const json& line = (*lines)[i];
        if (!line.is_string())
            return "has a line " + std::to_string(i + 1) + " that is not a string";
        if (i < kCardLines)
            card->lines[i] = line.get<std::string>();
        else if (!line.get<std::string>().empty() && !drop_extra_lines)
            return "has " + std::to_string(lines->size()) + " lines, a card holds " +
                   std::to_string(kCardLines);
        else if (!line.get<std::string>().empty())
            ++*dropped;
    }
    return "";
}

} // namespace

std::string json_format(const std::vector<Card>& cards) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array(); // "title" before "lines"
    for (const Card& card : cards)
        array.push_back({{"title", card.title}, {"lines", card.lines}});
    return array.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

JsonCards json_parse(std::string_view text, bool drop_extra_lines) {
    JsonCards result;
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        result.error = "it is not valid JSON";
        return result;
    }
    if (!doc.is_array()) {
        result.error = "it is not a JSON array of cards";
        return result;
    }
    for (size_t k = 0; k < doc.size(); ++k) {
        Card card;
        size_t dropped = 0;
        std::string problem = read_card(doc[k], drop_extra_lines, &card, &dropped);
        if (!problem.empty()) {
            result.cards.clear();
            result.error = "card " + std::to_string(k + 1) + " " + problem;
            return result;
        }
        if (dropped)
            result.dropped.push_back("card " + std::to_string(k + 1) + " (" +
                                     text_quoted(card.title) + "): " + std::to_string(dropped) +
                                     (dropped == 1 ? " line" : " lines") +
                                     " after the seventh left out");
        result.cards.push_back(std::move(card));
    }
    return result;
}

} // namespace exchange
