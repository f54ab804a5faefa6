// Address books' CSV exports as contacts. The header decides which column is what: the
// columns of the usual exports (Google's "Phone 1 - Value" style, Thunderbird's and
// Outlook's named ones: names, phones, e-mail, addresses, organisation, job title, web page,
// birthday, notes) are known by their names, in any order; other columns are not kept.
#pragma once

#include "exchange/formats/contact.h"
#include "exchange/formats/csv.h"

#include <string>
#include <vector>

namespace exchange {

struct CsvContacts {
    std::vector<Contact> contacts;
    std::vector<std::string> not_kept; // the header's columns a card has no place for
    std::string error;                 // empty when the header is an address book's
};

// The contacts of table's rows after its header (blank rows skipped); an error when the
// header names no column of a name, phone, e-mail or address.
CsvContacts csv_contacts(const CsvTable& table);

} // namespace exchange
