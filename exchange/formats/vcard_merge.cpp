// The card the vCard gives now is compared with the card to write, line by line: each line
// knows the property it came from (contact_card's LineSource), so each change becomes an edit
// of one content line, and the text between the edited lines is copied as it stands. A changed
// line is written unfolded from its old head and its new value, then folded again with the
// line break it had.
#include "exchange/formats/vcard_merge.h"

#include "exchange/base/content_line.h"
#include "exchange/base/text_encoding.h"
#include "exchange/formats/contact.h"
#include "exchange/formats/vcard.h"

#include <algorithm>
#include <map>
#include <vector>

namespace exchange {
namespace {

std::string line_break_of(std::string_view text) {
    size_t end = text.find('\n');
    return end != std::string_view::npos && end > 0 && text[end - 1] == '\r' ? "\r\n" : "\n";
}

// The edits of one vCard's content lines, and the text they give.
class Edits {
  public:
    explicit Edits(std::string_view seen)
        : seen_(seen), lines_(vcard_lines(seen)), replaced_(lines_.size()),
          removed_(lines_.size(), false), before_(lines_.size() + 1),
          line_break_(line_break_of(seen)) {}

    const std::vector<VcardLine>& lines() const { return lines_; }
    bool changed() const { return changed_; }

    // The first line of that name (upper case), or npos.
    size_t find(std::string_view name) const {
        for (size_t k = 0; k < lines_.size(); ++k)
            if (lines_[k].name == name)
                return k;
        return std::string::npos;
    }

    size_t at_number(size_t number) const {
        for (size_t k = 0; k < lines_.size(); ++k)
            if (lines_[k].number == number)
                return k;
        return std::string::npos;
    }

    // Where new lines go: before END:VCARD.
    size_t end_line() const {
        for (size_t k = lines_.size(); k-- > 0;)
            if (lines_[k].name == "END")
                return k;
        return lines_.size();
    }

    // The value as it stands in the line, escaped.
    std::string raw_value(size_t k) const { return lines_[k].text.substr(lines_[k].colon + 1); }

    // A new value under the line's head (group, name and parameters). A value written anew is
    // UTF-8 and plain, so an encoding or a charset the old one named goes.
    void set_value(size_t k, const std::string& value) {
        std::string head = lines_[k].text.substr(0, lines_[k].colon), kept;
        if (text_upper(head).find("QUOTED-PRINTABLE") != std::string::npos ||
            text_upper(head).find("CHARSET") != std::string::npos) {
            for (size_t start = 0; start <= head.size();) {
                size_t semicolon = std::min(head.find(';', start), head.size());
                std::string part = head.substr(start, semicolon - start);
                std::string upper = text_upper(part);
                if (start == 0 || (upper.find("QUOTED-PRINTABLE") == std::string::npos &&
                                   !upper.starts_with("CHARSET=")))
                    kept += (start == 0 ? "" : ";") + part;
                start = semicolon + 1;
            }
            head = kept;
        }
        std::string text = content_line_fold(head + ":" + value, line_break_at(k));
        if (text == seen_.substr(lines_[k].begin, lines_[k].end - lines_[k].begin))
            return;
        replaced_[k] = std::move(text);
        changed_ = true;
    }

    void remove(size_t k) {
        removed_[k] = true;
        changed_ = true;
    }

    // A new content line (unfolded) before line k (lines().size(): at the end).
    void insert_before(size_t k, const std::string& line) {
        before_[k] += content_line_fold(line, line_break_);
        changed_ = true;
    }

    bool removed(size_t k) const { return removed_[k]; }

    std::string text() const {
        std::string out;
        for (size_t k = 0; k < lines_.size(); ++k) {
            out += before_[k];
            if (removed_[k])
                continue;
            if (replaced_[k])
                out += *replaced_[k];
            else
                out.append(seen_.substr(lines_[k].begin, lines_[k].end - lines_[k].begin));
        }
        return out + before_.back();
    }

  private:
    std::string line_break_at(size_t k) const {
        std::string_view line = seen_.substr(lines_[k].begin, lines_[k].end - lines_[k].begin);
        if (line.ends_with("\r\n"))
            return "\r\n";
        return line.ends_with("\n") ? "\n" : line_break_;
    }

    std::string_view seen_;
    std::vector<VcardLine> lines_;
    std::vector<std::optional<std::string>> replaced_;
    std::vector<bool> removed_;
    std::vector<std::string> before_;
    std::string line_break_;
    bool changed_ = false;
};

// A line of the card to become a property or a note's line, with the card's line it is on.
struct NewLine {
    int line;
    std::string text;
};

// N of a new title: "Family, Given", else the last word is the family name.
std::string name_value(const std::string& title) {
    size_t comma = title.find(", ");
    if (comma != std::string::npos)
        return vcard_escape(title.substr(0, comma)) + ";" + vcard_escape(title.substr(comma + 2)) +
               ";;;";
    size_t blank = title.rfind(' ');
    if (blank == std::string::npos)
        return vcard_escape(title) + ";;;;";
    return vcard_escape(title.substr(blank + 1)) + ";" + vcard_escape(title.substr(0, blank)) +
           ";;;";
}

std::string joined_parts(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t k = 0; k < parts.size(); ++k)
        out += (k ? ";" : "") + vcard_escape(parts[k]);
    return out;
}

// An address's new value, its parts kept where the line's pieces still stand for them: the line
// shows box, extended address, street, "code locality", region and country, each when there.
std::string address_value(const std::string& raw, const ContactProperty& changed) {
    std::vector<std::string> parts = vcard_parts(raw);
    parts.resize(std::max<size_t>(parts.size(), 7));
    auto part = [&](size_t k) { return contact_trimmed(parts[k]); };
    // The part behind each piece: box, extended address, street, the code and locality (parts
    // 5 and 3), region, country.
    constexpr size_t kPartOf[] = {0, 1, 2, 3, 4, 6};
    constexpr size_t kCodeAndPlace = 3;
    std::vector<size_t> shown; // which of the six pieces each of the line's pieces is
    for (size_t piece = 0; piece < 6; ++piece) {
        std::string text = piece == kCodeAndPlace ? contact_trimmed(part(5) + " " + part(3))
                                                  : part(kPartOf[piece]);
        if (!text.empty())
            shown.push_back(piece);
    }
    std::vector<std::string> pieces = contact_split(changed.value);
    if (pieces.size() != shown.size())
        return vcard_value_text(changed);
    for (size_t k = 0; k < pieces.size(); ++k) {
        if (shown[k] != kCodeAndPlace) {
            size_t at = kPartOf[shown[k]];
            if (part(at) != pieces[k])
                parts[at] = pieces[k];
            continue;
        }
        if (contact_trimmed(part(5) + " " + part(3)) == pieces[k])
            continue;
        size_t blank = pieces[k].find(' ');
        bool has_code = !part(5).empty();
        if (has_code && blank != std::string::npos) {
            parts[5] = pieces[k].substr(0, blank);
            parts[3] = pieces[k].substr(blank + 1);
        } else if (has_code && part(3).empty()) {
            parts[5] = pieces[k];
        } else {
            parts[5].clear();
            parts[3] = pieces[k];
        }
    }
    return joined_parts(parts);
}

// The card's changes, property by property.
class CardMerge {
  public:
    CardMerge(std::string_view seen, const Contact& contact, const ContactCard& shown,
              const Card& card)
        : edits_(seen), contact_(contact), shown_(shown), card_(card) {}

    std::string run(std::string_view rev) {
        if (card_.title != shown_.card.title)
            retitle();
        std::map<size_t, std::vector<int>> lines_of; // of each property shown
        std::vector<size_t> notes;
        for (int i = 0; i < kCardLines; ++i) {
            if (const std::optional<size_t>& p = shown_.from[i].property) {
                if (lines_of[*p].empty() && contact_.properties[*p].field == ContactField::Note)
                    notes.push_back(*p);
                lines_of[*p].push_back(i);
            } else if (!card_.lines[i].empty()) {
                added_.push_back({i, card_.lines[i]});
            }
        }
        for (const auto& [property, lines] : lines_of)
            if (contact_.properties[property].field != ContactField::Note)
                change_property(property, lines);
        std::vector<NewLine> note_lines = place_new_properties();
        for (size_t k = 0; k < notes.size(); ++k)
            change_note(notes[k], lines_of[notes[k]], k == 0 ? note_lines : std::vector<NewLine>{});
        if (notes.empty() && !note_lines.empty())
            add_note(note_lines);
        place_new_properties(); // a note's lines that became properties
        if (!edits_.changed())
            return "";
        set_or_add("REV", std::string(rev));
        return edits_.text();
    }

  private:
    bool unchanged(const std::vector<int>& lines) const {
        return std::all_of(lines.begin(), lines.end(),
                           [&](int i) { return card_.lines[i] == shown_.card.lines[i]; });
    }

    size_t line_of(size_t property) const {
        return edits_.at_number(contact_.properties[property].line);
    }

    void retitle() {
        set_or_add("FN", vcard_escape(card_.title));
        if (size_t n = edits_.find("N"); n != std::string::npos)
            edits_.set_value(n, name_value(card_.title));
    }

    void set_or_add(const char* name, const std::string& value) {
        if (size_t k = edits_.find(name); k != std::string::npos)
            edits_.set_value(k, value);
        else
            edits_.insert_before(edits_.end_line(), std::string(name) + ":" + value);
    }

    // A property shown on one line (an address on two) whose lines changed.
    void change_property(size_t property, const std::vector<int>& lines) {
        if (unchanged(lines))
            return;
        std::string text;
        for (int i : lines)
            if (!card_.lines[i].empty())
                text += (text.empty() ? "" : ", ") + card_.lines[i];
        size_t k = line_of(property);
        const ContactProperty& old = contact_.properties[property];
        if (old.field == ContactField::Impp)
            remove_repeated_address(k, old.value);
        if (text.empty()) {
            remove(k);
            return;
        }
        std::optional<ContactProperty> now = contact_property_of_line(text);
        // Only a property under its own name keeps its line: a messenger's own property or an
        // address's LABEL gives way to the property the line now is.
        if (now && now->field == old.field && now->types == old.types &&
            edits_.lines()[k].name == contact_field_name(old.field)) {
            edits_.set_value(k, value_of(k, *now));
            return;
        }
        remove(k);
        for (int i : lines)
            if (!card_.lines[i].empty())
                added_.push_back({i, card_.lines[i]});
    }

    std::string value_of(size_t k, const ContactProperty& now) const {
        std::string raw = edits_.raw_value(k);
        switch (now.field) {
        case ContactField::Tel: // a tel: URI keeps its scheme
            return text_lower(raw.substr(0, 4)) == "tel:" ? raw.substr(0, 4) + now.value
                                                          : vcard_value_text(now);
        case ContactField::Adr:
            return address_value(raw, now);
        case ContactField::Org:
            return joined_parts(contact_split(now.value));
        default:
            return vcard_value_text(now);
        }
    }

    // A property goes, and with it its group's labels when nothing else of the group is left.
    void remove(size_t k) {
        edits_.remove(k);
        const std::string& group = edits_.lines()[k].group;
        if (group.empty())
            return;
        std::vector<size_t> labels;
        for (size_t j = 0; j < edits_.lines().size(); ++j) {
            const VcardLine& line = edits_.lines()[j];
            if (line.group != group || edits_.removed(j))
                continue;
            if (!line.name.starts_with("X-AB"))
                return;
            labels.push_back(j);
        }
        for (size_t j : labels)
            edits_.remove(j);
    }

    // A chat address that phones write twice (as IMPP and in the messenger's own property) is
    // one line of the card: the other goes with the one changed.
    void remove_repeated_address(size_t k, const std::string& address) {
        for (size_t j = 0; j < edits_.lines().size(); ++j)
            if (j != k && text_upper(vcard_chat_address(edits_.lines()[j])) == text_upper(address))
                remove(j);
    }

    // The lines waiting to be added that are in a property's form go in as properties, after
    // the last of their kind; the others are returned, for the note.
    std::vector<NewLine> place_new_properties() {
        std::sort(added_.begin(), added_.end(),
                  [](const NewLine& a, const NewLine& b) { return a.line < b.line; });
        std::vector<NewLine> notes;
        for (const NewLine& line : added_) {
            std::optional<ContactProperty> p = contact_property_of_line(line.text);
            if (!p) {
                notes.push_back(line);
                continue;
            }
            size_t at = edits_.end_line();
            for (size_t k = 0; k < edits_.lines().size(); ++k)
                if (edits_.lines()[k].name == contact_field_name(p->field))
                    at = k + 1;
            edits_.insert_before(std::min(at, edits_.end_line()), vcard_property_line(*p));
        }
        added_.clear();
        return notes;
    }

    // A note shown on the lines given: its pieces on them changed, the others kept, and the
    // new lines for the note put after the last piece shown.
    void change_note(size_t property, const std::vector<int>& lines,
                     const std::vector<NewLine>& more) {
        if (unchanged(lines) && more.empty())
            return;
        std::vector<NotePiece> pieces = contact_note_pieces(contact_.properties[property].value);
        std::vector<NotePiece> kept;
        size_t insert_at = 0;
        for (size_t j = 0; j < pieces.size(); ++j) {
            auto on = std::find_if(lines.begin(), lines.end(),
                                   [&](int i) { return shown_.from[i].piece == j; });
            if (on == lines.end() || card_.lines[*on] == pieces[j].text)
                kept.push_back(pieces[j]);
            else if (contact_property_of_line(card_.lines[*on]))
                added_.push_back({*on, card_.lines[*on]});
            else if (!card_.lines[*on].empty())
                kept.push_back({card_.lines[*on], pieces[j].after});
            if (on != lines.end())
                insert_at = kept.size();
        }
        for (const NewLine& line : more) {
            NotePiece piece{line.text, "\n"};
            if (insert_at > 0)
                std::swap(piece.after, kept[insert_at - 1].after);
            kept.insert(kept.begin() + static_cast<long>(insert_at++), piece);
        }
        size_t k = line_of(property);
        if (kept.empty()) {
            remove(k);
            return;
        }
        kept.back().after = pieces.empty() ? "" : pieces.back().after; // the note's own end
        std::string note;
        for (const NotePiece& piece : kept)
            note += piece.text + piece.after;
        edits_.set_value(k, vcard_escape(note));
    }

    // New lines for the note when none is shown: onto the end of the contact's note, else as
    // a note of their own.
    void add_note(const std::vector<NewLine>& lines) {
        std::string text;
        for (const NewLine& line : lines)
            text += (text.empty() ? "" : "\n") + line.text;
        if (size_t k = edits_.find("NOTE"); k != std::string::npos)
            edits_.set_value(k, edits_.raw_value(k) + "\\n" + vcard_escape(text));
        else
            edits_.insert_before(edits_.end_line(), "NOTE:" + vcard_escape(text));
    }

    Edits edits_;
    const Contact& contact_;
    const ContactCard& shown_;
    const Card& card_;
    std::vector<NewLine> added_;
};

std::optional<Contact> one_contact(std::string_view text) {
    VcardContacts read = vcard_read(text, TextEncoding::Utf8);
    if (!read.error.empty() || read.contacts.size() != 1)
        return std::nullopt;
    return read.contacts[0];
}

// Where the merged vCard's lines stand elsewhere on its card than on the card written, a
// layout puts them back in place, in a vCard of ours or one that has a layout; another
// program's vCard is given no property of ours, and its card takes the lines in its order.
void keep_places(const Card& card, std::string* text, VcardMerged* merged) {
    std::optional<Contact> contact = one_contact(*text);
    if (!contact)
        return;
    ContactCard shown = contact_card(*contact, false, true);
    Edits edits(*text);
    bool ours = edits.find("X-ORVA-LAYOUT") != std::string::npos ||
                text->find(std::string(kVcardOwnProdid) + "\r\n") != std::string::npos;
    if (shown.card.lines != card.lines && ours) {
        if (std::optional<std::string> layout = contact_layout(*contact, card)) {
            if (size_t k = edits.find("X-ORVA-LAYOUT"); k != std::string::npos)
                layout->empty() ? edits.remove(k) : edits.set_value(k, *layout);
            else if (!layout->empty())
                edits.insert_before(edits.end_line(), "X-ORVA-LAYOUT:" + *layout);
            std::string placed = edits.text();
            if (std::optional<Contact> again = one_contact(placed)) {
                *text = std::move(placed);
                shown = contact_card(*again, false, true);
            }
        }
    }
    merged->card = shown.card;
    merged->in_part = !shown.left_out.empty();
}

} // namespace

std::optional<VcardMerged> vcard_merge(std::string_view seen, const Card& card,
                                       std::string_view rev) {
    std::optional<Contact> contact = one_contact(seen);
    if (!contact)
        return std::nullopt;
    ContactCard shown = contact_card(*contact, false, true);
    VcardMerged merged{std::string(seen), shown.card, !shown.left_out.empty()};
    std::string text = CardMerge(seen, *contact, shown, card).run(rev);
    if (text.empty())
        return merged;
    keep_places(card, &text, &merged);
    merged.text = std::move(text);
    return merged;
}

} // namespace exchange
