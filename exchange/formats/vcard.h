// vCards (versions 2.1, 3.0 and 4.0) to and from contacts and cards. Writing: one vCard for
// each card, its UID, FN and N from the title, and the lines as properties in the order TEL,
// EMAIL, ADR, ORG, TITLE, URL, IMPP, BDAY, NOTE (contact.h says which line is which). Text values
// are escaped as the RFCs say and content lines are folded after 75 octets, never inside a
// UTF-8 character. Reading: folded lines, groups (item1.TEL), parameters with and without
// names, quoted-printable values with their soft line breaks, and CHARSET.
#pragma once

#include "exchange/base/text_encoding.h"
#include "exchange/formats/contact.h"

#include <string>
#include <string_view>
#include <vector>

namespace exchange {

enum class VcardVersion { V3, V4 };

// The PRODID line of every vCard written here, by which a file of ours is known.
constexpr const char* kVcardOwnProdid = "PRODID:-//ORVA Desk//cards//EN";

// The vCard of a card (UTF-8) whose UID is uid: a UUID in text form goes out as 4.0 wants it
// ("urn:uuid:..."), any other UID as it stands.
std::string vcard_of_card(const Card& card, std::string_view uid, VcardVersion version);

// The largest vCard that is read (its content lines' octets); a larger one is refused.
constexpr size_t kVcardMost = 10 * 1024 * 1024;

struct VcardContacts {
    std::vector<Contact> contacts;
    std::string error; // empty when every vCard was read; else names the line
};
// Every vCard of text. Values without CHARSET are in default_encoding (vCard 3.0 and 4.0 are
// UTF-8, but phones' 2.1 files often are not). The title is FN, or "Family, Given" from N.
VcardContacts vcard_read(std::string_view text, TextEncoding default_encoding);

// The card of one vCard's text (UTF-8), for a program that keeps cards beside vCards: its
// lines as contact_card makes them, those a set can store, and its UID ("" without one).
struct VcardCard {
    ContactCard card;
    std::string uid;                   // a UUID without "urn:uuid:"
    std::vector<std::string> not_kept; // properties a card has no place for
    std::string error;                 // not exactly one vCard, or one that cannot be read
};
VcardCard vcard_to_card(std::string_view text);

// A content line of a vCard's text where it stands in it.
struct VcardLine {
    size_t number;           // of its first physical line, from 1
    size_t begin, end;       // its octets in the text, its folds and its line break included
    std::string text;        // unfolded, without its line break
    std::string group, name; // upper case; "" for a line without a colon
    size_t colon;            // the colon its value follows; npos without one
};
// The content lines of text, in order, as the reading joins them.
std::vector<VcardLine> vcard_lines(std::string_view text);

// The content line (unfolded) of a property as a card's vCard gives it, and its value alone.
std::string vcard_property_line(const ContactProperty& property);
std::string vcard_value_text(const ContactProperty& property);

// The chat address a content line gives ("skype:ann.lee"): an IMPP's, or a messenger's own
// property's (X-SKYPE) with the messenger's scheme; "" for any other line.
std::string vcard_chat_address(const VcardLine& line);

// The unescaped parts of a structured value (N, ADR, ORG), split at unescaped semicolons.
std::vector<std::string> vcard_parts(std::string_view value);

// The escaped form of a text value, and back; unescape leaves an unknown escape as it stands.
std::string vcard_escape(std::string_view text);
std::string vcard_unescape(std::string_view value);

} // namespace exchange
