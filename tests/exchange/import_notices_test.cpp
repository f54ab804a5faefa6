// What the imports keep of calendars and address books as other programs write them, and what
// they name, one line each at the line of its item: each case a small file, imported as it is
// (what the pages or the cards then show, what stderr names) and with --strict (refused
// whenever anything is named, accepted otherwise).
#include "exchange_fixture.h"
#include "tests/kit/drive.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kClock = "2026-12-22T10:00";

fx::Run days(std::vector<std::string> words, const fs::path& data) {
    words.insert(words.end(), {"--data", data.string(), "--clock", kClock});
    return fx::orva(words);
}

std::string calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example Corp.//Calendar 2.1//EN\r\n" +
           body + "END:VCALENDAR\r\n";
}

std::string event(const std::string& lines) {
    return "BEGIN:VEVENT\r\nUID:e1@example.com\r\nDTSTAMP:20261201T120000Z\r\n" + lines +
           "END:VEVENT\r\n";
}

std::string alarm(const char* action, const char* trigger) {
    return std::string("BEGIN:VALARM\r\nACTION:") + action +
           "\r\nDESCRIPTION:Reminder\r\nTRIGGER:" + trigger + "\r\nEND:VALARM\r\n";
}

struct Shown {
    const char* day;
    const char* part; // of days list's page
    bool there = true;
};

struct CalendarCase {
    const char* what;
    std::string ics;
    std::vector<Shown> pages;
    std::vector<const char*> named; // parts of stderr, each on a line of its own; none: empty
    const char* summary;            // the end of stdout
    std::vector<std::string> options = {};
};

void expect_named(const fx::Run& run, const std::vector<const char*>& named, const char* what) {
    if (named.empty()) {
        EXPECT_EQ(run.err, "") << what;
    }
    for (const char* part : named)
        EXPECT_NE(run.err.find(part), std::string::npos) << what << ": " << part << "\n" << run.err;
    size_t lines = static_cast<size_t>(std::count(run.err.begin(), run.err.end(), '\n'));
    EXPECT_EQ(lines, named.size()) << what << ":\n" << run.err;
}

TEST_F(ExchangeTest, ACalendarsItemsAreKeptAsThePagesCanOrNamed) {
    fx::Zone berlin("Europe/Berlin");
    std::string weekly_moved =
        event("DTSTART;TZID=Europe/Berlin:20261222T100000\r\nDTEND;TZID=Europe/Berlin:"
              "20261222T110000\r\nRRULE:FREQ=WEEKLY;COUNT=2\r\nSUMMARY:Jour fixe\r\n") +
        event("RECURRENCE-ID;TZID=Europe/Berlin:20261222T100000\r\nDTSTART;TZID=Europe/Berlin:"
              "20261222T140000\r\nDTEND;TZID=Europe/Berlin:20261222T150000\r\nSUMMARY:Jour fixe "
              "(moved)\r\n");
    const CalendarCase cases[] = {
        {"a whole day: a row with no time",
         event("DTSTART;VALUE=DATE:20261224\r\nDTEND;VALUE=DATE:20261225\r\nSUMMARY:Christmas "
               "Eve\r\n"),
         {{"2026-12-24", "          Christmas Eve\n    9:00\n"}},
         {},
         "1 item put onto 1 day page; 0 left out; 0 things named\n"},
        {"three whole days: one row on each",
         event("DTSTART;VALUE=DATE:20261228\r\nDTEND;VALUE=DATE:20261231\r\nSUMMARY:Ski trip\r\n"),
         {{"2026-12-28", "  Ski trip\n"},
          {"2026-12-30", "  Ski trip\n"},
          {"2026-12-31", "Ski trip", false}},
         {},
         "3 items put onto 3 day pages; 0 left out; 0 things named\n"},
        {"an end the page shows is kept, another is named, a place and a description too",
         event("DTSTART:20261222T090000\r\nDTEND:20261222T100000\r\nSUMMARY:Review\r\n") +
             event("DTSTART:20261222T140000\r\nDTEND:20261222T143000\r\nSUMMARY:Call\r\n"
                   "LOCATION:Room 4\r\nDESCRIPTION:Agenda:\\n1. budget\r\n"),
         {{"2026-12-22", "    9:00  Review\n"}, {"2026-12-22", "   14:00  Call\n"}},
         {":11: event 2 (2026-12-22 14:00 'Call'): its end at 14:30 is not kept: its row lasts "
          "up to 15:00\n",
          ":11: event 2 ('Call'): its LOCATION 'Room 4' is not kept\n",
          ":11: event 2 ('Call'): its DESCRIPTION 'Agenda:\\n1. budget' is not kept\n"},
         "2 items put onto 1 day page; 0 left out; 3 things named\n"},
        {"an audio alarm is the row's alarm; a second one and an e-mail are named",
         event("DTSTART:20261222T110000\r\nSUMMARY:Bank\r\n" + alarm("AUDIO", "-PT5M") +
               alarm("EMAIL", "-PT1H") + alarm("AUDIO", "-PT30M")),
         {{"2026-12-22", "   11:00  Bank  [alarm 10:55]\n"}},
         {"event 1 ('Bank'): its alarm 2 (EMAIL) is not kept: the planner's alarms show an "
          "alert and sound\n",
          "event 1 ('Bank'): its alarm 3 (AUDIO) is not kept: a row holds one alarm time\n"},
         "1 item put onto 1 day page; 0 left out; 2 things named\n"},
        {"RDATEs in another zone and in UTC at their own times; an EXDATE in UTC",
         event("DTSTART;TZID=Europe/Berlin:20261222T090000\r\nSUMMARY:Standup\r\n"
               "RRULE:FREQ=DAILY;COUNT=2\r\nEXDATE:20261223T080000Z\r\n"
               "RDATE;TZID=America/New_York:20261228T080000\r\nRDATE:20261229T120000Z\r\n"),
         {{"2026-12-22", "    9:00  Standup\n"},
          {"2026-12-23", "Standup", false},
          {"2026-12-28", "   14:00  Standup\n"},
          {"2026-12-29", "   13:00  Standup\n"}},
         {},
         "3 items put onto 3 day pages; 0 left out; 0 things named\n"},
        {"RDATE periods, each with its own end",
         event("DTSTART:20261222T090000Z\r\nDURATION:PT1H\r\nSUMMARY:Clinic\r\n"
               "RDATE;VALUE=PERIOD:20261228T090000Z/PT1H,20261229T090000Z/20261229T093000Z\r\n"),
         {{"2026-12-28", "   10:00  Clinic\n"}, {"2026-12-29", "   10:00  Clinic\n"}},
         {"event 1 (2026-12-29 10:00 'Clinic'): its end at 10:30 is not kept"},
         "3 items put onto 3 day pages; 0 left out; 1 thing named\n"},
        {"a moved first time stands in the place of the first",
         weekly_moved,
         {{"2026-12-22", "   14:00  Jour fixe (moved)\n"},
          {"2026-12-22", "  Jour fixe\n", false},
          {"2026-12-29", "   10:00  Jour fixe\n"}},
         {},
         "2 items put onto 2 day pages; 0 left out; 0 things named\n"},
        {"a completed to-do is left out",
         "BEGIN:VTODO\r\nUID:t1\r\nDTSTAMP:20261201T120000Z\r\nDUE;VALUE=DATE:20261222\r\n"
         "SUMMARY:Send cards\r\nSTATUS:COMPLETED\r\nCOMPLETED:20261220T101500Z\r\nEND:VTODO\r\n",
         {{"2026-12-22", "Send cards", false}},
         {":4: to-do 1 (2026-12-22 'Send cards'): is completed; left out (--completed takes it "
          "into the work list)\n"},
         "0 items put onto 0 day pages; 1 left out; 1 thing named\n"},
        {"a completed to-do asked for is an open line, and said to be",
         "BEGIN:VTODO\r\nUID:t1\r\nDTSTAMP:20261201T120000Z\r\nDTSTART;VALUE=DATE:20261222\r\n"
         "DUE;VALUE=DATE:20261224\r\nSUMMARY:Send cards\r\nPERCENT-COMPLETE:100\r\nEND:VTODO\r\n",
         {{"2026-12-22", "  1. Send cards\n"}},
         {"its completion is not kept: it is an open line of the work list\n",
          "its DUE 2026-12-24 is not kept: it goes onto the page of its DTSTART\n"},
         "1 item put onto 1 day page; 0 left out; 2 things named\n",
         {"--completed"}},
        {"a to-do without a summary is known by its description",
         "BEGIN:VTODO\r\nUID:t1\r\nDTSTAMP:20261201T120000Z\r\nDUE;VALUE=DATE:20261222\r\n"
         "DESCRIPTION:Call the bank about the loan\r\nEND:VTODO\r\n"
         "BEGIN:VTODO\r\nUID:t2\r\nDTSTAMP:20261201T120000Z\r\nDUE;VALUE=DATE:20261222\r\n"
         "END:VTODO\r\n",
         {{"2026-12-22", "  1. Call the bank about the loan\n  2.\n"}},
         {":10: to-do 2 (2026-12-22 ''): has no summary, description or alarm; left out\n"},
         "1 item put onto 1 day page; 1 left out; 1 thing named\n"},
    };
    for (const CalendarCase& c : cases) {
        for (bool strict : {false, true}) {
            fs::path data = dir / (std::to_string(&c - cases) + (strict ? "s" : ""));
            fs::create_directories(data);
            kit::host_write(data / "in.ics", calendar(c.ics));
            std::vector<std::string> words{"days", "import", (data / "in.ics").string()};
            words.insert(words.end(), c.options.begin(), c.options.end());
            if (strict)
                words.push_back("--strict");
            fx::Run run = days(words, data);
            if (strict && !c.named.empty()) {
                EXPECT_EQ(run.status, 1) << c.what;
                EXPECT_NE(run.err.find("nothing was imported"), std::string::npos) << c.what;
                EXPECT_FALSE(fs::exists(data / "C" / "PLANOX" / "TIMFILE" / "00221226")) << c.what;
                continue;
            }
            EXPECT_EQ(run.status, 0) << c.what << ": " << run.err;
            EXPECT_TRUE(run.out.ends_with(c.summary)) << c.what << ": " << run.out;
            expect_named(run, c.named, c.what);
            for (const Shown& s : c.pages) {
                fx::Run list = days({"days", "list", s.day}, data);
                EXPECT_EQ(list.out.find(s.part) != std::string::npos, s.there)
                    << c.what << ": " << s.part << "\n"
                    << list.out;
            }
        }
    }
}

TEST_F(ExchangeTest, ACalendarCutShortOrInAnEncodingNotReadIsNamedSo) {
    fx::Zone berlin("Europe/Berlin");
    std::string whole = calendar(event("DTSTART:20261222T090000\r\nSUMMARY:One\r\n") +
                                 event("DTSTART:20261222T100000\r\nSUMMARY:Two\r\n"));
    std::string no_end = whole.substr(0, whole.rfind("END:VCALENDAR"));
    std::string in_event = whole.substr(0, whole.rfind("SUMMARY:Two"));
    kit::host_write(dir / "no_end.ics", no_end);
    kit::host_write(dir / "in_event.ics", in_event);
    fx::Run run = days({"days", "import", (dir / "no_end.ics").string()}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no_end.ics: it is cut short: it ends inside the VCALENDAR begun at "
                           "line 1; --partial takes what comes whole before it\n"),
              std::string::npos)
        << run.err;
    run = days({"days", "import", (dir / "in_event.ics").string()}, dir);
    EXPECT_NE(run.err.find("it ends inside the VEVENT begun at line 10"), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir / "C" / "PLANOX" / "TIMFILE" / "00221226"));

    run = days({"days", "import", "--partial", (dir / "in_event.ics").string()}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "1 item put onto 1 day page; 0 left out; 1 thing named\n");
    EXPECT_NE(run.err.find("the calendar: it is cut short"), std::string::npos) << run.err;
    EXPECT_NE(days({"days", "list", "2026-12-22"}, dir).out.find("    9:00  One\n   10:00\n"),
              std::string::npos);
    EXPECT_EQ(days({"days", "import", "--partial", "--strict", (dir / "no_end.ics").string()}, dir)
                  .status,
              1);

    std::string utf16 = "\xFF\xFE";
    for (char ch : whole)
        utf16 += std::string{ch, '\0'};
    kit::host_write(dir / "utf16.ics", utf16);
    run = days({"days", "import", (dir / "utf16.ics").string()}, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("utf16.ics: it is in UTF-16, which is not read here; save it as UTF-8"),
              std::string::npos)
        << run.err;
}

std::string vcard(const std::string& version, const std::string& lines) {
    return "BEGIN:VCARD\r\nVERSION:" + version + "\r\n" + lines + "END:VCARD\r\n";
}

struct CardCase {
    const char* what;
    std::string vcf;
    const char* csv;                // the set exported as CSV afterwards, without its header
    std::vector<const char*> named; // as for calendars
    std::vector<std::string> options = {};
};

TEST_F(ExchangeTest, AnAddressBooksContactsAreKeptAsTheCardsCanOrNamed) {
    const CardCase cases[] = {
        {"2.1 with bare QUOTED-PRINTABLE, N's middle name and prefix in the title",
         vcard("2.1", "N;CHARSET=UTF-8;QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;Karl;Dr.;\r\n"
                      "FN;QUOTED-PRINTABLE;CHARSET=UTF-8:J=C3=BCrgen M=C3=BCller\r\n"
                      "TEL;CELL:+49 171 1234567\r\n"),
         "Dr. Jürgen Karl Müller,Tel cell +49 171 1234567,,,,,,\r\n",
         {}},
        {"2.1 with a bare BASE64 note and a photo",
         vcard("2.1",
               "FN:Ann Lee\r\nNOTE;BASE64:SGFwcHkgYmlydGhkYXk=\r\n"
               "PHOTO;JPEG;BASE64:/9j/4AAQSkZJRgABAQAAAQ\r\n ABAAD/2wBDAAgGBgcGBQgHBwcJ\r\n\r\n"),
         "Ann Lee,Happy birthday,,,,,,\r\n",
         {":1: card 1 ('Ann Lee'): not kept: PHOTO\n"}},
        {"N's suffix too long for the title is named",
         vcard("3.0", "FN:Maximilian Alexander Schmidt\r\nN:Schmidt;Maximilian;Alexander;;"
                      "Junior\r\n"),
         "Maximilian Alexander Schmidt,,,,,,,\r\n",
         {"card 1 ('Maximilian Alexander Schmidt'): not kept: N's suffix 'Junior'\n"}},
        {"a LABEL alone is the address, on two lines as it is long",
         vcard("2.1", "N:Berg;Eva\r\nLABEL;HOME;ENCODING=QUOTED-PRINTABLE:K=C3=B6nigstra=C3=9Fe "
                      "12=0D=0A70173 Stuttgart=0D=0AGermany\r\n"),
         "\"Berg, Eva\",Adr home Königstraße 12,\"70173 Stuttgart, Germany\",,,,,\r\n",
         {}},
        {"X-SKYPE and IMPP are one line; a LABEL beside an ADR and a phone's own label are named",
         vcard("3.0", "FN:Tom Hall\r\nADR;TYPE=work:;;Hauptstr. 5;Ulm;;89073;\r\n"
                      "LABEL;TYPE=work:Hauptstr. 5\\n89073 Ulm\r\nitem1.TEL:0731 1234\r\n"
                      "item1.X-ABLabel:Boat\r\nitem2.TEL:0731 5678\r\n"
                      "item2.X-ABLabel:_$!<Mobile>!$_\r\nX-SKYPE:tom.hall\r\n"
                      "IMPP;X-SERVICE-TYPE=Skype:skype:tom.hall\r\n"),
         "Tom Hall,Tel 0731 1234,Tel cell 0731 5678,Adr work Hauptstr. 5,89073 Ulm,Chat "
         "skype:tom.hall,,\r\n",
         {":1: card 1 ('Tom Hall'): not kept: X-ABLabel 'Boat' of TEL, LABEL\n"}},
        {"an address too long for two lines is left out, or cut with --truncate",
         vcard("3.0", "FN:Acme\r\nADR;TYPE=work:;;Hauptstrasse 100;Frankfurt am Main;;60311;"
                      "Germany\r\n"),
         "Acme,\"Adr work Hauptstrasse 100, 603\",,,,,,\r\n",
         {":4: card 1 ('Acme'): line 1 (ADR) cut to 30 characters: 'Adr work Hauptstrasse 100, "
          "60311 Frankfurt am Main, Germany' became 'Adr work Hauptstrasse 100, 603'\n"},
         {"--truncate"}},
        {"--truncate names each cut, and titles it made the same",
         vcard("3.0", "FN:Customer Service Department of North\r\n"
                      "EMAIL:customerservice@activestate.example\r\n") +
             vcard("3.0", "FN:Customer Service Department of South\r\n"),
         "Customer Service Department of,,,,,,,\r\nCustomer Service Department of,Mail "
         "customerservice@activesta,,,,,,\r\n",
         {":4: card 1 ('Customer Service Department of North'): line 1 (EMAIL) cut to 30 "
          "characters: "
          "'Mail customerservice@activestate.example' became 'Mail customerservice@activesta'\n",
          ":1: card 1 ('Customer Service Department of North'): the title cut to 30 characters: "
          "'Customer Service Department of North' became 'Customer Service Department of'\n",
          ":6: card 2 ('Customer Service Department of South'): the title cut to 30 characters",
          ":1: card 1 ('Customer Service Department of North'): its title, cut, is card 2's too: "
          "'Customer Service Department of'\n",
          ":6: card 2 ('Customer Service Department of South'): its title, cut, is card 1's too"},
         {"--truncate"}},
    };
    for (const CardCase& c : cases) {
        for (bool strict : {false, true}) {
            fs::path folder = dir / (std::to_string(&c - cases) + (strict ? "s" : ""));
            fs::create_directories(folder);
            kit::host_write(folder / "in.vcf", c.vcf);
            fs::path dta = folder / "SET.DTA";
            std::vector<std::string> words{"cards",      "import", (folder / "in.vcf").string(),
                                           dta.string(), "--data", folder.string()};
            words.insert(words.end(), c.options.begin(), c.options.end());
            if (strict)
                words.push_back("--strict");
            fx::Run run = fx::orva(words);
            if (strict && !c.named.empty()) {
                EXPECT_EQ(run.status, 1) << c.what;
                EXPECT_NE(run.err.find("nothing was imported"), std::string::npos) << c.what;
                EXPECT_FALSE(fs::exists(dta)) << c.what;
                continue;
            }
            ASSERT_EQ(run.status, 0) << c.what << ": " << run.err;
            std::string named = std::to_string(c.named.size()) +
                                (c.named.size() == 1 ? " thing named\n" : " things named\n");
            EXPECT_TRUE(run.out.ends_with("; 0 left out; " + named)) << c.what << ": " << run.out;
            expect_named(run, c.named, c.what);
            fx::Run csv = fx::orva(
                {"cards", "export", dta.string(), "--format", "csv", "--data", folder.string()});
            EXPECT_EQ(csv.out,
                      std::string("title,line1,line2,line3,line4,line5,line6,line7\r\n") + c.csv)
                << c.what;
        }
    }
}

// A line the reader quotes shows its carriage return as \r; a file in UTF-16 or Shift-JIS is
// named so, not taken for one in a single-byte encoding.
TEST_F(ExchangeTest, AddressBookMessagesQuoteOnOneLineAndNameTheEncoding) {
    kit::host_write(dir / "crcr.vcf",
                    "BEGIN:VCARD\r\r\nVERSION:3.0\r\r\nFN Ann\r\r\nEND:VCARD\r\r\n");
    std::string sjis = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:\x8E\x52\x93\x63;\x91\xBE\x98\x59\r\n"
                       "END:VCARD\r\n";
    kit::host_write(dir / "sjis.vcf", sjis);
    std::string utf16;
    for (char ch : std::string("title,line1,line2,line3,line4,line5,line6,line7\r\nAnn,,,,,,,\r\n"))
        utf16 += std::string{ch, '\0'};
    kit::host_write(dir / "utf16.csv", "\xFF\xFE" + utf16);
    struct Case {
        const char* file;
        const char* message;
    };
    for (Case c : {Case{"crcr.vcf", "crcr.vcf: line 1: text outside a vCard: 'BEGIN:VCARD\\r'"},
                   Case{"sjis.vcf", "sjis.vcf: the text is in Shift-JIS, which is not read here"},
                   Case{"utf16.csv", "utf16.csv: the text is in UTF-16, which is not read here"}}) {
        fx::Run run = fx::orva({"cards", "import", (dir / c.file).string(),
                                (dir / "SET.DTA").string(), "--data", dir.string()});
        EXPECT_EQ(run.status, 1) << c.file;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.err.find("latin1"), std::string::npos) << run.err;
    }

    // JSON's lines past the seventh, dropped under --truncate, are named too.
    kit::host_write(dir / "more.json",
                    R"([{"title": "Ann", "lines": ["1","2","3","4","5","6","7","8","9"]}])");
    fx::Run run = fx::orva({"cards", "import", (dir / "more.json").string(),
                            (dir / "SET.DTA").string(), "--data", dir.string(), "--truncate"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "orva: " + (dir / "more.json").string() +
                           ": card 1 ('Ann'): 2 lines after the seventh left out\n");
}

} // namespace
