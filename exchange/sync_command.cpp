// The cards' sync maps the set's copy as a drive of its own, so the drives are set up again
// for the day files. The lock is taken once, before either side is read, and held to the end.
#include "exchange/sync_command.h"

#include "app/data_lock.h"
#include "exchange/ical.h"
#include "exchange/installation.h"
#include "exchange/sync.h"
#include "exchange/sync_days.h"
#include "exchange/sync_state.h"
#include "host/dos/paths.h"

#include <cstdio>

namespace exchange {
namespace {

namespace fs = std::filesystem;

constexpr int kDone = 0, kFailed = 1, kBadCommandLine = 2;

int fail(const std::string& message, int status) {
    std::fprintf(stderr, "orva: %s\n", message.c_str());
    return status;
}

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

void print(const char* what, const SyncReport& report, bool dry_run) {
    for (const std::string& line : report.named)
        std::printf("%s\n", line.c_str());
    std::printf("%s%s\n", sync_summary(what, report.counts).c_str(),
                dry_run ? " (a dry run: nothing was written)" : "");
}

int status_of(const SyncReport& report) {
    if (!report.error.empty())
        return fail(report.error, kFailed);
    return report.named.empty() ? kDone : kFailed;
}

int sync_the_days(const SyncCommand& c, const fs::path& data) {
    if (std::string error = host::dos::dos_configure(c.drives); !error.empty())
        return fail(error, kBadCommandLine);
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
    if (std::string error = installation_id(data, &days.installation); !error.empty())
        return fail(error, kFailed);
    SyncReport report = sync_days(days);
    print("appointments", report, c.dry_run);
    return status_of(report);
}

} // namespace

int sync_command(const SyncCommand& c) {
    if (c.contacts.empty() && c.calendar.empty())
        return fail("say what to keep in step: --contacts DIR, --calendar DIR or both (see orva "
                    "sync --help)",
                    kBadCommandLine);
    if (c.from && c.to && *c.to < *c.from)
        return fail("--to " + day_date_text(*c.to) + " comes before --from " +
                        day_date_text(*c.from),
                    kBadCommandLine);
    if (std::string error = host::dos::dos_configure(c.drives); !error.empty())
        return fail(error, kBadCommandLine);
    CardSync cards;
    if (std::string error = locate_set(c, &cards.set); !error.empty())
        return fail(error, kBadCommandLine);
    std::vector<fs::path> set_folders;
    if (!c.contacts.empty())
        set_folders = host::lock::lock_folders_above(cards.set.folder);
    host::lock::LockResult lock = app::data_lock("orva sync", set_folders);
    if (!lock.error.empty())
        return fail(lock.error + "; try again when it has ended; nothing was synced", kFailed);
    fs::path data = data_folder(c);
    int status = kDone;
    if (!c.contacts.empty()) {
        cards.contacts = c.contacts;
        cards.state = data / kSyncStateFile;
        cards.dry_run = c.dry_run;
        SyncReport report = sync_cards(cards);
        print("cards", report, c.dry_run);
        status = status_of(report);
        if (!report.error.empty())
            return status;
    }
    if (!c.calendar.empty())
        status = std::max(status, sync_the_days(c, data));
    return status;
}

} // namespace exchange
