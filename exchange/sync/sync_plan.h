// What a two-way sync does with each item, decided from what both sides hold now and what
// they held when they were last in step. Pure: it reads nothing and writes nothing, so the
// whole table of decisions can be tested on its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace exchange {

// An item as both sides held it at the last sync.
struct SyncEntry {
    std::string local_key; // where it lives on our side (a card's record, a day's row)
    std::string file;      // its file in the vdir
    std::string uid;
    std::string local_hash;  // of our side's content
    std::string remote_hash; // of the file's bytes
    std::string shown = {};  // what our side showed of it, for a merge thing by thing ("": unknown)
    bool in_part = false;    // our side shows part of the file's item, and the run said so
    std::string stamp = {};  // of its file as the run left it ("": read the file at the next run)

    bool operator==(const SyncEntry&) const = default;
};

// An item on our side now: hash is of its content, which is what a file converts to when
// they hold the same.
struct LocalItem {
    std::string key;
    std::string hash;
};

// A file of the vdir now. local_hash: the hash of the content it gives on our side, nullopt
// when our side cannot hold it (then why says what is wrong).
struct RemoteItem {
    std::string file;
    std::string hash;
    std::optional<std::string> local_hash;
    std::string why;
};

enum class SyncAction {
    InStep,        // nothing to carry; the entry is kept (or made, for equal new items)
    ToRemote,      // our side's item is written to its file (a new file when it is new)
    ToLocal,       // the file is carried to our side (a new item when it is new)
    DeleteRemote,  // deleted on our side, unchanged in the vdir
    DeleteLocal,   // deleted in the vdir, unchanged on our side
    Forget,        // gone from both sides
    BothChanged,   // conflict: ours stays with the entry, theirs comes as a second, marked item
    LocalDeleted,  // conflict: deleted on our side, changed in the vdir; the file comes back
    RemoteDeleted, // conflict: deleted in the vdir, changed on our side; ours goes back
    CannotHold,    // the file cannot be held on our side and is left where it is
};

// One decision; the indexes point into the plan's inputs.
struct SyncStep {
    SyncAction action;
    std::optional<size_t> entry, local, remote;
};

// A step for every entry, local item and file: each is named by exactly one step. Items new
// on both sides with the same content are paired (InStep), so a sync interrupted after it wrote one
// side finds them in step when it runs again.
std::vector<SyncStep> sync_plan(const std::vector<SyncEntry>& state,
                                const std::vector<LocalItem>& local,
                                const std::vector<RemoteItem>& remote);

// A hash of bytes that stays the same from run to run and machine to machine (16 hex digits).
std::string sync_hash(std::string_view bytes);

} // namespace exchange
