// orva days export and import: UIDs, ends and zones out; events, alarms and to-dos in, as the
// planner holds them; what does not fit named or refused; all or none; the day files of an
// export imported again the same to the byte; and list and export changing no file.
#include "day_pages.h"
#include "exchange_fixture.h"
#include "tests/kit/drive.h"

#include "exchange/cli/installation.h"
#include "exchange/days/day_events.h"
#include "exchange/days/days.h"
#include "exchange/days/days_import.h"
#include "exchange/days/ical.h"
#include "host/dos/config.h"
#include "host/dos/faults.h"
#include "support/dos/dos.h"

#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

// The same moment write_sample_days gives the DOS clock. It fixes what "today" is, and with it the
// century chosen for two-digit years, whenever the tests run.
constexpr const char* kClock = "2026-12-22T10:00";

using fx::Zone;

// Every file below folder by its path relative to it, with its bytes.
std::map<std::string, std::string> files_below(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        files[fs::relative(e.path(), folder).string()] =
            e.is_regular_file() ? kit::host_read(e.path()) : "<folder>";
    return files;
}

fs::path timfile(const fs::path& data) {
    return data / "C" / "PLANOX" / "TIMFILE";
}

std::set<std::string> uids_of(const std::string& ics) {
    std::vector<std::string> uids = fx::line_values(ics, "UID");
    return {uids.begin(), uids.end()};
}

// The export without what differs between installations and moments.
std::string without_stamps(const std::string& ics) {
    std::string out;
    for (size_t at = 0; at < ics.size();) {
        if (ics.compare(at, 8, "DTSTAMP:") == 0) {
            at = std::min(ics.find('\r', at), ics.size());
        } else if (ics.compare(at, 5, "orva-") == 0 && at + 38 <= ics.size() &&
                   ics[at + 37] == '-' &&
                   ics.find_first_not_of("0123456789abcdef", at + 5) == at + 37) {
            out += "orva-";
            at += 38;
        } else {
            out += ics[at++];
        }
    }
    return out;
}

// The body must bring its own \r\n after each line, the last included, since END:VCALENDAR is
// joined straight on.
std::string calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

std::string event(const std::string& lines) {
    return "BEGIN:VEVENT\r\n" + lines + "END:VEVENT\r\n";
}

// Adds the data folder and the fixed clock to every command, so the folder the DOS services were
// last set up on does not decide which pages are meant.
fx::Run days(std::vector<std::string> words, const fs::path& data) {
    words.insert(words.end(), {"--data", data.string(), "--clock", kClock});
    return fx::orva(words);
}

TEST_F(ExchangeTest, ExportNamesTheInstallationTheZoneAndTheEndOfEachAppointment) {
    Zone berlin("Europe/Berlin");
    ASSERT_EQ(days_fixture::write_sample_days(dir.string()), "");
    fx::Run first = days({"days", "export"}, dir);
    fx::Run second = days({"days", "export"}, dir);
    ASSERT_EQ(first.status, 0) << first.err;
    std::string id = exchange::installation_id_known(dir);
    EXPECT_FALSE(fs::exists(dir / exchange::kInstallationIdFile)); // an export writes nothing
    std::set<std::string> uids = uids_of(first.out);
    EXPECT_EQ(uids, uids_of(second.out));
    EXPECT_EQ(uids.size(), 9u); // six appointments, three work-list lines
    EXPECT_TRUE(uids.count("orva-" + id + "-20261222-row3@orva"));
    EXPECT_TRUE(uids.count("orva-" + id + "-20261222-work3@orva"));
    EXPECT_TRUE(uids.count("orva-" + id + "-20270105-work1@orva"));
    for (const char* line : {"DTSTART;TZID=Europe/Berlin:20261222T080000\r\nDURATION:PT1H\r\n",
                             "DTSTART;TZID=Europe/Berlin:20261222T123000\r\nDURATION:PT30M\r\n",
                             "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n",
                             "DUE;VALUE=DATE:20270105\r\nSUMMARY:Buy stamps\r\n"})
        EXPECT_NE(first.out.find(line), std::string::npos) << line;

    // The same pages in another installation are other appointments.
    fs::path other = dir / "other";
    ASSERT_EQ(days_fixture::write_sample_days(other.string()), "");
    fx::Run elsewhere = days({"days", "export"}, other);
    for (const std::string& uid : uids_of(elsewhere.out))
        EXPECT_FALSE(uids.count(uid)) << uid;

    fx::Run floating = days({"days", "export", "--floating"}, dir);
    EXPECT_NE(floating.out.find("DTSTART:20261222T080000\r\n"), std::string::npos);
    EXPECT_EQ(floating.out.find("TZID"), std::string::npos);
    Zone utc("UTC");
    fx::Run in_utc = days({"days", "export"}, dir);
    EXPECT_NE(in_utc.out.find("DTSTART:20261222T080000Z\r\n"), std::string::npos);
    EXPECT_EQ(in_utc.out.find("VTIMEZONE"), std::string::npos);
}

TEST(DaysIcal, TheHostZoneComesFromTzOrTheSystemsZoneFile) {
    struct Case {
        const char* tz;
        exchange::IcalZone::Kind kind;
        const char* name;
        bool note;
    };
    using K = exchange::IcalZone::Kind;
    // A leading colon and the zoneinfo path are both stripped down to the zone's name, and an
    // empty TZ is UTC. CET-1CEST is a rule without a zone name, so the times float and a note says
    // so.
    for (Case c : {Case{"Europe/Berlin", K::Named, "Europe/Berlin", false},
                   Case{":America/New_York", K::Named, "America/New_York", false},
                   Case{"/usr/share/zoneinfo/Asia/Tokyo", K::Named, "Asia/Tokyo", false},
                   Case{"UTC", K::Utc, "", false}, Case{"", K::Utc, "", false},
                   Case{"CET-1CEST", K::Floating, "", true}}) {
        Zone zone(c.tz);
        std::string note;
        exchange::IcalZone found = exchange::ical_host_zone(&note);
        EXPECT_EQ(found.kind, c.kind) << c.tz;
        EXPECT_EQ(found.name, c.name) << c.tz;
        EXPECT_EQ(note.empty(), !c.note) << c.tz << ": " << note;
    }
}

TEST(DaysIcal, AnAppointmentLastsUpToTheNextRowsTimeAndAtMostAnHour) {
    exchange::DayPage page;
    page.date = {2026, 12, 22};
    // 11:00 and 10:00 are out of order on purpose. Looking only at the row below would give 9:00
    // two hours before the cap and 11:00 minus one hour, so the next later time has to be sought
    // among all the rows.
    const int times[] = {8 * 60,  8 * 60 + 20, 9 * 60,  11 * 60, 10 * 60,     12 * 60,
                         13 * 60, 14 * 60,     15 * 60, 16 * 60, 23 * 60 + 30};
    for (int r = 0; r < exchange::kPageRows; ++r) {
        // The hour is in the high byte and the minute in the low one: 8:20 becomes 0x0814.
        page.rows[r].time.value = static_cast<uint16_t>((times[r] / 60) << 8 | times[r] % 60);
        page.rows[r].time.valid = true;
        page.rows[r].text = "x";
    }
    std::vector<std::string> warnings;
    std::vector<exchange::DayEvent> events = exchange::day_events(page, &warnings);
    ASSERT_EQ(events.size(), 11u);
    EXPECT_EQ(events[0].duration, 20);  // 8:20 comes next
    EXPECT_EQ(events[1].duration, 40);  // then 9:00
    EXPECT_EQ(events[2].duration, 60);  // 10:00 is a row further down
    EXPECT_EQ(events[3].duration, 60);  // 11:00 after 10:00: the next time is 12:00
    // No later time exists, so 23:30 gets the full hour and ends at 0:30 on the next day.
    EXPECT_EQ(events[10].duration, 60); // the last time of the page
}

TEST_F(ExchangeTest, AnExportImportedGivesBackTheSameDayFiles) {
    Zone berlin("Europe/Berlin");
    ASSERT_EQ(days_fixture::write_sample_days(dir.string()), "");
    fs::path ics = dir / "days.ics";
    ASSERT_EQ(days({"days", "export", "--output", ics.string()}, dir).status, 0);
    fs::path copy = dir / "copy";
    fx::Run imported = days({"days", "import", ics.string()}, copy);
    ASSERT_EQ(imported.status, 0) << imported.err;
    std::map<std::string, std::string> before = files_below(timfile(dir));
    std::map<std::string, std::string> after = files_below(timfile(copy));
    // 2026-12-23's alarm time is no time of day: the export names it and leaves it out.
    before.erase("00231226");
    after.erase("00231226");
    EXPECT_EQ(after, before);
    // Imported again, nothing is added; and once more without the option, into free rows.
    fx::Run again = days({"days", "import", "--skip-existing", ics.string()}, copy);
    EXPECT_EQ(
        again.out,
        "0 items put onto 0 day pages; 9 left out (9 already on their pages); 0 things named\n")
        << again.err;
    EXPECT_EQ(files_below(timfile(copy)).at("00221226"), before.at("00221226"));
    ASSERT_EQ(days({"days", "import", ics.string()}, copy).status, 0);
    fx::Run list = days({"days", "list", "1986-01-15"}, copy);
    EXPECT_NE(list.out.find("    9:00  Old appointment\n    9:00  Old appointment\n"),
              std::string::npos)
        << list.out;
}

// An iCalendar import as the day's page shows it afterwards, and what is said about it.
struct ImportCase {
    const char* what;
    std::string ics;
    const char* day;     // the page to look at
    // Searched for as plain text, so spaces and the line end count: "    9:00\n" matches only a
    // 9:00 row that is empty.
    const char* shows;   // a part of days list's page
    const char* problem; // a part of the message, "" for none
};

TEST_F(ExchangeTest, EventsAndToDosGoOntoThePagesAsThePlannerHoldsThem) {
    Zone berlin("Europe/Berlin");
    std::string twelve;
    for (int h = 6; h < 18; ++h)
        twelve += event("DTSTART:20261228T" + std::string(h < 10 ? "0" : "") + std::to_string(h) +
                        "0000\r\nSUMMARY:Slot " + std::to_string(h) + "\r\n");
    const ImportCase cases[] = {
        {"a zone's time, into the nearest free row",
         event("DTSTART;TZID=Europe/Berlin:20261222T103000\r\nSUMMARY:Plumber\r\n"), "2026-12-22",
         "   10:30  Plumber\n   11:00\n", ""},
        {"UTC, at the local time", event("DTSTART:20261222T081500Z\r\nSUMMARY:Call\r\n"),
         "2026-12-22", "    9:15  Call\n", ""},
        {"another zone (New York's 8:00 is 14:00 here)",
         event("DTSTART;TZID=America/New_York:20261222T080000\r\nSUMMARY:NY\r\n"), "2026-12-22",
         "   14:00  NY\n", ""},
        {"floating, as it stands", event("DTSTART:20261222T071000\r\nSUMMARY:Early\r\n"),
         "2026-12-22", "    7:10  Early\n    9:00\n", ""},
        {"the first display alarm, relative",
         event("DTSTART:20261222T110000\r\nSUMMARY:Bank\r\nBEGIN:VALARM\r\nACTION:AUDIO\r\n"
               "TRIGGER:-PT5M\r\nEND:VALARM\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
               "DESCRIPTION:x\r\nTRIGGER:-PT30M\r\nEND:VALARM\r\nBEGIN:VALARM\r\n"
               "ACTION:DISPLAY\r\nDESCRIPTION:y\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\n"),
         "2026-12-22", "   11:00  Bank  [alarm 10:30]\n", "its alarm 1 (AUDIO) is not kept"},
        {"an alarm at a moment",
         event("DTSTART:20261222T110000\r\nSUMMARY:Bank\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
               "DESCRIPTION:x\r\nTRIGGER;VALUE=DATE-TIME:20261222T090000Z\r\nEND:VALARM\r\n"),
         "2026-12-22", "   11:00  Bank  [alarm 10:00]\n", ""},
        {"an alarm the day before",
         event("DTSTART:20261222T110000\r\nSUMMARY:Bank\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
               "DESCRIPTION:x\r\nTRIGGER:-P1D\r\nEND:VALARM\r\n"),
         "2026-12-22", "   11:00  Bank\n",
         "its alarm 1 (DISPLAY) is not kept: it goes off on another day"},
        {"an alarm the day before, then one on the day: the row takes the second",
         event("DTSTART:20261222T110000\r\nSUMMARY:Bank\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
               "DESCRIPTION:x\r\nTRIGGER:-P1D\r\nEND:VALARM\r\nBEGIN:VALARM\r\n"
               "ACTION:DISPLAY\r\nDESCRIPTION:y\r\nTRIGGER:-PT30M\r\nEND:VALARM\r\n"),
         "2026-12-22", "   11:00  Bank  [alarm 10:30]\n",
         "its alarm 1 (DISPLAY) is not kept: it goes off on another day"},
        {"a long summary, truncated",
         event("DTSTART:20261222T090000\r\nSUMMARY:Meeting about the budget of next year\r\n"),
         "2026-12-22", "    9:00  Meeting about the budget of ne\n", "cut to 30"},
        {"a character outside code page 437",
         event("DTSTART:20261222T090000\r\nSUMMARY:Snow \xE2\x98\x83 M\xC3\xBCller\r\n"),
         "2026-12-22", "    9:00  Snow ? Müller\n", "became '?'"},
        {"bytes that are no UTF-8, each one character",
         event("DTSTART:20261222T090000\r\nSUMMARY:Caf\xC3 bar \xE0\x80\xAF"
               "end\xF0\x9F\r\n"),
         "2026-12-22", "    9:00  Caf? bar ???end??\n", "became '?'"},
        {"a whole day, in the first free row, with no time",
         event("DTSTART;VALUE=DATE:20261222\r\nSUMMARY:Holiday\r\n"), "2026-12-22",
         "          Holiday\n    9:00\n", ""},
        {"a to-do into the work list",
         "BEGIN:VTODO\r\nDUE;VALUE=DATE:20261222\r\nSUMMARY:Buy milk\r\nBEGIN:VALARM\r\n"
         "ACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:PT16H\r\nEND:VALARM\r\nEND:VTODO\r\n",
         "2026-12-22", "  1. Buy milk\n", ""},
        {"a line of the work list into the line it names",
         "BEGIN:VTODO\r\nUID:orva-20261222-work3@orva\r\nDUE;VALUE=DATE:20261222\r\n"
         "SUMMARY:Write\r\nEND:VTODO\r\n",
         "2026-12-22", "  1.\n  2.\n  3. Write\n", ""},
        {"an older export's whole work list, its lines in place",
         "BEGIN:VTODO\r\nUID:orva-20261222-worklist@orva\r\nDTSTART;VALUE=DATE:20261222\r\n"
         "SUMMARY:Work list\r\nDESCRIPTION:Call\\n\\nWrite\r\nEND:VTODO\r\n",
         "2026-12-22", "  1. Call\n  2.\n  3. Write\n", ""},
        {"a day the day files cannot name", event("DTSTART:20900101T090000\r\nSUMMARY:Far\r\n"),
         "2026-12-22", "    9:00\n",
         "lies outside the years the day files can name (1976 to 2075)"},
        {"a repeating event, its exceptions left out",
         event("DTSTART:20261222T090000\r\nSUMMARY:Run\r\nRRULE:FREQ=DAILY;COUNT=3\r\n"
               "EXDATE:20261223T090000\r\n"),
         "2026-12-24", "    9:00  Run\n", ""},
        {"a repetition beyond its span",
         event("DTSTART:20261222T090000\r\nSUMMARY:Daily\r\nRRULE:FREQ=DAILY\r\n"), "2027-12-22",
         "    9:00  Daily\n", "repeats beyond 366 days"},
        {"a twelfth event of a day", twelve, "2026-12-28", "   16:00  Slot 16\n",
         "'Slot 17'): its day has no free appointment row"},
        {"a line libical cannot read",
         event("DTSTART:20261222T090000\r\nSUMMARY:Odd\r\nDTEND:soon\r\n"), "2026-12-22",
         "    9:00  Odd\n", "a line that cannot be read is left out"},
        {"a zone whose rule repeats every minute, not used (libical would expand it for ever)",
         "BEGIN:VTIMEZONE\r\nTZID:My/Zone\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\n"
         "TZOFFSETFROM:+0500\r\nTZOFFSETTO:+0500\r\nRRULE:FREQ=MINUTELY\r\nEND:STANDARD\r\n"
         "END:VTIMEZONE\r\n" +
             event("DTSTART;TZID=My/Zone:20261222T090000\r\nSUMMARY:Zoned\r\n"),
         "2026-12-22", "    9:00  Zoned\n", "My/Zone"},
        {"a cancelled event",
         event("DTSTART:20261222T090000\r\nSUMMARY:Off\r\nSTATUS:CANCELLED\r\n"), "2026-12-22",
         "    9:00\n", "is cancelled"},
    };
    for (const ImportCase& c : cases) {
        fs::path data = dir / std::to_string(&c - cases);
        fs::create_directories(data);
        kit::host_write(data / "in.ics", calendar(c.ics));
        fx::Run run = days({"days", "import", (data / "in.ics").string()}, data);
        EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
        if (*c.problem)
            EXPECT_NE(run.err.find(c.problem), std::string::npos) << c.what << ": " << run.err;
        else
            EXPECT_EQ(run.err, "") << c.what;
        fx::Run list = days({"days", "list", c.day}, data);
        EXPECT_NE(list.out.find(c.shows), std::string::npos) << c.what << ":\n" << list.out;
    }
}

TEST_F(ExchangeTest, StrictRefusesWhatDoesNotFitAndChangesNothing) {
    Zone berlin("Europe/Berlin");
    ASSERT_EQ(days_fixture::write_sample_days(dir.string()), "");
    std::map<std::string, std::string> before = files_below(timfile(dir));
    kit::host_write(dir / "in.ics",
                    calendar(event("DTSTART:20261229T090000\r\nSUMMARY:Fine\r\n") +
                             event("DTSTART:20261229T100000\r\nSUMMARY:A summary longer than "
                                   "thirty characters\r\n")));
    fx::Run run = days({"days", "import", "--strict", (dir / "in.ics").string()}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cut to 30"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was imported"), std::string::npos) << run.err;
    EXPECT_EQ(files_below(timfile(dir)), before);
    kit::host_write(dir / "bad.ics", "BEGIN:VCARD\r\nEND:VCARD\r\n");
    EXPECT_EQ(days({"days", "import", (dir / "bad.ics").string()}, dir).status, 1);
    EXPECT_EQ(days({"days", "import", (dir / "none.ics").string()}, dir).status, 2);
    EXPECT_EQ(files_below(timfile(dir)), before);
}

// Every DOS call of an import failing in turn: the folder holds the old pages or the new ones.
TEST_F(ExchangeTest, AnImportIsAllOrNoneWhereverACallFails) {
    Zone berlin("Europe/Berlin");
    fs::path data = dir / "data", original = dir / "original";
    ASSERT_EQ(days_fixture::write_sample_days(data.string()), "");
    fs::copy(data, original, fs::copy_options::recursive);
    std::string ics = calendar(event("DTSTART:20261222T090000\r\nSUMMARY:New\r\n") +
                               event("DTSTART:20261229T090000\r\nSUMMARY:Later\r\n"));
    auto import_failing_at = [&](uint32_t nth) {
        fs::remove_all(data);
        fs::copy(original, data, fs::copy_options::recursive);
        // A copy left by an interrupted import goes.
        fs::create_directories(data / "C" / "PLANOX" / ".orva-days-Ab12Cd" / "TIMFILE");
        EXPECT_EQ(kit::drive_configure(data, kit::clock_at(days_fixture::kClock)), "");
        if (nth)
            host::dos::fault_fail_at(nth, DOS_DISK_FULL);
        exchange::DaysImportResult result = exchange::days_import(ics, {});
        uint32_t calls = host::dos::dos_call_count();
        host::dos::faults_reset();
        return std::make_pair(result.error, calls);
    };
    std::map<std::string, std::string> before = files_below(timfile(original));
    auto [error, calls] = import_failing_at(0);
    ASSERT_EQ(error, "");
    std::map<std::string, std::string> after = files_below(timfile(data));
    EXPECT_NE(after.at("00221226"), before.at("00221226"));
    EXPECT_TRUE(after.count("00291226"));
    for (const fs::directory_entry& e : fs::directory_iterator(data / "C" / "PLANOX"))
        EXPECT_FALSE(e.path().filename().string().starts_with(".orva")) << e.path();
    int refused = 0;
    for (uint32_t nth = 1; nth <= calls; ++nth) {
        auto [failed, unused] = import_failing_at(nth);
        std::map<std::string, std::string> now = files_below(timfile(data));
        EXPECT_EQ(now, failed.empty() ? after : before) << "call " << nth << ": " << failed;
        refused += !failed.empty();
    }
    EXPECT_GT(refused, 0);
}

// The states an interrupted store leaves: list and export show what the program shows after its
// repairs, and change no file.
TEST_F(ExchangeTest, ListAndExportChangeNoFileInAnyStateOfTheFolder) {
    Zone berlin("Europe/Berlin");
    ASSERT_EQ(days_fixture::write_sample_days(dir.string()), "");
    fs::path folder = timfile(dir);
    std::string newer = kit::host_read(folder / "00050127");
    std::string older = kit::host_read(folder / "00221226");
    struct State {
        const char* what;
        std::map<std::string, std::string> files; // of 2026-12-22, beside the other days
    };
    const State states[] = {
        {"a temporary copy beside the day file", {{"00221226", older}, {"00221226.TMP", newer}}},
        {"a whole temporary copy alone", {{"00221226.TMP", newer}}},
        {"a truncated temporary copy, alone", {{"00221226.TMP", newer.substr(0, 40)}}},
        {"a truncated day file beside a copy",
         {{"00221226", older.substr(0, 60)}, {"00221226.TMP", newer}}},
        {"names in lower case", {{"00221226", older}, {"00221226.tmp", newer}}},
    };
    for (const State& s : states) {
        fs::remove(folder / "00221226");
        for (const auto& [name, bytes] : s.files)
            kit::host_write(folder / name, bytes);
        std::map<std::string, std::string> before = files_below(dir);
        fx::Run list = days({"days", "list", "2026-12-22"}, dir);
        fx::Run exported = days({"days", "export", "--floating"}, dir);
        EXPECT_EQ(files_below(dir), before) << s.what;
        // The program's own reading, repairs and all, on a copy of the folder.
        fs::path repaired = dir / "repaired";
        fs::create_directories(repaired);
        fs::copy(dir / "C", repaired / "C", fs::copy_options::recursive);
        ASSERT_EQ(kit::drive_configure(repaired), "");
        ASSERT_EQ(days_fixture::read_in_place({2026, 12, 22}), "");
        EXPECT_NE(files_below(repaired / "C"), files_below(dir / "C")) << s.what;
        EXPECT_EQ(days({"days", "list", "2026-12-22"}, repaired).out, list.out) << s.what;
        fx::Run again = days({"days", "export", "--floating"}, repaired);
        EXPECT_EQ(without_stamps(again.out), without_stamps(exported.out)) << s.what;
        fs::remove_all(repaired);
        for (const auto& [name, bytes] : s.files)
            fs::remove(folder / name);
    }
}

// A time that a zone skips on its day of summer time is read as iCalendar reads it, an hour
// (Chatham's change too) later; one that comes twice is the first. The day file then holds
// that time, its export gives it back, and a sync of the event finds it in step the next time.
TEST_F(ExchangeTest, ATimeSkippedBySummerTimeIsTheTimeAfterTheChange) {
    struct Case {
        const char* zone;
        const char* start; // DTSTART's local time in zone, the host's zone too
        const char* day;
        const char* row; // as days list shows the row
    };
    const Case cases[] = {
        {"Europe/Berlin", "20270328T023000", "2027-03-28", " 3:30  Gap"},
        {"America/New_York", "20270314T020000", "2027-03-14", " 3:00  Gap"},
        {"Pacific/Chatham", "20270926T030000", "2027-09-26", " 4:00  Gap"},
        {"Europe/Berlin", "20271031T023000", "2027-10-31", " 2:30  Gap"},
        {"Europe/Berlin", "20270328T033000", "2027-03-28", " 3:30  Gap"},
    };
    for (const Case& c : cases) {
        Zone zone(c.zone);
        fs::path data = dir / (std::string(c.zone).substr(0, 3) + c.start);
        fs::create_directories(data / "vdir");
        kit::host_write(data / "vdir" / "gap.ics",
                        calendar(event("UID:gap\r\nDTSTAMP:20261201T000000Z\r\nDTSTART;TZID=" +
                                       std::string(c.zone) + ":" + c.start +
                                       "\r\nDURATION:PT1H\r\nSUMMARY:Gap\r\n")));
        std::string file = kit::host_read(data / "vdir" / "gap.ics");
        fx::Run sync = days({"sync", "--calendar", (data / "vdir").string()}, data);
        ASSERT_EQ(sync.status, 0) << c.zone << c.start << sync.err;
        fx::Run list = days({"days", "list", c.day}, data);
        EXPECT_NE(list.out.find(c.row), std::string::npos) << c.zone << c.start << list.out;
        fx::Run again = days({"sync", "--calendar", (data / "vdir").string()}, data);
        EXPECT_NE(again.out.find("0 to the vdir, 0 from it"), std::string::npos) << again.out;
        EXPECT_EQ(kit::host_read(data / "vdir" / "gap.ics"), file);

        // Out and in again through a fresh data folder.
        fx::Run out = days({"days", "export"}, data);
        fs::path copy = data / "copy";
        fs::create_directories(copy);
        kit::host_write(copy / "out.ics", out.out);
        ASSERT_EQ(days({"days", "import", (copy / "out.ics").string()}, copy).status, 0);
        EXPECT_EQ(days({"days", "list", c.day}, copy).out, list.out) << c.zone << c.start;
    }
}

// A file of several events is no appointment of a day page; a repeating event comes to each day
// it falls on.
TEST_F(ExchangeTest, AFileOfManyEventsIsNamedAsSuchARepeatingOneComesToEachDay) {
    Zone berlin("Europe/Berlin");
    fs::create_directories(dir / "vdir");
    std::string separate, repeating = event("UID:r\r\nDTSTAMP:20261201T000000Z\r\n"
                                            "DTSTART:20261228T090000\r\nRRULE:FREQ=DAILY;COUNT=3"
                                            "\r\nSUMMARY:Daily\r\n");
    for (int k = 0; k < 3; ++k)
        separate +=
            event("UID:s" + std::to_string(k) + "\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:2026122" +
                  std::to_string(k) + "T090000\r\nSUMMARY:One\r\n");
    kit::host_write(dir / "vdir" / "separate.ics", calendar(separate));
    kit::host_write(dir / "vdir" / "repeating.ics", calendar(repeating));
    fx::Run sync = days({"sync", "--calendar", (dir / "vdir").string()}, dir);
    EXPECT_EQ(sync.status, 1);
    EXPECT_NE(sync.out.find("separate.ics cannot be held on a day page: it holds 3 events"),
              std::string::npos)
        << sync.out;
    EXPECT_NE(sync.out.find("0 to the vdir, 3 from it"), std::string::npos) << sync.out;
    for (const char* day : {"2026-12-28", "2026-12-29", "2026-12-30"})
        EXPECT_NE(days({"days", "list", day}, dir).out.find("    9:00  Daily\n"), std::string::npos)
            << day;
}

} // namespace
