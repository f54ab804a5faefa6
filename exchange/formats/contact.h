// A contact as address books hold it, between their formats (vCard, address-book CSV) and a
// card: a name for the title, and properties that become the seven lines, one line each in a
// short form ("Tel work 0711 4711", "Mail ann@example.org", "Adr Königstr. 1, 70173
// Stuttgart", "Chat skype:ann.lee"), the note's lines after them. A line in such a form becomes
// that property again when a card goes out, so a contact taken in and given out again is the same
// contact.
#pragma once

#include "exchange/base/card_text.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

// In the order a card's lines are made in.
enum class ContactField { Tel, Email, Adr, Org, Title, Url, Impp, Bday, Note };

struct ContactProperty {
    ContactField field;
    std::vector<std::string> types; // short labels, lower case, in a fixed order: "work", "cell"
    std::string value;              // ADR and ORG: their parts joined with ", "; NOTE: its text
    size_t line = 0;                // its line in its source, 0 when unknown
};

struct Contact {
    std::string name;                        // the title
    std::vector<ContactProperty> properties; // in source order
    std::string layout; // the place of each line, as card_contact says; "" when in order
    std::string uid;    // "" when it has none
    size_t line = 0;    // where the contact begins in its source
    std::vector<std::string> not_kept; // names of source properties a card has no place for
};

// What did not go onto the card, and why.
struct LeftOut {
    size_t line; // of the property in the source
    std::string text;
};

// Where a card's line came from: the property (its place in Contact::properties) and which
// piece of it (a note's lines, an address's two halves), or none for an empty line.
struct LineSource {
    std::optional<size_t> property;
    size_t piece = 0;
};

struct ContactCard {
    Card card; // UTF-8
    std::vector<LeftOut> left_out;
    std::array<LineSource, kCardLines> from;
};

// The card of a contact: its properties in field order (in source order within a field),
// each as its line, as many as fit in seven lines of 30 characters; a note longer than a line
// is broken at blanks. A longer line is shortened when truncate is set, else left out, as is
// everything after the seventh line. A layout that fits the lines puts them back where they were.
// With storable, a line a card file set cannot store (a character outside code page 437) is
// left out as well.
ContactCard contact_card(const Contact& contact, bool truncate, bool storable = false);

// The layout (as Contact::layout) that gives the contact's lines in the places card has them
// (as contact_card(contact, false, true) makes them):
// "" when contact_card puts them there without one, nullopt when no layout can (the lines are
// not the contact's, or it has more than a card shows).
std::optional<std::string> contact_layout(const Contact& contact, const Card& card);

// The contact of a card (UTF-8): each line in a property's form is that property, the other
// lines make the note; the layout is set when contact_card would not give the lines back in
// their places. The name is the title.
Contact card_contact(const Card& card);

// The line form of a property (for NOTE its text).
std::string contact_line(const ContactProperty& property);

// The property a card's line is in the form of, if any (a line card_contact makes no note of).
std::optional<ContactProperty> contact_property_of_line(const std::string& line);

// A note as a card's lines show it: each piece a line, after it what separates it from the
// next ("\n", a blank, or nothing where a word was broken), the last one's the note's end.
// The texts and separators together are the note.
struct NotePiece {
    std::string text, after;
};
std::vector<NotePiece> contact_note_pieces(const std::string& note);

// A property's short type labels for vCard or CSV type names ("WORK", "Mobile", "CELL"), in
// a fixed order, each once; names the field keeps no type for are dropped.
std::vector<std::string> contact_type_labels(ContactField field,
                                             const std::vector<std::string>& names);

// The text of an address from its parts as vCard orders them (post office box, extended
// address, street, locality, region, postal code, country): "Königstr. 1, 70173 Stuttgart".
std::string contact_address_text(const std::vector<std::string>& parts);
// The non-empty texts joined with ", "; a text split at each ", "; a text without blanks and tabs
// at its ends.
std::string contact_joined(const std::vector<std::string>& texts);
std::vector<std::string> contact_split(const std::string& text);
std::string contact_trimmed(std::string_view text);
// The title of a contact from its family and given names: "Family, Given", or the one given.
std::string contact_name(const std::string& family, const std::string& given);
// A contact without a name of its own (a firm's, often) is named by its first ORG.
void contact_name_from_org(Contact* contact);

// The vCard property name of a field ("TEL" ...).
const char* contact_field_name(ContactField field);

} // namespace exchange
