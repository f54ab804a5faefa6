// The line forms: a label, the property's type labels, then its value, one blank between
// them. A line counts as a property's only when that property's line is the very same line,
// so every line a card goes out with comes back unchanged.
#include "exchange/formats/contact.h"

#include "exchange/base/text_encoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

namespace exchange {
namespace {

struct FieldForm {
    ContactField field;
    const char* vcard_name;
    const char* label; // the line's first word
    std::vector<std::string_view> types;
};

const std::array<FieldForm, 9> kForms{{
    {ContactField::Tel, "TEL", "Tel", {"home", "work", "cell", "fax", "pager", "text", "video"}},
    {ContactField::Email, "EMAIL", "Mail", {"home", "work"}},
    {ContactField::Adr, "ADR", "Adr", {"home", "work"}},
    {ContactField::Org, "ORG", "Org", {}},
    {ContactField::Title, "TITLE", "Job", {}},
    {ContactField::Url, "URL", "Web", {}},
    {ContactField::Impp, "IMPP", "Chat", {}},
    {ContactField::Bday, "BDAY", "Born", {}},
    {ContactField::Note, "NOTE", "", {}},
}};

const FieldForm& form_of(ContactField field) {
    return kForms[static_cast<size_t>(field)];
}

bool has_blank(std::string_view s) {
    return s.find(' ') != std::string_view::npos;
}

// Whether value may be the value of a line of field: what the line forms would make of other
// programs' values, not every text that follows a label.
bool plausible(ContactField field, std::string_view value) {
    if (value.empty() || value.front() == ' ')
        return false;
    switch (field) {
    case ContactField::Tel:
        return std::any_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    case ContactField::Email:
        return value.find('@') != std::string_view::npos && !has_blank(value);
    case ContactField::Url:
        return !has_blank(value);
    case ContactField::Impp: // an address with its service first: "skype:ann.lee"
        return !has_blank(value) && value.find(':') != std::string_view::npos;
    case ContactField::Bday:
        return !has_blank(value) &&
               (std::isdigit(static_cast<unsigned char>(value[0])) || value[0] == '-');
    default:
        return true;
    }
}

// The property a non-empty line is in the form of, if any.
std::optional<ContactProperty> line_property(const std::string& line) {
    for (const FieldForm& form : kForms) {
        if (form.field == ContactField::Note)
            continue;
        std::string label = std::string(form.label) + " ";
        if (!line.starts_with(label))
            continue;
        ContactProperty p{form.field, {}, line.substr(label.size()), 0};
        for (;;) {
            size_t blank = p.value.find(' ');
            if (blank == std::string::npos)
                break;
            std::string word = p.value.substr(0, blank);
            if (std::find(form.types.begin(), form.types.end(), word) == form.types.end())
                break;
            p.types.push_back(word);
            p.value.erase(0, blank + 1);
        }
        if (plausible(p.field, p.value) && contact_line(p) == line)
            return p;
        return std::nullopt;
    }
    return std::nullopt;
}

// A note's lines, each broken at blanks to fit a card's line, with what follows each; empty
// lines at its end go into the separator of the last line before them. Each piece is measured
// by its first characters only, so a long note takes time in its length.
std::vector<NotePiece> note_pieces(const std::string& note) {
    std::vector<NotePiece> out;
    std::string_view rest = note;
    for (;;) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        std::string line_end = end == std::string_view::npos ? "" : "\n";
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
            line_end = "\r" + line_end;
        }
        for (;;) {
            std::string head = text_first_characters(line, kCardTextMax + 1);
            if (text_characters(head) <= kCardTextMax)
                break;
            size_t blank = head.rfind(' ');
            if (blank == std::string::npos || blank == 0) {
                head = text_first_characters(line, kCardTextMax);
                out.push_back({head, ""});
                line.remove_prefix(head.size());
            } else {
                out.push_back({head.substr(0, blank), " "});
                line.remove_prefix(blank + 1);
            }
        }
        out.push_back({std::string(line), line_end});
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    while (!out.empty() && out.back().text.empty()) {
        std::string tail = out.back().after;
        out.pop_back();
        if (!out.empty())
            out.back().after += tail;
    }
    return out;
}

// An address line too long for a card's line as two: the street, then the code and place and
// what follows, broken at the first ", " that leaves both short enough.
std::optional<std::pair<std::string, std::string>> address_halves(const std::string& line) {
    if (text_characters(line) <= kCardTextMax)
        return std::nullopt;
    for (size_t comma = line.find(", "); comma != std::string::npos;
         comma = line.find(", ", comma + 1)) {
        std::string head = line.substr(0, comma), tail = line.substr(comma + 2);
        if (text_characters(head) <= kCardTextMax && text_characters(tail) <= kCardTextMax)
            return std::make_pair(head, tail);
    }
    return std::nullopt;
}

struct Candidate {
    ContactField field;
    std::string text;
    size_t line;
    LineSource from;
    bool continued = false; // the next candidate is the rest of this one's property
};

std::vector<Candidate> candidates_of(const Contact& contact) {
    std::vector<Candidate> out;
    for (const FieldForm& form : kForms) {
        for (size_t k = 0; k < contact.properties.size(); ++k) {
            const ContactProperty& p = contact.properties[k];
            if (p.field != form.field || p.value.empty())
                continue;
            std::string line = contact_line(p);
            if (auto halves = p.field == ContactField::Adr ? address_halves(line) : std::nullopt) {
                out.push_back({p.field, halves->first, p.line, {k, 0}, true});
                out.push_back({p.field, halves->second, p.line, {k, 1}});
                continue;
            }
            if (p.field != ContactField::Note) {
                out.push_back({p.field, line, p.line, {k, 0}});
                continue;
            }
            std::vector<NotePiece> pieces = note_pieces(p.value);
            for (size_t j = 0; j < pieces.size(); ++j)
                out.push_back({p.field, std::move(pieces[j].text), p.line, {k, j}});
        }
    }
    return out;
}

// The lines as a layout places them: seven words, each "-" for an empty line or the number of
// a candidate, every candidate once. false when the layout does not fit the candidates.
bool apply_layout(const std::string& layout, const std::vector<Candidate>& candidates,
                  ContactCard* card) {
    std::vector<std::string> words;
    for (size_t start = 0; start <= layout.size();) {
        size_t blank = std::min(layout.find(' ', start), layout.size());
        words.push_back(layout.substr(start, blank - start));
        start = blank + 1;
    }
    if (words.size() != kCardLines || candidates.size() > kCardLines)
        return false;
    std::vector<bool> used(candidates.size(), false);
    std::array<std::string, kCardLines> lines;
    std::array<LineSource, kCardLines> from;
    for (int i = 0; i < kCardLines; ++i) {
        if (words[i] == "-")
            continue;
        if (words[i].size() != 1 || words[i][0] < '1' || words[i][0] > '7')
            return false;
        size_t k = static_cast<size_t>(words[i][0] - '1');
        if (k >= candidates.size() || used[k] || text_characters(candidates[k].text) > kCardTextMax)
            return false;
        used[k] = true;
        lines[i] = candidates[k].text;
        from[i] = candidates[k].from;
    }
    if (std::find(used.begin(), used.end(), false) != used.end())
        return false;
    card->card.lines = lines;
    card->from = from;
    return true;
}

std::string characters_text(size_t n) {
    return std::to_string(n) + " characters";
}

} // namespace

const char* contact_field_name(ContactField field) {
    return form_of(field).vcard_name;
}

std::optional<ContactProperty> contact_property_of_line(const std::string& line) {
    return line_property(line);
}

std::vector<NotePiece> contact_note_pieces(const std::string& note) {
    return note_pieces(note);
}

std::string contact_line(const ContactProperty& property) {
    if (property.field == ContactField::Note)
        return property.value;
    std::string line = form_of(property.field).label;
    for (const std::string& type : property.types)
        line += " " + type;
    return line + " " + property.value;
}

namespace {

// The label of one type name, if the field keeps it.
std::optional<std::string> type_label(ContactField field, std::string_view type) {
    std::string t = contact_trimmed(text_lower(type));
    if (t.starts_with("* ")) // the primary one of a list, as some address books mark it
        t.erase(0, 2);
    if (t.starts_with("_$!<") && t.ends_with(">!$_")) // the labels phones give in X-ABLabel
        t = t.substr(4, t.size() - 8);
    if (t == "mobile" || t == "iphone" || t == "handy" || t == "mobil")
        t = "cell";
    else if (t == "business" || t == "office" || t == "büro" || t == "arbeit")
        t = "work";
    else if (t == "private" || t == "privat" || t == "personal")
        t = "home";
    const std::vector<std::string_view>& types = form_of(field).types;
    if (std::find(types.begin(), types.end(), t) == types.end())
        return std::nullopt;
    return t;
}

} // namespace

std::vector<std::string> contact_type_labels(ContactField field,
                                             const std::vector<std::string>& names) {
    std::vector<std::string> labels;
    for (const std::string& name : names)
        if (std::optional<std::string> label = type_label(field, name))
            labels.push_back(*label);
    std::vector<std::string> ordered;
    for (std::string_view t : form_of(field).types)
        if (std::find(labels.begin(), labels.end(), t) != labels.end())
            ordered.emplace_back(t);
    return ordered;
}

std::string contact_trimmed(std::string_view s) {
    size_t begin = s.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return "";
    size_t end = s.find_last_not_of(" \t");
    return std::string(s.substr(begin, end - begin + 1));
}

std::string contact_joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& t : texts)
        if (std::string text = contact_trimmed(t); !text.empty())
            out += (out.empty() ? "" : ", ") + text;
    return out;
}

std::vector<std::string> contact_split(const std::string& text) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        size_t comma = text.find(", ", start);
        parts.push_back(text.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 2;
    }
}

std::string contact_address_text(const std::vector<std::string>& a) {
    auto part = [&](size_t i) { return i < a.size() ? contact_trimmed(a[i]) : std::string(); };
    return contact_joined(
        {part(0), part(1), part(2), contact_trimmed(part(5) + " " + part(3)), part(4), part(6)});
}

std::string contact_name(const std::string& family, const std::string& given) {
    std::string f = contact_trimmed(family), g = contact_trimmed(given);
    return f.empty() || g.empty() ? f + g : f + ", " + g;
}

void contact_name_from_org(Contact* contact) {
    if (!contact->name.empty())
        return;
    for (const ContactProperty& p : contact->properties)
        if (p.field == ContactField::Org && !p.value.empty()) {
            contact->name = p.value;
            return;
        }
}

// "" when a set can store the candidate's text (an address's two halves both), else why not.
static std::string unstorable(const std::vector<Candidate>& candidates, size_t k) {
    std::string problem;
    for (size_t j = k; j <= k + candidates[k].continued; ++j)
        if (!card_text_from_utf8(candidates[j].text, TextPolicy{}, &problem))
            return problem;
    return "";
}

ContactCard contact_card(const Contact& contact, bool truncate, bool storable) {
    ContactCard result;
    result.card.title = contact.name;
    std::vector<Candidate> candidates = candidates_of(contact);
    if (!contact.layout.empty() && apply_layout(contact.layout, candidates, &result))
        return result;
    int filled = 0;
    for (size_t k = 0; k < candidates.size(); ++k) {
        const Candidate& c = candidates[k];
        std::string what = std::string(contact_field_name(c.field)) + " left out: ";
        size_t length = text_characters(c.text);
        if (length > kCardTextMax && !truncate) {
            result.left_out.push_back(
                {c.line, what + "it is " + characters_text(length) + " long, a line holds " +
                             std::to_string(kCardTextMax) + ": " + text_quoted(c.text)});
            continue;
        }
        // An address on two lines goes whole, or (truncated) on the one line left, or not at all.
        std::string text = c.continued ? c.text + ", " + candidates[k + 1].text : c.text;
        if (std::string why = storable ? unstorable(candidates, k) : ""; !why.empty()) {
            result.left_out.push_back({c.line, what + why + ": " + text_quoted(text)});
            k += c.continued;
            continue;
        }
        bool one_left = filled + 1 == kCardLines;
        if (filled == kCardLines || (c.continued && one_left && !truncate)) {
            result.left_out.push_back(
                {c.line, what + "the seven lines are full: " + text_quoted(text)});
            k += c.continued;
            continue;
        }
        if (c.continued && !one_left) {
            result.from[filled] = c.from;
            result.card.lines[filled++] = c.text;
            continue; // its rest is the next candidate
        }
        k += c.continued;
        std::string kept = text_first_characters(text, kCardTextMax);
        if (kept != text)
            result.left_out.push_back(
                {c.line, "line " + std::to_string(filled + 1) + " (" + contact_field_name(c.field) +
                             ") cut to " + characters_text(kCardTextMax) + ": " +
                             text_quoted(text) + " became " + text_quoted(kept)});
        result.from[filled] = c.from;
        result.card.lines[filled++] = kept;
    }
    return result;
}

std::optional<std::string> contact_layout(const Contact& contact, const Card& card) {
    Contact plain = contact;
    plain.layout.clear();
    if (contact_card(plain, false, true).card.lines == card.lines)
        return "";
    std::vector<Candidate> candidates = candidates_of(contact);
    if (candidates.size() > kCardLines)
        return std::nullopt;
    std::vector<bool> used(candidates.size(), false);
    std::array<std::string, kCardLines> words;
    auto place = [&](int line, bool empty) {
        for (size_t k = 0; k < candidates.size(); ++k)
            if (!used[k] &&
                (empty ? candidates[k].text.empty() : candidates[k].text == card.lines[line])) {
                used[k] = true;
                words[line] = std::to_string(k + 1);
                return;
            }
    };
    for (int i = 0; i < kCardLines; ++i)
        if (!card.lines[i].empty())
            place(i, false);
    for (int i = 0; i < kCardLines; ++i)
        if (card.lines[i].empty())
            place(i, true); // a note's empty line in the middle has a place too
    if (std::find(used.begin(), used.end(), false) != used.end())
        return std::nullopt;
    std::string layout;
    for (int i = 0; i < kCardLines; ++i) {
        if (!card.lines[i].empty() && words[i].empty())
            return std::nullopt;
        layout += (i ? " " : "") + (words[i].empty() ? "-" : words[i]);
    }
    return layout;
}

Contact card_contact(const Card& card) {
    Contact contact;
    contact.name = card.title;
    struct Placed {
        ContactProperty property;
        int line;
        int lines = 1;
    };
    std::vector<Placed> placed;
    std::vector<int> note_at;
    std::string note;
    for (int i = 0; i < kCardLines; ++i) {
        const std::string& line = card.lines[i];
        if (line.empty())
            continue;
        if (std::optional<ContactProperty> p = line_property(line)) {
            // The line after an address is its rest when contact_card would break it so.
            if (i + 1 < kCardLines && p->field == ContactField::Adr && !card.lines[i + 1].empty() &&
                !line_property(card.lines[i + 1]) &&
                address_halves(line + ", " + card.lines[i + 1]) ==
                    std::make_pair(line, card.lines[i + 1])) {
                p->value += ", " + card.lines[i + 1];
                placed.push_back({*p, i, 2});
                ++i;
                continue;
            }
            placed.push_back({*p, i});
            continue;
        }
        note += (note_at.empty() ? "" : "\n") + line;
        note_at.push_back(i);
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.property.field < b.property.field;
    });
    std::array<int, kCardLines> order{}; // the candidate number of each line, 0 for none
    int number = 0;
    for (const Placed& p : placed) {
        contact.properties.push_back(p.property);
        for (int k = 0; k < p.lines; ++k)
            order[p.line + k] = ++number;
    }
    for (int i : note_at)
        order[i] = ++number;
    if (!note.empty())
        contact.properties.push_back({ContactField::Note, {}, note, 0});
    bool in_order = true;
    for (int i = 0; i < kCardLines; ++i)
        in_order = in_order && order[i] == (i < number ? i + 1 : 0);
    if (!in_order) {
        for (int i = 0; i < kCardLines; ++i)
            contact.layout += (i ? " " : "") + (order[i] ? std::to_string(order[i]) : "-");
    }
    return contact;
}

} // namespace exchange
