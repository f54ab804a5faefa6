// The cards' sync maps the set's copy as a drive of its own, so the drives are set up again
// for the day files. The lock is taken once, before either side is read, and held to the end.
#include "exchange/cli/sync_command.h"

#include "app/data_lock.h"
#include "app/output.h"
#include "exchange/cli/command_status.h"
#include "exchange/cli/installation.h"
#include "exchange/cli/vdirsyncer.h"
#include "exchange/days/ical.h"
#include "exchange/set/card_identity.h"
#include "exchange/sync/sync.h"
#include "exchange/sync/sync_days.h"
#include "exchange/sync/sync_state.h"
#include "host/dos/drives.h"
#include "host/dos/paths.h"

#include <cstdio>

namespace exchange {
namespace {

namespace fs = std::filesystem;

// The set the command names, or the drive's own STANDARD.DTA; "" or what is wrong.
std::string locate_set(const SyncCommand& c, CardSet* set) {
    if (!c.cards.empty())
        return card_set_locate(c.cards, set);
    host::dos::MappedPath path = host::dos::map_dos_path("\\PLANOX\\CARDFILE\\STANDARD.DTA");
    if (path.error)
        return "the current drive holds no \\PLANOX\\CARDFILE folder";
    return card_set_locate(path.host, set);
}

// The data folder holds the sync's state and the installation's id.
fs::path data_folder(const SyncCommand& c) {
    if (!c.drives.data_dir.empty())
        return c.drives.data_dir;
    return host::dos::default_data_dir().value_or(fs::current_path());
}

// What was named, and the numbers once the side is done: kDone, or kFailed when something was
// named, the side failed or standard output could not take it.
int report_of(const char* what, const SyncReport& report, bool dry_run) {
    std::string text;
    for (const std::string& line : report.named)
        text += line + "\n";
    if (report.error.empty())
        text += sync_summary(what, report.counts) +
                (dry_run ? " (a dry run: nothing was written)" : "") + "\n";
    if (std::string error = app::output_print(text); !error.empty())
        return command_fail(error, kFailed);
    if (!report.error.empty())
        return command_fail(report.error, kFailed);
    return report.named.empty() ? kDone : kFailed;
}

// A dry run keeps no id: it takes the one a real run would keep.
std::string installation(const SyncCommand& c, const fs::path& data, std::string* id) {
    if (c.dry_run) {
        *id = installation_id_known(data);
        return "";
    }
    return installation_id(data, id);
}

// The drives' folders and those of the set; a dry run writes no lock file: it takes the locks
// of those there are, without a word of itself in them.
host::lock::LockResult lock_data(const SyncCommand& c, const CardSet& set) {
    std::vector<fs::path> folders;
    if (!c.contacts.empty())
        folders = host::lock::lock_folders_above(set.folder);
    if (!c.dry_run)
        return app::data_lock("orva sync", folders);
    for (char letter : host::dos::drive_letters())
        if (fs::exists(fs::path(host::dos::drive_find(letter)->root) / host::lock::kLockFileName))
            folders.emplace_back(host::dos::drive_find(letter)->root);
    return host::lock::folder_lock(folders, "");
}

// What killed runs left goes first: the copies in the temporary folder, the work folders beside
// the set and beside the day files. A dry run only checks the temporary folder.
std::string clear_work(const SyncCommand& c, const CardSet& set) {
    std::vector<std::string> notes;
    fs::path temp;
    std::string error = temp_folder_parent(&temp);
    if (error.empty() && !c.dry_run)
        temp_work_clear();
    if (error.empty() && !c.dry_run && !c.contacts.empty() && fs::is_directory(set.folder))
        error = card_set_clear_work(set, &notes);
    fs::path days;
    if (error.empty() && !c.dry_run && !c.calendar.empty() && days_folder(&days).empty())
        work_folders_clear(days.parent_path(), &notes);
    for (const std::string& note : notes)
        std::fprintf(stderr, "orva: %s\n", note.c_str());
    return error;
}

int sync_the_days(const SyncCommand& c, const fs::path& data) {
    if (std::string error = host::dos::dos_configure(c.drives); !error.empty())
        return command_fail(error, kBadCommandLine);
    DaySync days;
    days.calendar = c.calendar;
    days.state = data / kSyncStateFile;
    days.from = c.from;
    days.to = c.to;
    days.dry_run = c.dry_run;
    std::string note;
    days.zone = ical_host_zone(&note);
    if (!note.empty())
        std::fprintf(stderr, "orva: %s\n", note.c_str());
    if (std::string error = installation(c, data, &days.installation); !error.empty())
        return command_fail(error, kFailed);
    return report_of("appointments", sync_days(days), c.dry_run);
}

// What the options ask that cannot be done, before anything runs; "" when they serve.
std::string misread(const SyncCommand& c) {
    if (c.contacts.empty() && c.calendar.empty())
        return "say what to keep in step: --contacts DIR, --calendar DIR or both (see orva "
               "sync --help)";
    if (c.from && c.to && *c.to < *c.from)
        return "--to " + day_date_text(*c.to) + " comes before --from " + day_date_text(*c.from);
    if (!c.vdirsyncer && !c.pairs.empty())
        return "a pair (" + c.pairs.front() + ") goes with --vdirsyncer (see orva sync --help)";
    if (c.vdirsyncer && c.dry_run)
        return "--dry-run writes nothing and vdirsyncer would: leave out one of them";
    return "";
}

int sync_once(const SyncCommand& c) {
    if (std::string error = host::dos::dos_configure(c.drives); !error.empty())
        return command_fail(error, kBadCommandLine);
    CardSync cards;
    if (std::string error = locate_set(c, &cards.set); !error.empty())
        return command_fail(error, kBadCommandLine);
    host::lock::LockResult lock = lock_data(c, cards.set);
    if (!lock.error.empty())
        return command_fail(lock.error + "; try again when it has ended; nothing was synced",
                            kFailed);
    fs::path data = data_folder(c);
    if (std::string error = clear_work(c, cards.set); !error.empty())
        return command_fail(error, kFailed);
    int status = kDone;
    if (!c.contacts.empty()) {
        cards.contacts = c.contacts;
        cards.state = data / kSyncStateFile;
        cards.dry_run = c.dry_run;
        cards.set_scope = card_set_scope(cards.set, data);
        if (std::string error = installation(c, data, &cards.installation); !error.empty())
            return command_fail(error, kFailed);
        SyncReport report = sync_cards(cards);
        status = report_of("cards", report, c.dry_run);
        if (!report.error.empty())
            return status;
    }
    if (!c.calendar.empty())
        status = std::max(status, sync_the_days(c, data));
    return status;
}

// The other side's changes come in first, so a change made both here and on the phone is
// this sync's conflict, which keeps both, and not vdirsyncer's, which stops.
int sync_round(const SyncCommand& c) {
    if (std::string error = vdirsyncer_sync(c.pairs); !error.empty())
        return command_fail(error + "; nothing was synced here", kFailed);
    int status = sync_once(c);
    if (status == kBadCommandLine)
        return status;
    if (std::string error = vdirsyncer_sync(c.pairs); !error.empty())
        return command_fail(error + "; what changed here waits in the vdirs for the next round",
                            kFailed);
    return status;
}

} // namespace

int sync_command(const SyncCommand& c) {
    if (std::string error = misread(c); !error.empty())
        return command_fail(error, kBadCommandLine);
    return c.vdirsyncer ? sync_round(c) : sync_once(c);
}

} // namespace exchange
