// The sync's memory of the last run, a JSON file in the data folder: for each pairing of our
// side with a vdir (the cards of a set with a contacts folder, the day files with a calendar
// folder), the entries both sides held when they were last in step.
#pragma once

#include "exchange/sync/sync_files.h"
#include "exchange/sync/sync_plan.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace exchange {

constexpr const char* kSyncStateFile = "sync-state.json";

// The entries kept for pair (a text naming both sides); none when the file or the pair is not
// there yet. "" or what is wrong with the file (then nothing is read and it must not be
// written over).
std::string sync_state_read(const std::filesystem::path& file, const std::string& pair,
                            std::vector<SyncEntry>* entries);

// Keeps entries for pair, the other pairs as they were; the file is replaced whole
// (sync_file_write), and not written at all when it holds just that already. "" or what went
// wrong.
std::string sync_state_write(const std::filesystem::path& file, const std::string& pair,
                             const std::vector<SyncEntry>& entries);

// "" when each entry's file that is there holds the entry's UID (uid_of(k) gives the UID of
// files[k], nullopt for a file that cannot be read as an item), else which does not. A file that
// holds another item than its entry says cannot be told apart from an entry that belongs to another
// file, so the state is not used: pairing by it could write one item into another's file.
std::string sync_uids_match(const std::vector<SyncEntry>& entries,
                            const std::vector<SyncFile>& files,
                            const std::function<std::optional<std::string>(size_t)>& uid_of);

// The entries a run leaves: those it made, but for each file in changed_meanwhile (changed by
// someone else while the run went on, so the run left it as it was) the entry of the last run,
// or none, so that the next run sees the change.
std::vector<SyncEntry> sync_entries_left(const std::vector<SyncEntry>& made,
                                         const std::vector<SyncEntry>& last,
                                         const std::set<std::string>& changed_meanwhile);

} // namespace exchange
