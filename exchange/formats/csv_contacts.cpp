// Each column of the header gets a role: a part of the name, a phone or e-mail value with its
// types, a part of an address, and so on. Google's numbered columns ("E-mail 2 - Type",
// "E-mail 2 - Value") share a group, so a value takes its type from its group's type column;
// a Google cell can hold several values separated by " ::: ".
#include "exchange/formats/csv_contacts.h"

#include "exchange/base/text_encoding.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace exchange {
namespace {

enum class Role {
    Unknown,
    DisplayName,
    Given,
    Family,
    Tel,
    Email,
    Url,
    AdrPart,      // part (0..6 as vCard orders them) of the address of its group
    AdrFormatted, // the whole address of its group, lines broken
    Org,
    Department,
    JobTitle,
    Birthday,
    BirthYear,
    BirthMonth,
    BirthDay,
    Note,
    TypeOf, // the types of the values of its group
};

struct Column {
    std::string header; // as it stands
    Role role = Role::Unknown;
    std::string group;              // columns of one phone, e-mail or address
    int part = 0;                   // AdrPart
    std::vector<std::string> types; // of a Tel, Email or address named by its column
};

// A header's name as it is compared: trimmed, in lower case.
std::string lower(std::string_view s) {
    return contact_trimmed(text_lower(s));
}

struct Named {
    const char* name;
    Role role;
    const char* types; // blank-separated
};

// Thunderbird's and Outlook's columns, and the plain names other address books use.
const Named kNamed[] = {
    {"name", Role::DisplayName, ""},
    {"display name", Role::DisplayName, ""},
    {"full name", Role::DisplayName, ""},
    {"first name", Role::Given, ""},
    {"given name", Role::Given, ""},
    {"vorname", Role::Given, ""},
    {"last name", Role::Family, ""},
    {"family name", Role::Family, ""},
    {"surname", Role::Family, ""},
    {"nachname", Role::Family, ""},
    {"e-mail", Role::Email, ""},
    {"email", Role::Email, ""},
    {"e-mail address", Role::Email, ""},
    {"email address", Role::Email, ""},
    {"e-mail 2 address", Role::Email, ""},
    {"e-mail 3 address", Role::Email, ""},
    {"primary email", Role::Email, ""},
    {"secondary email", Role::Email, ""},
    {"phone", Role::Tel, ""},
    {"telephone", Role::Tel, ""},
    {"primary phone", Role::Tel, ""},
    {"other phone", Role::Tel, ""},
    {"work phone", Role::Tel, "work"},
    {"business phone", Role::Tel, "work"},
    {"business phone 2", Role::Tel, "work"},
    {"company main phone", Role::Tel, "work"},
    {"home phone", Role::Tel, "home"},
    {"home phone 2", Role::Tel, "home"},
    {"mobile number", Role::Tel, "cell"},
    {"mobile phone", Role::Tel, "cell"},
    {"mobile", Role::Tel, "cell"},
    {"fax number", Role::Tel, "fax"},
    {"fax", Role::Tel, "fax"},
    {"business fax", Role::Tel, "work fax"},
    {"home fax", Role::Tel, "home fax"},
    {"pager", Role::Tel, "pager"},
    {"pager number", Role::Tel, "pager"},
    {"organization", Role::Org, ""},
    {"organization name", Role::Org, ""},
    {"organization title", Role::JobTitle, ""},
    {"organization department", Role::Department, ""},
    {"organisation", Role::Org, ""},
    {"company", Role::Org, ""},
    {"department", Role::Department, ""},
    {"job title", Role::JobTitle, ""},
    {"web page", Role::Url, ""},
    {"web page 1", Role::Url, ""},
    {"web page 2", Role::Url, ""},
    {"web address", Role::Url, ""},
    {"website", Role::Url, ""},
    {"birthday", Role::Birthday, ""},
    {"birth year", Role::BirthYear, ""},
    {"birth month", Role::BirthMonth, ""},
    {"birth day", Role::BirthDay, ""},
    {"notes", Role::Note, ""},
    {"note", Role::Note, ""},
};

std::vector<std::string> words(const char* text) {
    std::vector<std::string> out;
    std::string w;
    for (const char* c = text;; ++c) {
        if (*c == ' ' || *c == '\0') {
            if (!w.empty())
                out.push_back(w);
            w.clear();
            if (*c == '\0')
                return out;
        } else {
            w += *c;
        }
    }
}

// The part of an address a column's last words name; -1 for none.
int address_part(const std::string& name) {
    static const std::pair<const char*, int> kParts[] = {
        {"po box", 0},   {"extended address", 1}, {"street", 2},        {"street 2", 1},
        {"street 3", 1}, {"address", 2},          {"address 2", 1},     {"city", 3},
        {"state", 4},    {"region", 4},           {"zipcode", 5},       {"postal code", 5},
        {"zip", 5},      {"country", 6},          {"country/region", 6}};
    for (const auto& [text, part] : kParts)
        if (name == text)
            return part;
    return -1;
}

// Thunderbird's "Home City", Outlook's "Business Street 2", "Other Postal Code".
std::optional<Column> named_address(const std::string& name) {
    for (const char* kind : {"home", "work", "business", "other"}) {
        std::string prefix = std::string(kind) + " ";
        if (!name.starts_with(prefix))
            continue;
        int part = address_part(name.substr(prefix.size()));
        if (part < 0)
            return std::nullopt;
        Column c{"", Role::AdrPart, std::string("adr ") + kind, part, {}};
        if (std::string(kind) != "other")
            c.types = {kind == std::string("home") ? "home" : "work"};
        return c;
    }
    return std::nullopt;
}

// Google's "Phone 1 - Value", "Address 2 - City", "Organization 1 - Title".
std::optional<Column> google_column(const std::string& name) {
    size_t dash = name.find(" - ");
    if (dash == std::string::npos)
        return std::nullopt;
    std::string head = name.substr(0, dash), tail = name.substr(dash + 3);
    size_t blank = head.rfind(' ');
    if (blank == std::string::npos ||
        !std::all_of(head.begin() + static_cast<long>(blank) + 1, head.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    std::string kind = head.substr(0, blank);
    Column c;
    c.group = head;
    bool is_type = tail == "type" || tail == "label";
    if (kind == "e-mail" || kind == "email" || kind == "phone" || kind == "website") {
        if (is_type)
            c.role = Role::TypeOf;
        else if (tail == "value")
            c.role = kind == "phone" ? Role::Tel : kind == "website" ? Role::Url : Role::Email;
        return c;
    }
    if (kind == "address") {
        if (is_type)
            c.role = Role::TypeOf;
        else if (tail == "formatted")
            c.role = Role::AdrFormatted;
        else if (int part = address_part(tail); part >= 0)
            c = Column{"", Role::AdrPart, head, part, {}};
        return c;
    }
    if (kind == "organization") {
        c.role = tail == "name"         ? Role::Org
                 : tail == "title"      ? Role::JobTitle
                 : tail == "department" ? Role::Department
                                        : Role::Unknown;
        return c;
    }
    return c;
}

Column column_of(const std::string& header) {
    std::string name = lower(header);
    for (const Named& n : kNamed)
        if (name == n.name)
            return Column{"", n.role, name, 0, words(n.types)};
    if (std::optional<Column> c = named_address(name))
        return *c;
    if (std::optional<Column> c = google_column(name))
        return *c;
    return Column{};
}

// A Google cell's values.
std::vector<std::string> values_of(const std::string& cell) {
    std::vector<std::string> out;
    for (size_t start = 0;;) {
        size_t sep = cell.find(" ::: ", start);
        std::string v =
            contact_trimmed(cell.substr(start, sep == std::string::npos ? sep : sep - start));
        if (!v.empty())
            out.push_back(v);
        if (sep == std::string::npos)
            return out;
        start = sep + 5;
    }
}

std::string one_line(std::string text) {
    std::string out;
    for (const std::string& line : values_of(text)) {
        std::string l = line;
        for (char& c : l)
            if (c == '\r')
                c = ' ';
        size_t start = 0;
        while (start <= l.size()) {
            size_t end = l.find('\n', start);
            std::string piece =
                contact_trimmed(l.substr(start, end == std::string::npos ? end : end - start));
            if (!piece.empty())
                out += (out.empty() ? "" : ", ") + piece;
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    return out;
}

struct Address {
    std::array<std::string, 7> parts;
    std::string formatted;
    std::vector<std::string> types;
    size_t first_column;
};

Contact contact_of_row(const std::vector<Column>& columns, const CsvRow& row, size_t line) {
    Contact contact;
    contact.line = line;
    std::string display, given, family, org, department, year, month, day;
    std::map<std::string, std::vector<std::string>> group_types;
    for (size_t i = 0; i < columns.size() && i < row.size(); ++i)
        if (columns[i].role == Role::TypeOf)
            for (const std::string& t : values_of(row[i]))
                group_types[columns[i].group].push_back(t);
    std::vector<std::pair<std::string, Address>> addresses;
    auto address = [&](const Column& c, size_t i) -> Address& {
        for (auto& [group, a] : addresses)
            if (group == c.group)
                return a;
        addresses.push_back({c.group, Address{{}, "", c.types, i}});
        return addresses.back().second;
    };
    auto add = [&](ContactField field, std::vector<std::string> types, const std::string& value) {
        contact.properties.push_back({field, contact_type_labels(field, types), value, line});
    };
    for (size_t i = 0; i < columns.size() && i < row.size(); ++i) {
        const Column& c = columns[i];
        const std::string cell = contact_trimmed(row[i]);
        if (cell.empty())
            continue;
        std::vector<std::string> types = c.types;
        if (auto t = group_types.find(c.group); t != group_types.end())
            types.insert(types.end(), t->second.begin(), t->second.end());
        switch (c.role) {
        case Role::DisplayName:
            display = cell;
            break;
        case Role::Given:
            given = cell;
            break;
        case Role::Family:
            family = cell;
            break;
        case Role::Tel:
        case Role::Email:
        case Role::Url:
            for (const std::string& v : values_of(cell))
                add(c.role == Role::Tel     ? ContactField::Tel
                    : c.role == Role::Email ? ContactField::Email
                                            : ContactField::Url,
                    types, v);
            break;
        case Role::AdrPart: {
            std::string& part = address(c, i).parts[static_cast<size_t>(c.part)];
            part += (part.empty() ? "" : ", ") + cell;
            break;
        }
        case Role::AdrFormatted:
            address(c, i).formatted = one_line(cell);
            break;
        case Role::Org:
            org = cell;
            break;
        case Role::Department:
            department = cell;
            break;
        case Role::JobTitle:
            add(ContactField::Title, {}, cell);
            break;
        case Role::Birthday:
            add(ContactField::Bday, {}, cell);
            break;
        case Role::BirthYear:
            year = cell;
            break;
        case Role::BirthMonth:
            month = cell;
            break;
        case Role::BirthDay:
            day = cell;
            break;
        case Role::Note:
            add(ContactField::Note, {}, cell);
            break;
        case Role::Unknown:
            if (!c.header.empty() && lower(c.header) != "group membership" &&
                lower(c.header) != "labels")
                contact.not_kept.push_back(c.header);
            break;
        case Role::TypeOf:
            break;
        }
    }
    for (auto& [group, a] : addresses) {
        std::vector<std::string> types = a.types;
        if (auto t = group_types.find(group); t != group_types.end())
            types.insert(types.end(), t->second.begin(), t->second.end());
        std::string text = contact_address_text({a.parts.begin(), a.parts.end()});
        if (text.empty())
            text = a.formatted;
        if (!text.empty())
            add(ContactField::Adr, types, text);
    }
    if (!org.empty() || !department.empty())
        add(ContactField::Org, {}, contact_joined({org, department}));
    if (!year.empty() || !month.empty() || !day.empty()) {
        auto two = [](const std::string& s) { return s.size() == 1 ? "0" + s : s; };
        add(ContactField::Bday, {},
            (year.empty() ? "-" : year) + "-" + two(month) + "-" + two(day));
    }
    contact.name = display.empty() ? contact_name(family, given) : display;
    contact_name_from_org(&contact);
    return contact;
}

bool blank_row(const CsvRow& row) {
    return std::all_of(row.begin(), row.end(),
                       [](const std::string& f) { return contact_trimmed(f).empty(); });
}

} // namespace

CsvContacts csv_contacts(const CsvTable& table) {
    CsvContacts result;
    if (table.rows.empty()) {
        result.error = "it has no header line";
        return result;
    }
    std::vector<Column> columns;
    bool named = false;
    for (const std::string& header : table.rows[0]) {
        columns.push_back(column_of(header));
        columns.back().header = contact_trimmed(header);
        Role r = columns.back().role;
        named = named || r == Role::DisplayName || r == Role::Given || r == Role::Family ||
                r == Role::Tel || r == Role::Email || r == Role::AdrPart || r == Role::AdrFormatted;
    }
    if (!named) {
        result.error = "its header is neither title,line1,...,line7 nor an address book's "
                       "(with columns such as Name, First Name, Last Name, E-mail, Phone)";
        return result;
    }
    for (size_t r = 1; r < table.rows.size(); ++r) {
        if (blank_row(table.rows[r]))
            continue;
        result.contacts.push_back(contact_of_row(columns, table.rows[r], table.lines[r]));
    }
    return result;
}

} // namespace exchange
