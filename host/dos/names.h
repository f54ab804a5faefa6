// DOS names: the 8.3 rule, their upper-case form, DOS wildcards, and the case-insensitive
// lookup of a DOS name among the entries of a host folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct stat;

namespace host::dos {

// The DOS form of one path component ("standard.dta" gives "STANDARD.DTA", "NAME." gives
// "NAME"): 1..8 name characters, an optional extension of up to 3. nullopt when it is no valid
// DOS name (other characters, "/", control characters, "." or "..", too long).
std::optional<std::string> dos_name(std::string_view name);

// The DOS form of a search pattern such as "*.dta" or "CARD????.*"; nullopt when invalid.
std::optional<std::string> dos_pattern(std::string_view pattern);

// Whether a DOS name matches a DOS pattern (both in DOS form) as DOS's directory search does:
// "*" fills the rest of its part with "?", so "*.*" matches every name and "*" only those
// without an extension.
bool name_matches(std::string_view name, std::string_view pattern);

// The host name of the entry of host_dir whose DOS form is dos_form, preferring the entry
// spelt exactly so; nullopt when there is none. With st, st receives the entry's lstat, and
// an entry that cannot be looked at counts as none.
std::optional<std::string> find_host_entry(const std::string& host_dir, std::string_view dos_form,
                                           struct stat* st = nullptr);

} // namespace host::dos
