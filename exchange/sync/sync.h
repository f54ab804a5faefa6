// orva sync: the card set and the day files kept in step with a contacts vdir and a calendar
// vdir, both ways, from what both sides held at the last sync (sync_state) and the decisions
// of sync_plan. The vdir's files are written first, each whole; then the set is replaced in
// one step; then the state. A sync interrupted anywhere finds at its next run every item it carried
// the same on both sides, and pairs it instead of carrying it again.
#pragma once

#include "exchange/set/set_files.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace exchange {

// How many items went where: each way, deleted on each side, conflicts, left alone.
struct SyncCounts {
    int to_remote = 0, to_local = 0, deleted_remote = 0, deleted_local = 0;
    int conflicts = 0, left_alone = 0;
};

struct SyncReport {
    SyncCounts counts;
    std::vector<std::string> named; // one line for each conflict and each item left alone
    std::string error;              // "" when the run went through
};

struct CardSync {
    CardSet set;
    std::filesystem::path contacts; // the vdir
    std::filesystem::path state;    // the state file
    bool dry_run = false;           // decide and count, write nothing
    std::string installation;       // the installation's id and the set as the UIDs name it,
    std::string set_scope;          // so a card made here has the UID the export gives it
};

// Syncs the cards of the set with the vCards of the contacts vdir. The DOS services are left
// reset.
SyncReport sync_cards(CardSync& sync);

// Names each file someone else changed in the vdir while the run went on, as left alone.
void sync_name_changed_meanwhile(const std::set<std::string>& files, SyncReport* report);

// "cards: 2 to the vdir, 1 from it, 0 deleted there, 1 deleted here, 1 conflict, 0 left alone"
std::string sync_summary(const std::string& what, const SyncCounts& counts);

} // namespace exchange
