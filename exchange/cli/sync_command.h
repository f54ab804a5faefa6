// orva sync as a command: the drives set up, the data locked, the cards and the day files
// synced in turn, and what was done printed.
#pragma once

#include "exchange/days/days.h"
#include "host/dos/config.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

struct SyncCommand {
    std::string cards;              // the set; "" for the current drive's STANDARD.DTA
    std::string contacts, calendar; // the vdirs; "" leaves that side out
    std::optional<DayDate> from, to;
    bool dry_run = false;
    host::dos::DosConfig drives;    // as the drive options give them; make_folders false for a
                                    // dry run, which makes nothing
    bool vdirsyncer = false;        // the round: vdirsyncer sync, this sync, vdirsyncer sync
    std::vector<std::string> pairs; // vdirsyncer's pairs; none syncs all it knows
};

// Runs it and prints each conflict and each item left alone, and a summary line for each side;
// messages go to standard error. 0 when everything was carried over, 1 when something was
// named or the sync failed, 2 for a command line that cannot serve.
int sync_command(const SyncCommand& command);

} // namespace exchange
