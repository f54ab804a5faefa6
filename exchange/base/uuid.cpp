// libuuid makes the UUIDs: random ones from the system's random source, and name-based ones
// with its SHA-1, as the UUID standard names it (for no secret).
#include "exchange/base/uuid.h"

#include <uuid/uuid.h>

#include <string>

namespace exchange {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The 16 bytes of a namespace written in hex, the dashes passed over: a UUID's text, or the
// installation's id, which is 32 digits without them.
void namespace_bytes(std::string_view text, uuid_t out) {
    uuid_clear(out);
    size_t n = 0;
    for (size_t i = 0; i + 1 < text.size() && n < sizeof(uuid_t); ++i) {
        if (text[i] == '-')
            continue;
        out[n++] = static_cast<unsigned char>(hex_value(text[i]) << 4 | hex_value(text[i + 1]));
        ++i;
    }
}

std::string text_of(const uuid_t uuid) {
    char text[37];
    uuid_unparse_lower(uuid, text);
    return text;
}

} // namespace

std::string uuid_random() {
    uuid_t uuid;
    uuid_generate_random(uuid);
    return text_of(uuid);
}

std::string uuid_from_name(std::string_view namespace_uuid, std::string_view name) {
    uuid_t ns, uuid;
    namespace_bytes(namespace_uuid, ns);
    uuid_generate_sha1(uuid, ns, name.data(), name.size());
    return text_of(uuid);
}

std::optional<std::string> uuid_checked(std::string_view text) {
    if (text.starts_with("urn:uuid:") || text.starts_with("URN:UUID:"))
        text.remove_prefix(9);
    uuid_t uuid;
    // uuid_parse reads up to a NUL: one inside the text leaves it short, and so refused.
    if (uuid_parse(std::string(text).c_str(), uuid) != 0)
        return std::nullopt;
    return text_of(uuid);
}

} // namespace exchange
