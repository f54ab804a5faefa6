// Reading goes in three steps: the physical lines are joined into content lines (a line that
// begins with a blank or a tab continues the one before; a quoted-printable value that ends
// in '=' goes on in the next line), each content line is split into group, name, parameters
// and value at the first colon outside quotes, and the value is decoded (quoted-printable,
// then its charset) before the properties a card keeps are taken from it.
#include "exchange/formats/vcard.h"

#include "exchange/base/content_line.h"
#include "exchange/base/text_encoding.h"
#include "exchange/base/uuid.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace exchange {
namespace {

// ---- writing ----

// N from a title: "Family, Given" gives both names, any other title is the family name.
std::string name_of_title(const std::string& title) {
    size_t comma = title.find(", ");
    if (comma != std::string::npos && title.find(", ", comma + 1) == std::string::npos)
        return vcard_escape(title.substr(0, comma)) + ";" + vcard_escape(title.substr(comma + 2)) +
               ";;;";
    return vcard_escape(title) + ";;;;";
}

// The parts of an address line as the import makes it ("street, code locality, country"),
// when they give that line back; else the whole line is the street.
std::vector<std::string> address_parts(const std::string& text) {
    std::vector<std::string> parts = contact_split(text);
    std::vector<std::string> a(7);
    if (parts.size() == 2 || parts.size() == 3) {
        a[2] = parts[0];
        size_t blank = parts[1].find(' ');
        bool code =
            blank != std::string::npos && std::isdigit(static_cast<unsigned char>(parts[1][0]));
        a[5] = code ? parts[1].substr(0, blank) : "";
        a[3] = code ? parts[1].substr(blank + 1) : parts[1];
        a[6] = parts.size() == 3 ? parts[2] : "";
        if (contact_address_text(a) == text)
            return a;
    }
    a.assign(7, "");
    a[2] = text;
    return a;
}

std::string type_parameter(const ContactProperty& p) {
    std::string out;
    for (const std::string& type : p.types)
        out += (out.empty() ? ";TYPE=" : ",") + type;
    return out;
}

bool has_types(ContactField field) {
    return field != ContactField::Url && field != ContactField::Impp && field != ContactField::Bday;
}

std::string property_text(const ContactProperty& p) {
    return contact_field_name(p.field) + (has_types(p.field) ? type_parameter(p) : "") + ":" +
           vcard_value_text(p);
}

// ---- reading: content lines ----

struct PhysicalLine {
    std::string_view text; // without its line break
    size_t number;         // from 1
    size_t begin, end;     // its octets in the text, its line break included
};

std::vector<PhysicalLine> physical_lines(std::string_view text) {
    std::vector<PhysicalLine> lines;
    size_t start = 0, number = 1;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        size_t after = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back({line, number++, start, after});
        start = after;
    }
    return lines;
}

// Whether the parameters of a content line name the encoding (upper case).
bool encoded_as(std::string_view line, std::string_view encoding) {
    size_t colon = content_line_value_colon(line);
    return colon != std::string_view::npos &&
           text_upper(line.substr(0, colon)).find(encoding) != std::string::npos;
}

struct RawLine {
    std::string text;
    size_t number;     // of its first physical line
    size_t begin, end; // its octets in the text, folds and line break included
};

// How a content line being joined is encoded, found once its colon has come (the colon may
// come in a continued line, as the head of a line may be folded too). Each octet is looked at
// once, however many lines are joined.
struct LineEncoding {
    bool known = false, quoted_printable = false, base64 = false;
    size_t seen = 0;
    bool quoted = false;

    void look(const std::string& line) {
        for (; !known && seen < line.size(); ++seen) {
            if (line[seen] == '"') {
                quoted = !quoted;
            } else if (line[seen] == ':' && !quoted) {
                known = true;
                quoted_printable = encoded_as(line, "QUOTED-PRINTABLE");
                base64 = encoded_as(line, "BASE64");
            }
        }
    }
};

std::vector<RawLine> content_lines(std::string_view text) {
    std::vector<PhysicalLine> physical = physical_lines(text);
    std::vector<RawLine> out;
    for (size_t i = 0; i < physical.size();) {
        RawLine line{std::string(physical[i].text), physical[i].number, physical[i].begin,
                     physical[i].end};
        LineEncoding encoding;
        ++i;
        while (i < physical.size()) {
            std::string_view next = physical[i].text;
            encoding.look(line.text);
            if (!line.text.empty() && line.text.back() == '=' && encoding.quoted_printable) {
                line.text.pop_back(); // a soft line break
                line.text.append(next);
            } else if (!next.empty() && (next[0] == ' ' || next[0] == '\t')) {
                line.text.append(next.substr(1));
            } else if (!next.empty() && next.find(':') == std::string_view::npos &&
                       encoding.base64) {
                line.text.append(next); // 2.1's base64 lines go on unindented to a blank line
            } else {
                break;
            }
            line.end = physical[i].end;
            ++i;
        }
        out.push_back(std::move(line));
    }
    return out;
}

struct Parameter {
    std::string name;                // upper case; "" for a 2.1 value without a name
    std::vector<std::string> values; // quotes removed, split at commas
};

struct Property {
    std::string group, name; // name upper case
    std::vector<Parameter> parameters;
    std::string value; // as it stands in the line
};

// Splits s at every separator outside double quotes.
std::vector<std::string> split_outside_quotes(std::string_view s, char separator) {
    std::vector<std::string> out(1);
    bool quoted = false;
    for (char c : s) {
        if (c == '"')
            quoted = !quoted;
        if (c == separator && !quoted)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::string unquoted(std::string s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        return s.substr(1, s.size() - 2);
    return s;
}

std::optional<Property> split_property(std::string_view line) {
    size_t colon = content_line_value_colon(line);
    if (colon == std::string_view::npos)
        return std::nullopt;
    Property p;
    p.value = std::string(line.substr(colon + 1));
    std::vector<std::string> head = split_outside_quotes(line.substr(0, colon), ';');
    std::string name = head[0];
    if (size_t dot = name.find('.'); dot != std::string::npos) {
        p.group = name.substr(0, dot);
        name.erase(0, dot + 1);
    }
    p.name = text_upper(name);
    for (size_t i = 1; i < head.size(); ++i) {
        Parameter parameter;
        std::string values = head[i];
        if (size_t eq = values.find('='); eq != std::string::npos) {
            parameter.name = text_upper(values.substr(0, eq));
            values.erase(0, eq + 1);
        }
        // a quoted value may hold a list too: TYPE="voice,home"
        for (std::string& quoted : split_outside_quotes(values, ','))
            for (std::string& v : split_outside_quotes(unquoted(quoted), ','))
                parameter.values.push_back(v);
        p.parameters.push_back(std::move(parameter));
    }
    return p;
}

// The values of the parameter name; for TYPE also 2.1's values without a name.
std::vector<std::string> parameter_values(const Property& p, std::string_view name) {
    std::vector<std::string> out;
    for (const Parameter& parameter : p.parameters)
        if (parameter.name == name || (name == "TYPE" && parameter.name.empty()))
            out.insert(out.end(), parameter.values.begin(), parameter.values.end());
    return out;
}

// 2.1 names an encoding with ENCODING= or by its bare name.
bool encoded(const Property& p, std::string_view encoding) {
    for (const Parameter& parameter : p.parameters)
        for (const std::string& v : parameter.values)
            if ((parameter.name == "ENCODING" || parameter.name.empty()) &&
                (text_upper(v) == encoding || (encoding == "BASE64" && text_upper(v) == "B")))
                return true;
    return false;
}

int base64_digit(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

std::string base64_decoded(std::string_view value) {
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : value) {
        int digit = base64_digit(c);
        if (digit < 0)
            continue; // blanks of its lines, and the padding
        bits = (bits << 6) | static_cast<unsigned>(digit);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// ---- reading: values ----

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

std::string quoted_printable_decoded(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size() && hex_digit(value[i + 1]) >= 0 &&
            hex_digit(value[i + 2]) >= 0) {
            out += static_cast<char>(hex_digit(value[i + 1]) * 16 + hex_digit(value[i + 2]));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The value as UTF-8 text, still escaped; nullopt with *problem when it cannot be read.
std::optional<std::string> decoded_value(const Property& p, TextEncoding default_encoding,
                                         std::string* problem) {
    std::string bytes = p.value;
    if (encoded(p, "QUOTED-PRINTABLE"))
        bytes = quoted_printable_decoded(bytes);
    else if (encoded(p, "BASE64"))
        bytes = base64_decoded(bytes);
    TextEncoding encoding = default_encoding;
    std::vector<std::string> charset = parameter_values(p, "CHARSET");
    if (!charset.empty()) {
        std::optional<TextEncoding> named = text_encoding_named(charset[0]);
        if (!named) {
            *problem =
                "its CHARSET " + charset[0] + " is none of UTF-8, ISO-8859-1 and windows-1252";
            return std::nullopt;
        }
        encoding = *named;
    }
    size_t bad = 0;
    std::optional<std::string> text = text_to_utf8(bytes, encoding, &bad);
    if (!text)
        *problem = encoding == TextEncoding::Utf8
                       ? "its value is not UTF-8 (give its encoding with --encoding latin1 or "
                         "cp1252)"
                       : "its value has a byte that is no character of the encoding";
    return text;
}

// The unescaped parts of a structured value (N, ADR, ORG), split at unescaped semicolons.
std::vector<std::string> parts_of(std::string_view value) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            parts.back() += value[i];
            parts.back() += value[++i];
        } else if (value[i] == ';') {
            parts.emplace_back();
        } else {
            parts.back() += value[i];
        }
    }
    for (std::string& part : parts)
        part = vcard_unescape(part);
    return parts;
}

std::string trimmed(std::string_view s) {
    return contact_trimmed(s);
}

std::string part(const std::vector<std::string>& parts, size_t i) {
    return i < parts.size() ? trimmed(parts[i]) : "";
}

std::vector<std::string> type_labels(ContactField field, const std::vector<std::string>& names) {
    return contact_type_labels(field, names);
}

std::optional<ContactField> field_named(std::string_view name) {
    for (ContactField f : {ContactField::Tel, ContactField::Email, ContactField::Adr,
                           ContactField::Org, ContactField::Title, ContactField::Url,
                           ContactField::Impp, ContactField::Bday, ContactField::Note})
        if (name == contact_field_name(f))
            return f;
    return std::nullopt;
}

// Properties that say nothing a card could show, or that the title already holds; of the
// other programs' own (X-) properties those that keep their books.
bool structural(std::string_view name) {
    for (const char* s : {"BEGIN",
                          "END",
                          "VERSION",
                          "PRODID",
                          "REV",
                          "UID",
                          "FN",
                          "N",
                          "KIND",
                          "SOURCE",
                          "CLIENTPIDMAP",
                          "NAME",
                          "PROFILE",
                          "MAILER",
                          "X-ABUID",
                          "X-ABSHOWAS",
                          "X-ABADR",
                          "X-MOZILLA-HTML",
                          "X-EVOLUTION-FILE-AS",
                          "X-MS-OL-DEFAULT-POSTAL-ADDRESS",
                          "X-IRMC-LUID"})
        if (name == s)
            return true;
    return false;
}

// The properties whose values are read even when base64 carries them.
bool taken(std::string_view name) {
    return name == "FN" || name == "N" || name == "LABEL" || field_named(name);
}

void name_not_kept(Contact* c, const std::string& what) {
    if (std::find(c->not_kept.begin(), c->not_kept.end(), what) == c->not_kept.end())
        c->not_kept.push_back(what);
}

// The IMPP scheme of the messengers' addresses that older vCards give in properties of their
// own (X-SKYPE:ann.lee is IMPP:skype:ann.lee); "" for any other property.
std::string messenger_scheme(std::string_view name) {
    static const std::pair<const char*, const char*> kSchemes[] = {
        {"X-SKYPE", "skype"},  {"X-SKYPE-USERNAME", "skype"},
        {"X-JABBER", "xmpp"},  {"X-GOOGLE-TALK", "xmpp"},
        {"X-AIM", "aim"},      {"X-ICQ", "icq"},
        {"X-MSN", "msnim"},    {"X-YAHOO", "ymsgr"},
        {"X-GADUGADU", "gg"},  {"X-QQ", "qq"},
        {"X-MATRIX", "matrix"}};
    for (const auto& [property, scheme] : kSchemes)
        if (name == property)
            return scheme;
    return "";
}

// One vCard being read.
struct Reading {
    Contact contact;
    std::optional<std::string> fn;
    std::vector<std::string> n;
    // X-ABLabel of each group: a phone's name for the type of the group's TEL or EMAIL
    std::vector<std::pair<std::string, std::string>> group_labels;
    std::vector<std::string> property_groups; // of each property, for its X-ABLabel
    std::vector<ContactProperty> labels;      // LABEL: an address as it is written on a letter
};

void take_property(const Property& p, const std::string& text, size_t line, Reading* r) {
    if (p.name == "FN") {
        if (!r->fn)
            r->fn = vcard_unescape(text);
        return;
    }
    if (p.name == "N") {
        if (r->n.empty())
            r->n = parts_of(text);
        return;
    }
    if (p.name == "UID") {
        r->contact.uid = vcard_unescape(text);
        return;
    }
    if (p.name == "X-ORVA-LAYOUT") {
        r->contact.layout = text;
        return;
    }
    if (p.name == "X-ABLABEL") {
        r->group_labels.emplace_back(text_upper(p.group), vcard_unescape(text));
        return;
    }
    if (p.name == "LABEL") {
        // Its lines (2.1 breaks them with CR LF) are the parts of one line.
        std::vector<std::string> lines(1);
        for (char ch : vcard_unescape(text))
            if (ch == '\n' || ch == '\r')
                lines.emplace_back();
            else
                lines.back() += ch;
        r->labels.push_back({ContactField::Adr,
                             type_labels(ContactField::Adr, parameter_values(p, "TYPE")),
                             contact_joined(lines), line});
        return;
    }
    if (std::string scheme = messenger_scheme(p.name); !scheme.empty()) {
        if (std::string address = trimmed(vcard_unescape(text)); !address.empty()) {
            r->contact.properties.push_back({ContactField::Impp, {}, scheme + ":" + address, line});
            r->property_groups.push_back(text_upper(p.group));
        }
        return;
    }
    std::optional<ContactField> field = field_named(p.name);
    if (!field) {
        if (!structural(p.name))
            name_not_kept(&r->contact, p.name);
        return;
    }
    ContactProperty property{*field, type_labels(*field, parameter_values(p, "TYPE")), "", line};
    switch (*field) {
    case ContactField::Adr:
        property.value = contact_address_text(parts_of(text));
        break;
    case ContactField::Org:
        property.value = contact_joined(parts_of(text));
        break;
    case ContactField::Tel: {
        property.value = trimmed(vcard_unescape(text));
        if (text_upper(property.value.substr(0, 4)) == "TEL:")
            property.value.erase(0, 4);
        break;
    }
    case ContactField::Note:
        property.value = vcard_unescape(text);
        break;
    default:
        property.value = trimmed(vcard_unescape(text));
    }
    r->contact.properties.push_back(std::move(property));
    r->property_groups.push_back(text_upper(p.group));
}

// The X-ABLabel of a property's group is the label of its line, as a TYPE is; a label the
// line form has no word for is named.
void take_group_labels(Reading* r) {
    Contact& c = r->contact;
    for (size_t i = 0; i < r->property_groups.size(); ++i) {
        ContactProperty& p = c.properties[i];
        for (const auto& [group, label] : r->group_labels) {
            if (r->property_groups[i].empty() || group != r->property_groups[i])
                continue;
            std::vector<std::string> types = type_labels(p.field, {label});
            if (types.empty())
                name_not_kept(&c, "X-ABLabel " + text_quoted(label) + " of " +
                                      contact_field_name(p.field));
            else if (p.types.empty())
                p.types = types;
        }
    }
}

// A LABEL is the contact's address when it has no ADR; beside one it says the same again.
void take_labels(Reading* r) {
    Contact& c = r->contact;
    bool has_address =
        std::any_of(c.properties.begin(), c.properties.end(),
                    [](const ContactProperty& p) { return p.field == ContactField::Adr; });
    for (ContactProperty& label : r->labels) {
        if (has_address)
            name_not_kept(&c, "LABEL");
        else if (!label.value.empty())
            c.properties.push_back(std::move(label));
    }
}

bool holds_words(const std::string& title, const std::string& words) {
    return text_upper(title).find(text_upper(words)) != std::string::npos;
}

// The name N gives: "Family, Prefix Given Middle Suffix" when the title has that form, else in
// the order it is spoken.
std::string full_name(const Reading& r, bool family_first) {
    std::vector<std::string> n(5);
    for (size_t i = 0; i < n.size(); ++i) {
        n[i] = part(r.n, i);
        std::replace(n[i].begin(), n[i].end(), ',', ' '); // a list of middle names
    }
    std::string given;
    for (size_t i : {3, 1, 2, 4})
        given += (given.empty() || n[i].empty() ? "" : " ") + n[i];
    if (family_first)
        return contact_name(n[0], given);
    std::string spoken;
    for (size_t i : {3, 1, 2, 0, 4})
        spoken += (spoken.empty() || n[i].empty() ? "" : " ") + n[i];
    return spoken;
}

// N's prefix, middle names and suffix go into the title when it does not hold them and they
// fit in it; else they are named.
void take_name_parts(Reading* r) {
    Contact& c = r->contact;
    std::vector<std::string> missing;
    const std::pair<size_t, const char*> kParts[] = {
        {3, "prefix"}, {2, "middle name"}, {4, "suffix"}};
    for (const auto& [at, what] : kParts)
        if (std::string text = part(r->n, at); !text.empty() && !holds_words(c.name, text))
            missing.push_back(std::string("N's ") + what + " " + text_quoted(text));
    if (missing.empty())
        return;
    std::string family = part(r->n, 0), given = part(r->n, 1);
    bool same_person = holds_words(c.name, family) && holds_words(c.name, given);
    std::string full = full_name(*r, c.name == contact_name(family, given));
    if (same_person && text_characters(full) <= kCardTextMax) {
        c.name = full;
        return;
    }
    for (const std::string& m : missing)
        name_not_kept(&c, m);
}

// A messenger's address given twice (as IMPP and in the messenger's own property, as phones
// write them side by side) is one line.
void drop_repeated_addresses(Contact* c) {
    std::vector<std::string> seen;
    std::erase_if(c->properties, [&](const ContactProperty& p) {
        if (p.field != ContactField::Impp)
            return false;
        std::string value = text_upper(p.value);
        if (std::find(seen.begin(), seen.end(), value) != seen.end())
            return true;
        seen.push_back(value);
        return false;
    });
}

void finish(Reading* r) {
    Contact& c = r->contact;
    take_group_labels(r);
    drop_repeated_addresses(&c);
    take_labels(r);
    if (r->fn && !trimmed(*r->fn).empty())
        c.name = trimmed(*r->fn);
    else
        c.name = contact_name(part(r->n, 0), part(r->n, 1));
    take_name_parts(r);
    contact_name_from_org(&c);
}

} // namespace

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

std::string vcard_value_text(const ContactProperty& p) {
    switch (p.field) {
    case ContactField::Adr: {
        std::string value;
        for (const std::string& part : address_parts(p.value))
            value += vcard_escape(part) + ";";
        value.pop_back();
        return value;
    }
    case ContactField::Url:
    case ContactField::Impp:
    case ContactField::Bday:
        return p.value;
    default:
        return vcard_escape(p.value);
    }
}

std::string vcard_property_line(const ContactProperty& property) {
    return property_text(property);
}

std::vector<VcardLine> vcard_lines(std::string_view text) {
    std::vector<VcardLine> out;
    for (RawLine& raw : content_lines(text)) {
        VcardLine line{raw.number, raw.begin, raw.end, std::move(raw.text), "", "", 0};
        line.colon = content_line_value_colon(line.text);
        if (std::optional<Property> p = split_property(line.text)) {
            line.group = text_upper(p->group);
            line.name = p->name;
        }
        out.push_back(std::move(line));
    }
    return out;
}

std::string vcard_chat_address(const VcardLine& line) {
    if (line.colon == std::string::npos)
        return "";
    std::string value = trimmed(vcard_unescape(std::string_view(line.text).substr(line.colon + 1)));
    if (line.name == "IMPP")
        return value;
    std::string scheme = messenger_scheme(line.name);
    return scheme.empty() || value.empty() ? "" : scheme + ":" + value;
}

std::vector<std::string> vcard_parts(std::string_view value) {
    return parts_of(value);
}

std::string vcard_of_card(const Card& card, std::string_view uid, VcardVersion version) {
    Contact contact = card_contact(card);
    bool v4 = version == VcardVersion::V4;
    std::string out = "BEGIN:VCARD\r\n";
    out += v4 ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
    out += std::string(kVcardOwnProdid) + "\r\n";
    std::optional<std::string> uuid = uuid_checked(uid);
    out += content_line_fold("UID:" + (uuid ? (v4 ? "urn:uuid:" : "") + *uuid : vcard_escape(uid)));
    out += content_line_fold("FN:" + vcard_escape(card.title));
    out += content_line_fold("N:" + name_of_title(card.title));
    for (const ContactProperty& p : contact.properties)
        out += content_line_fold(property_text(p));
    if (!contact.layout.empty())
        out += content_line_fold("X-ORVA-LAYOUT:" + contact.layout);
    out += "END:VCARD\r\n";
    return out;
}

VcardContacts vcard_read(std::string_view text, TextEncoding default_encoding) {
    VcardContacts result;
    if (text.starts_with("\xEF\xBB\xBF")) // the byte order mark some programs put first
        text.remove_prefix(3);
    std::optional<Reading> reading;
    size_t number = 0, octets = 0; // of the vCard being read
    auto fail = [&](size_t line, const std::string& what) {
        result.contacts.clear();
        result.error = "line " + std::to_string(line) + ": " + what;
        return result;
    };
    for (const RawLine& line : content_lines(text)) {
        if (trimmed(line.text).empty())
            continue;
        std::optional<Property> p = split_property(line.text);
        if (!p)
            return fail(line.number, text_quoted(text_first_characters(line.text, 40)) +
                                         " is no property of a vCard: it has no colon");
        std::string value = text_upper(trimmed(p->value));
        std::string card = "vCard " + std::to_string(number);
        if (p->name == "BEGIN" && value == "VCARD") {
            if (reading)
                return fail(line.number, card + " has no END:VCARD before the next BEGIN");
            reading.emplace();
            reading->contact.line = line.number;
            ++number;
            octets = 0;
            continue;
        }
        if (!reading)
            return fail(line.number, "text outside a vCard: " +
                                         text_quoted(text_first_characters(line.text, 40)));
        // Measured before its values are taken: no contact comes near it.
        if ((octets += line.text.size()) > kVcardMost)
            return fail(reading->contact.line, card + " is larger than " +
                                                   std::to_string(kVcardMost / (1024 * 1024)) +
                                                   " MB, more than any contact");
        if (p->name == "END" && value == "VCARD") {
            finish(&*reading);
            result.contacts.push_back(std::move(reading->contact));
            reading.reset();
            continue;
        }
        if (encoded(*p, "BASE64") && !taken(p->name)) { // a photo, a sound, a key
            if (!structural(p->name))
                name_not_kept(&reading->contact, p->name);
            continue;
        }
        std::string problem;
        std::optional<std::string> decoded = decoded_value(*p, default_encoding, &problem);
        if (!decoded)
            return fail(line.number, card + ": " + p->name + ": " + problem);
        take_property(*p, *decoded, line.number, &*reading);
    }
    if (reading)
        return fail(reading->contact.line, "vCard " + std::to_string(number) + " has no END:VCARD");
    return result;
}

VcardCard vcard_to_card(std::string_view text) {
    VcardCard out;
    VcardContacts read = vcard_read(text, TextEncoding::Utf8);
    if (!read.error.empty()) {
        out.error = read.error;
        return out;
    }
    if (read.contacts.size() != 1) {
        out.error = "it holds " + std::to_string(read.contacts.size()) + " vCards, not one";
        return out;
    }
    out.card = contact_card(read.contacts[0], false, true);
    out.uid = uuid_checked(read.contacts[0].uid).value_or(read.contacts[0].uid);
    out.not_kept = read.contacts[0].not_kept;
    return out;
}

} // namespace exchange
