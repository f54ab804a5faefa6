// The two fault-injection runs over every DOS call of one accessory operation. The operation runs
// once unarmed to count its calls and to give the new state; then, for each call n, in a child
// process of its own:
// - the crash run has the power fail before call n; the next start (a fresh child opening what the
//   operation works on) must find each watched thing old or new and whole, and every other file
//   as it was. Writes through a handle still open at the power cut may be lost: each subset of
//   those files is also tried as it was when last flushed.
// - the failure run fails call n (access denied; a call that changes the disk also with the
//   disk full after one byte; and in the ways the case adds); the operation goes on. Afterwards,
//   and at the next start, the same must hold; when the operation lost its effect the user must
//   have been shown an alert the unarmed run does not show, and what the accessory takes as the
//   outcome must be what the files hold.
// A case may check more of the unarmed run and of each failure run itself, and more of what each
// next start leaves.
#pragma once

#include "tests/kit/accessory.h"
#include "tests/kit/disk.h"

#include "host/dos/dos_clock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kit {

// One state of a watched thing: value compares, shown is for findings.
struct State {
    std::string value, shown;
    std::string problem; // why it is not whole; empty when it is
};

// Something the operation may change, with the files that belong to it.
struct Watched {
    std::string name;
    std::function<bool(const std::string& path)> owns;
    std::function<State(const Files&)> read;
    std::optional<std::string> expect_new = {}; // the value the unarmed run must leave
};

Watched watch_card_set(const std::string& base); // base + ".DTA", ".NDX", ".FRE", ".TMP"
Watched watch_file(const std::string& path);     // the file and path + ".TMP"

// A fault the runs find today in a module still to be mended, kept on record so that the runs
// catch every other one: the start of the finding ("Case: disk full at") and a part of the rest.
struct KnownFault {
    std::string start, part;
};

// A claim that gives nothing to compare (the file is not open).
inline const std::string kClaimNone = "nothing";

// A way the failure run fails a call.
struct Failure {
    int16_t error = 0;
    uint16_t bytes_kept = 0; // of a write
    std::string name;        // as findings name it: "disk full"
    bool every_call = false; // else only at the calls that change the disk
};

// What every case's failure run tries: the disk full after one byte at each call that changes the
// disk (a write keeps a part of what was meant), access denied at every call.
std::vector<Failure> walk_failures();

// The unarmed run, or one failure run, as a case's own check sees it.
struct WalkRun {
    const Failure* failure = nullptr; // null for the unarmed run
    uint32_t call = 0;                // the call that fails
    // The unarmed run's disk: disks[n] just before call n, for n = 1 .. calls, and
    // disks[calls + 1] at its end.
    const std::vector<Files>& disks;
    const std::vector<std::string>& modals; // what the operation showed, as modal_text names it
    const std::optional<std::string>& claim;
    const Files& after; // drive C as the operation and its finish left it
};

// What is wrong with a run, in a few words each; none when it is right.
using WalkCheck = std::function<std::vector<std::string>(const WalkRun&)>;

struct WalkCase {
    std::string name;
    Files initial; // drive C
    host::dos::DosClock clock;
    void (*setup)() = nullptr;  // before the calls under test, on the accessory's thread
    void (*action)() = nullptr; // the operation
    void (*finish)() = nullptr; // after the claim; its calls are under test too
    void (*reopen)() = nullptr; // the next start: opens what the operation works on
    Answer answer;              // for the operation's modals (the next start's get Return)
    std::vector<Watched> watched;
    std::string (*claim)() = nullptr; // the outcome as the accessory goes on with it, or kClaimNone
    std::string (*claim_of)(const Files&) = nullptr; // the outcome the files hold; without it the
                                                     // claim is for the case's check alone
    std::vector<KnownFault> known = {};              // found today, still to be mended
    std::vector<Failure> more_failures = {};         // tried besides walk_failures()
    WalkCheck check = nullptr; // the case's own check of the unarmed run and each failure run
    // The case's own check of the drive each next start leaves: what is wrong, in a few words each.
    std::function<std::vector<std::string>(const Files&)> check_start = nullptr;
};

// Tests name a case by its name.
inline void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

// The files body leaves on an empty drive C, run as the accessory after its start-up
// (acc_init_without_day) in a child process: fixtures made by the accessory's own writes.
Files walk_files_made_by(void (*body)(), const host::dos::DosClock& clock);

// Runs both. Each finding names the call, what it does on the disk and what is wrong:
// "Case: power cut before call 17 (renames A to B) and call 18 19: what: detail". Returns the
// findings no known fault of the case explains, and each known fault no finding shows any more
// (mended: it comes off the record); the explained ones are printed, to keep them in sight.
std::vector<std::string> walk_check(const WalkCase& c);

} // namespace kit
