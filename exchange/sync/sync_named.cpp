// The entries of what was named hold no key of our side: "-named" is no day, row or record.
#include "exchange/sync/sync_named.h"

#include <algorithm>

namespace exchange {
namespace {

constexpr const char* kNamedKey = "-named";

} // namespace

bool sync_named_entry(const SyncEntry& entry) {
    return entry.local_key == kNamedKey;
}

bool sync_name_once(const std::vector<SyncEntry>& named, const std::string& file,
                    const std::string& uid, const std::string& hash,
                    std::vector<SyncEntry>* entries) {
    entries->push_back({kNamedKey, file, uid, "", hash});
    return std::none_of(named.begin(), named.end(), [&](const SyncEntry& e) {
        return e.file == file && e.remote_hash == hash;
    });
}

} // namespace exchange
