// vCards are read by unfolding the content lines, then splitting each into its name (with an
// optional group and parameters) and its value at the first colon outside quotes.
#include "exchange/vcard.h"

#include <algorithm>
#include <cctype>

namespace exchange {
namespace {

// Writes a card as vCard text and reads vCard text back into contacts. In vcard_read each content
// line goes through split_property, decoded_value and take_property, which gather one card in a
// Reading between BEGIN and END; finish then settles what depends on the whole card, the types
// from group labels and the name. Values stay escaped until take_property, because structured ones
// must be split at their semicolons first. The first error ends the read and drops the contacts
// read so far.
constexpr size_t kFoldOctets = 75;

bool is_continuation(unsigned char c) {
    // UTF-8 bytes after a character's first have the top bits 10; a cut in front of one would
    // split the character.
    return (c & 0xC0) == 0x80;
}

// A content line with its CRLF, folded so that no physical line has more than 75 octets.
std::string fold(std::string_view line) {
    std::string out;
    size_t limit = kFoldOctets;
    while (line.size() > limit) {
        size_t cut = limit;
        // Moves the cut back to the start of a character. With a two-byte character at offsets 74
        // and 75, the cut goes from 75 to 74 and the character opens the next line.
        while (cut > 0 && is_continuation(static_cast<unsigned char>(line[cut])))
            --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        limit = kFoldOctets - 1; // the leading blank counts
    }
    out.append(line);
    out += "\r\n";
    return out;
}

// The logical lines: a line break followed by a blank or a tab continues the line before.
std::vector<std::string> unfold(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view physical = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!physical.empty() && physical.back() == '\r')
            physical.remove_suffix(1);
        if (!physical.empty() && (physical[0] == ' ' || physical[0] == '\t') && !lines.empty())
            lines.back().append(physical.substr(1));
        else
            lines.emplace_back(physical);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return lines;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

struct ContentLine {
    std::string name; // upper case, without group and parameters
    std::string value;
};

// nullopt when the line has no colon.
std::optional<ContentLine> split_line(std::string_view line) {
    bool in_quotes = false;
    size_t colon = std::string_view::npos;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            in_quotes = !in_quotes;
        else if (line[i] == ':' && !in_quotes) {
            colon = i;
            break;
        }
    }
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view name = line.substr(0, colon);
    name = name.substr(0, std::min(name.find(';'), name.size()));
    if (size_t dot = name.find('.'); dot != std::string_view::npos)
        name.remove_prefix(dot + 1);
    return ContentLine{upper(name), std::string(line.substr(colon + 1))};
}

std::vector<std::string> split_note(const std::string& note) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t end = note.find('\n', start);
        lines.push_back(
            note.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// The card of one vCard's FN and NOTE; "" or what is wrong.
std::string make_card(const std::optional<std::string>& fn, const std::optional<std::string>& note,
                      bool drop_extra_lines, Card* card) {
    if (!fn)
        return "it has no FN";
    card->title = *fn;
    if (!note)
        return "";
    std::vector<std::string> lines = split_note(*note);
    for (size_t i = kCardLines; i < lines.size(); ++i)
        if (!lines[i].empty() && !drop_extra_lines)
            return "its NOTE has " + std::to_string(lines.size()) + " lines, a card holds " +
                   std::to_string(kCardLines);
    for (size_t i = 0; i < lines.size() && i < kCardLines; ++i)
        card->lines[i] = lines[i];
    return "";
}

} // namespace

// A line break becomes the two characters \n, so that the value stays within one content line.
// "a,b;c" becomes "a\,b\;c".
std::string vcard_escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case ',':
            out += "\\,";
            break;
        case ';':
            out += "\\;";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Goes through once from left to right, so an escaped backslash followed by n gives a backslash
// and an n, not a line break. A backslash before any other character, or at the very end, is kept.
std::string vcard_unescape(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        char next = value[++i];
        if (next == 'n' || next == 'N')
            out += '\n';
        else if (next == '\\' || next == ',' || next == ';')
            out += next;
        else {
            out += '\\';
            out += next;
        }
    }
    return out;
}

std::string vcard_format(const std::vector<Card>& cards) {
    std::string out;
    for (const Card& card : cards) {
        std::string note;
        for (int i = 0; i < kCardLines; ++i)
            note += (i ? "\n" : "") + card.lines[i];
        out += "BEGIN:VCARD\r\nVERSION:4.0\r\n";
        out += fold("FN:" + vcard_escape(card.title));
        out += fold("NOTE:" + vcard_escape(note));
        out += "END:VCARD\r\n";
    }
    return out;
}

VcardCards vcard_parse(std::string_view text, bool drop_extra_lines) {
    VcardCards result;
    bool inside = false;
    std::optional<std::string> fn, note;
    size_t number = 0;
    auto fail = [&](const std::string& what) {
        result.cards.clear();
        result.error = what;
        return result;
    };
    for (const std::string& line : unfold(text)) {
        if (line.empty())
            continue;
        std::optional<ContentLine> cl = split_line(line);
        if (!cl)
            return fail("vCard " + std::to_string(number + 1) + ": the line '" + line +
                        "' has no colon");
        std::string value = upper(cl->value);
        if (cl->name == "BEGIN" && value == "VCARD") {
            if (inside)
                return fail("vCard " + std::to_string(number) + " has no END:VCARD");
            inside = true;
            ++number;
            fn.reset();
            note.reset();
        } else if (!inside) {
            return fail("text outside a vCard: '" + line + "'");
        } else if (cl->name == "END" && value == "VCARD") {
            Card card;
            std::string problem = make_card(fn, note, drop_extra_lines, &card);
            if (!problem.empty())
                return fail("vCard " + std::to_string(number) + ": " + problem);
            result.cards.push_back(std::move(card));
            inside = false;
        } else if (cl->name == "FN" && !fn) {
            fn = vcard_unescape(cl->value);
        } else if (cl->name == "NOTE" && !note) {
            note = vcard_unescape(cl->value);
        } else if (cl->name == "NOTE" || cl->name == "FN") {
            return fail("vCard " + std::to_string(number) + " has more than one " + cl->name);
        }
    }
    if (inside)
        return fail("vCard " + std::to_string(number) + " has no END:VCARD");
    return result;
}

} // namespace exchange
