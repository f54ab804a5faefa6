// A card's UID is the name-based UUID of its set's scope, its record number and its title
// bytes in hex, in the namespace of the installation id.
#include "exchange/set/card_identity.h"

#include "exchange/base/text_encoding.h"
#include "exchange/base/uuid.h"

#include <cctype>
#include <system_error>

namespace exchange {
namespace {

namespace fs = std::filesystem;

std::string hex(std::string_view bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : bytes) {
        out += kHex[static_cast<uint8_t>(c) >> 4];
        out += kHex[static_cast<uint8_t>(c) & 15];
    }
    return out;
}

// "STANDARD.DTA" → "STANDARD".
std::string base_name(const CardSet& set) {
    const std::string& dta = set.dos_names[0];
    return dta.substr(0, dta.rfind('.'));
}

} // namespace

std::string card_set_scope(const CardSet& set, const fs::path& data_dir) {
    std::error_code ec;
    fs::path data = data_dir.empty() ? fs::path() : fs::weakly_canonical(data_dir, ec);
    fs::path inside = data.empty() ? fs::path() : set.folder.lexically_relative(data);
    bool within = !inside.empty() && *inside.begin() != "..";
    std::string scope = within ? text_upper(inside.generic_string()) : set.folder.generic_string();
    return scope + (scope.empty() || scope.back() == '/' ? "" : "/") + base_name(set);
}

std::string card_uid(std::string_view installation_id, std::string_view set_scope,
                     const CardIdentity& card) {
    std::string name =
        std::string(set_scope) + "\n" + std::to_string(card.record) + "\n" + hex(card.title);
    return uuid_from_name(installation_id, name);
}

} // namespace exchange
