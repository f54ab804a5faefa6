// Fuzz target: a sync state file -> the sync's reading of it, for two pairs ("cards" and
// "days"). A state that is read must name only bare file names and come back the same when
// its "cards" entries are written again, the "days" entries kept as they were; a state that
// is refused must be refused for writing too and stay as it was, byte for byte.
#include "temp_drive.h"

#include "exchange/sync/sync_state.h"
#include "tests/kit/drive.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using exchange::SyncEntry;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "sync state: %s\n", what.c_str());
    std::abort();
}

bool same(const std::vector<SyncEntry>& a, const std::vector<SyncEntry>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (a[k].local_key != b[k].local_key || a[k].file != b[k].file || a[k].uid != b[k].uid ||
            a[k].local_hash != b[k].local_hash || a[k].remote_hash != b[k].remote_hash ||
            a[k].in_part != b[k].in_part)
            return false;
    return true;
}

void check_names(const std::vector<SyncEntry>& entries) {
    for (const SyncEntry& e : entries)
        if (e.file.empty() || e.file == "." || e.file == ".." ||
            e.file.find('/') != std::string::npos || e.file.find('\0') != std::string::npos)
            fail("an entry names '" + e.file + "', no bare name");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::drive_reset();
    const fs::path file = fuzz::drive_folder('C') / exchange::kSyncStateFile;
    const std::string text(reinterpret_cast<const char*>(data), size);
    kit::host_write(file, text);
    std::vector<SyncEntry> cards, days;
    std::string error = exchange::sync_state_read(file, "cards", &cards);
    if (error.empty() != exchange::sync_state_read(file, "days", &days).empty())
        fail("one pair of a state is read and the other refused");
    if (!error.empty()) {
        if (exchange::sync_state_write(file, "cards", cards).empty())
            fail("a refused state was written over");
        if (kit::host_read(file) != text)
            fail("a refused state changed");
        return 0;
    }
    check_names(cards);
    check_names(days);
    if (std::string written = exchange::sync_state_write(file, "cards", cards); !written.empty())
        fail("a state that was read cannot be written: " + written);
    std::vector<SyncEntry> cards_back, days_back;
    if (!exchange::sync_state_read(file, "cards", &cards_back).empty() ||
        !exchange::sync_state_read(file, "days", &days_back).empty())
        fail("a state as written is refused");
    if (!same(cards_back, cards) || !same(days_back, days))
        fail("the entries differ once written");
    fuzz::drive_check_confined();
    return 0;
}
