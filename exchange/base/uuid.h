// UUIDs in their text form (36 characters, lower-case hex): random ones, and name-based ones
// (version 5, SHA-1), which are the same for the same namespace and name on every machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace exchange {

// A new random UUID (version 4) from the system's random source.
std::string uuid_random();

// The UUID of name in namespace_uuid, as RFC 4122's version 5 makes it. namespace_uuid is 16
// bytes in hex, dashes passed over: a UUID in text form, or the installation's 32-digit id.
std::string uuid_from_name(std::string_view namespace_uuid, std::string_view name);

// The UUID text lower-cased when text is one (with or without "urn:uuid:"); nullopt otherwise.
std::optional<std::string> uuid_checked(std::string_view text);

} // namespace exchange
