// What a sync cannot carry over is said once: an entry of the state remembers the file and its
// bytes (by their hash) it was said of, and the next run is silent about the same bytes.
#pragma once

#include "exchange/sync/sync_plan.h"

#include <string>
#include <vector>

namespace exchange {

// Whether the entry is one of those (its key names no item of our side).
bool sync_named_entry(const SyncEntry& entry);

// Whether the file (of that uid and hash) is to be named now: not when the entries of the last
// run (named) hold it with the same hash. Either way its entry goes into *entries.
bool sync_name_once(const std::vector<SyncEntry>& named, const std::string& file,
                    const std::string& uid, const std::string& hash,
                    std::vector<SyncEntry>* entries);

} // namespace exchange
