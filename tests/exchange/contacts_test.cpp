// Contacts between address books' formats and cards: vCards of the usual makes and versions
// and address books' CSV exports each give the card they must, what does not fit is named
// with its line, and a card given out as a vCard and taken in again keeps its lines in place.
#include "exchange_fixture.h"
#include "tests/kit/drive.h"

#include "exchange/base/text_encoding.h"
#include "exchange/base/uuid.h"
#include "exchange/formats/card_formats.h"
#include "exchange/formats/csv.h"
#include "exchange/formats/vcard.h"
#include "exchange/set/card_identity.h"
#include "host/vdi/cp437.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using exchange::Card;
using exchange::CardFormat;
using Lines = std::array<std::string, 7>;

// The text holds the source's bytes in its own encoding, while title and lines are UTF-8, as cards
// are after parsing.
struct Sample {
    const char* what;
    CardFormat format;
    std::string text;
    exchange::TextEncoding encoding;
    std::string title;
    Lines lines;
    std::vector<std::string> left_out; // parts of the notices, in order
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Sample; without it a failing sample would be printed as raw bytes.
void PrintTo(const Sample& s, std::ostream* os) {
    *os << s.what;
}

class Samples : public ::testing::TestWithParam<Sample> {};

TEST_P(Samples, GiveTheirCard) {
    const Sample& s = GetParam();
    exchange::ParsedCards r = exchange::cards_parse(s.format, s.text, {false, s.encoding});
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.cards.size(), 1u);
    EXPECT_EQ(r.cards[0].title, s.title);
    EXPECT_EQ(r.cards[0].lines, s.lines);
    ASSERT_EQ(r.left_out.size(), s.left_out.size());

    // The same through orva cards import, and out again as our CSV.
    kit::TempDir temp;
    const std::string folder = temp.path().string();
    std::filesystem::path source =
        temp.path() / (s.format == CardFormat::Csv ? "in.csv" : "in.vcf");
    kit::host_write(source, s.text);
    std::string set = folder + "/SAMPLE.DTA";
    const char* encoding = s.encoding == exchange::TextEncoding::Latin1   ? "latin1"
                           : s.encoding == exchange::TextEncoding::Cp1252 ? "cp1252"
                                                                          : "utf-8";
    fx::Run in = fx::orva({"cards", "import", source.string(), set, "--encoding", encoding});
    EXPECT_EQ(in.status, 0) << in.err;
    fx::Run out = fx::orva({"cards", "export", set, "--format", "csv"});
    exchange::CsvRow row{s.title};
    row.insert(row.end(), s.lines.begin(), s.lines.end());
    EXPECT_NE(out.out.find("\r\n" + exchange::csv_format_row(row)), std::string::npos) << out.out;

    for (size_t i = 0; i < s.left_out.size(); ++i)
        EXPECT_NE(
            (std::to_string(r.left_out[i].line) + ": " + r.left_out[i].text).find(s.left_out[i]),
            std::string::npos)
            << r.left_out[i].line << ": " << r.left_out[i].text;
}

const auto kUtf8 = exchange::TextEncoding::Utf8;

INSTANTIATE_TEST_SUITE_P(
    Vcards, Samples,
    ::testing::Values(
        Sample{"a phone's 2.1 with quoted-printable, soft line breaks, charsets and a photo",
               CardFormat::Vcard,
               "BEGIN:VCARD\r\nVERSION:2.1\r\n"
               "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;\r\n"
               "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller\r\n"
               "TEL;CELL;PREF:+49 171 1234567\r\n"
               "TEL;WORK;VOICE:0711 4711\r\n"
               "EMAIL;INTERNET:juergen@example.org\r\n"
               "ADR;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:;;B=E4rengasse 5;Ulm;;89073;\r\n"
               "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Gr=C3=BC=C3=9Fe an die =\r\n"
               "Familie=0D=0Aund den Hund\r\n"
               "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQ\r\n"
               "ABAAD/2wBDAAgGBgcGBQgHBwcJ\r\n\r\n"
               "END:VCARD\r\n",
               kUtf8,
               "Jürgen Müller",
               {"Tel cell +49 171 1234567", "Tel work 0711 4711", "Mail juergen@example.org",
                "Adr Bärengasse 5, 89073 Ulm", "Grüße an die Familie", "und den Hund", ""},
               {"1: card 1 ('Jürgen Müller'): not kept: PHOTO"}},
        Sample{"a phone's 3.0 with groups, labels, folding and a photo",
               CardFormat::Vcard,
               "BEGIN:VCARD\nVERSION:3.0\nPRODID:-//Phone Maker//Phone OS 17.0//EN\n"
               "N:Smith;Ann;;;\nFN:Ann Smith\nORG:Example Ltd.;Sales;\nTITLE:Sales Manager\n"
               "item1.TEL;type=pref:+44 20 7946 0000\nitem1.X-ABLabel:_$!<Mobile>!$_\n"
               "TEL;type=WORK;type=VOICE:020 7946 0001\n"
               "item2.EMAIL;type=INTERNET:ann@exam\n ple.org\nitem2.X-ABLabel:_$!<Work>!$_\n"
               "item3.URL;type=pref:https://example.org\nitem3.X-ABLabel:_$!<HomePage>!$_\n"
               "BDAY;value=date:1980-04-15\nPHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\n"
               "  AAAQABAAD\nEND:VCARD\n",
               kUtf8,
               "Ann Smith",
               {"Tel cell +44 20 7946 0000", "Tel work 020 7946 0001", "Mail work ann@example.org",
                "Org Example Ltd., Sales", "Job Sales Manager", "Web https://example.org",
                "Born 1980-04-15"},
               {"1: card 1 ('Ann Smith'): not kept: PHOTO"}},
        Sample{"4.0 after a byte order mark, with tel: values, quoted parameters and escapes",
               CardFormat::Vcard,
               "\xEF\xBB\xBF"
               "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Dr. Eva Weiß\r\nN:Weiß;Eva;;Dr.;\r\n"
               "TEL;VALUE=uri;TYPE=\"voice,home\":tel:+49-30-1234567\r\n"
               "EMAIL;TYPE=home;PREF=1:eva@example.org\r\n"
               "ADR;TYPE=work;LABEL=\"Am Hof 1: Wien\":;;Am Hof 1;Wien;;1010;\r\n"
               "NOTE:Zweite Zeile\\nund Komma\\, Semikolon\\;\r\nEND:VCARD\r\n",
               kUtf8,
               "Dr. Eva Weiß",
               {"Tel home +49-30-1234567", "Mail home eva@example.org",
                "Adr work Am Hof 1, 1010 Wien", "Zweite Zeile", "und Komma, Semikolon;", "", ""},
               {}},
        Sample{
            "more than fits, named with its lines",
            CardFormat::Vcard3,
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Many\r\n"
            "TEL:1\r\nTEL:2\r\nTEL:3\r\nTEL:4\r\nTEL:5\r\n"
            "EMAIL:somebody.with.a.long.name@example.org\r\n"
            "NOTE:a note that is broken at its blanks onto lines\r\nTEL:6\r\nEND:VCARD\r\n",
            kUtf8,
            "Many",
            {"Tel 1", "Tel 2", "Tel 3", "Tel 4", "Tel 5", "Tel 6", "a note that is broken at its"},
            {"9: card 1 ('Many'): EMAIL left out: it is 42 characters long, a line holds 30",
             "10: card 1 ('Many'): NOTE left out: the seven lines are full: 'blanks onto lines"}},
        Sample{
            "2.1 of a firm, without FN and N",
            CardFormat::Vcard,
            "BEGIN:VCARD\r\nVERSION:2.1\r\nORG:Bäckerei Kurz\r\nTEL;WORK:0711 9\r\nEND:VCARD\r\n",
            kUtf8,
            "Bäckerei Kurz",
            {"Tel work 0711 9", "Org Bäckerei Kurz", "", "", "", "", ""},
            {}},
        Sample{
            "2.1 in Latin-1 without a charset, read with --encoding latin1",
            CardFormat::Vcard,
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Gro\xDF;J\xF6rg\r\nTEL;HOME:0221 1\r\nEND:VCARD\r\n",
            exchange::TextEncoding::Latin1,
            "Groß, Jörg",
            {"Tel home 0221 1", "", "", "", "", "", ""},
            {}}),
    [](const auto& info) { return fx::case_name(info.param.what); });

INSTANTIATE_TEST_SUITE_P(
    AddressBookCsv, Samples,
    ::testing::Values(
        Sample{"Google's columns, a cell with two values",
               CardFormat::Csv,
               "Name,Given Name,Family Name,E-mail 1 - Type,E-mail 1 - Value,Phone 1 - Type,"
               "Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,Organization 1 - Name,"
               "Group Membership\r\n"
               "Ann Smith,Ann,Smith,* Work,ann@example.org,Mobile,+44 7700 900123 ::: "
               "+44 7700 900124,Work,020 7946 0001,Example Ltd.,* myContacts\r\n",
               kUtf8,
               "Ann Smith",
               {"Tel cell +44 7700 900123", "Tel cell +44 7700 900124", "Tel work 020 7946 0001",
                "Mail work ann@example.org", "Org Example Ltd.", "", ""},
               {}},
        Sample{"Thunderbird's columns",
               CardFormat::Csv,
               "First Name,Last Name,Display Name,Nickname,Primary Email,Secondary Email,"
               "Screen Name,Work Phone,Home Phone,Fax Number,Pager Number,Mobile Number,"
               "Home Address,Home Address 2,Home City,Home State,Home ZipCode,Home Country,"
               "Job Title,Department,Organization,Web Page 1,Web Page 2,Birth Year,Birth Month,"
               "Birth Day,Custom 1,Notes\n"
               "Hans,Meier,,Hansi,hans@example.de,,,0711 4711,,,,0171 555,Weg 3,,Ulm,,89073,,,,,,,"
               "1975,3,9,,Kommt montags\n",
               kUtf8,
               "Meier, Hans",
               {"Tel work 0711 4711", "Tel cell 0171 555", "Mail hans@example.de",
                "Adr home Weg 3, 89073 Ulm", "Born 1975-03-09", "Kommt montags", ""},
               {"2: card 1 ('Meier, Hans'): not kept: Nickname"}},
        Sample{"Outlook's columns, ';' separated, in code page 1252",
               CardFormat::Csv,
               "Title;First Name;Middle Name;Last Name;Company;Job Title;Business Street;"
               "Business City;Business Postal Code;Business Phone;E-mail Address;Notes\r\n"
               "Dr.;J\xF6rg;;Gro\xDF;ACME GmbH;Einkauf;Ring 1;K\xF6ln;50667;0221 123;"
               "joerg@acme.de;5 \x83 Rabatt\r\n",
               exchange::TextEncoding::Cp1252,
               "Groß, Jörg",
               {"Tel work 0221 123", "Mail joerg@acme.de", "Adr work Ring 1, 50667 Köln",
                "Org ACME GmbH", "Job Einkauf", "5 ƒ Rabatt", ""},
               {"2: card 1 ('Groß, Jörg'): not kept: Title"}},
        Sample{"tab separated",
               CardFormat::Csv,
               "Name\tE-mail\tPhone\nBob\tbob@example.org\t123\n",
               kUtf8,
               "Bob",
               {"Tel 123", "Mail bob@example.org", "", "", "", "", ""},
               {}},
        Sample{"our own columns, ';' separated",
               CardFormat::Csv,
               "title;line1;line2;line3;line4;line5;line6;line7\nA;Tel 1;;;;;;x\n",
               kUtf8,
               "A",
               {"Tel 1", "", "", "", "", "", "x"},
               {}}),
    [](const auto& info) { return fx::case_name(info.param.what); });

Card card_of(std::string title, Lines lines) {
    Card c;
    c.title = std::move(title);
    c.lines = std::move(lines);
    return c;
}

// Fixed, so that the UID line can be compared letter for letter. It is given bare, goes out behind
// urn:uuid: in version 4 and must come back bare.
constexpr const char* kUid = "1b4e28ba-2fa1-51d2-883f-0016d3cca427";

// A card goes out with its lines as properties and in its note, and comes back unchanged,
// whatever the order of its lines; the property lines are not in the note.
TEST(CardVcard, LinesGoOutAsPropertiesAndComeBackInTheirPlaces) {
    // In turn: lines already in order, lines out of order with gaps, lines that begin like a
    // property but mostly lack what it needs, addresses of several shapes, and a card with no text
    // at all.
    const std::vector<Card> cards{
        card_of("Smith, Ann", {"Tel work 0711 4711", "Mail ann@example.org", "", "", "", "", ""}),
        card_of("Ann", {"likes tea", "", "Mail ann@example.org", "Tel cell 0171 1", "", "x", ""}),
        card_of("Typed", {"Tel  two blanks 1", "Mail no at sign", "Tel home", "Web a b", "Born x",
                          "Org", "Job Boss"}),
        card_of("Places", {"Adr Weg 3, 89073 Ulm", "Adr work Ring 1, Köln, Germany",
                           "Adr a, b, c, d", "Adr 1 x, 2", "", "", ""}),
        card_of("", {"", "", "", "", "", "", ""}),
    };
    for (const Card& card : cards) {
        for (auto version : {exchange::VcardVersion::V4, exchange::VcardVersion::V3}) {
            std::string text = exchange::vcard_of_card(card, kUid, version);
            exchange::VcardCard back = exchange::vcard_to_card(text);
            ASSERT_EQ(back.error, "") << text;
            EXPECT_EQ(back.card.card.title, card.title);
            EXPECT_EQ(back.card.card.lines, card.lines) << text;
            EXPECT_EQ(back.uid, kUid);
            // A card has seven lines to begin with, so nothing it gives out may fail to fit when
            // it is read back.
            EXPECT_TRUE(back.card.left_out.empty());
        }
    }
    std::string first = exchange::vcard_of_card(cards[0], kUid, exchange::VcardVersion::V4);
    EXPECT_NE(first.find("\r\nUID:urn:uuid:1b4e28ba-2fa1-51d2-883f-0016d3cca427\r\n"),
              std::string::npos);
    // The comma in the title parts the family name from the given name, which N holds as separate
    // components.
    EXPECT_NE(first.find("\r\nN:Smith;Ann;;;\r\n"), std::string::npos);
    EXPECT_NE(first.find("\r\nTEL;TYPE=work:0711 4711\r\n"), std::string::npos);
    EXPECT_NE(first.find("\r\nEMAIL:ann@example.org\r\n"), std::string::npos);
    // Both lines of this card became properties, so there is nothing left to put into a note.
    EXPECT_EQ(first.find("NOTE"), std::string::npos) << first;
    EXPECT_EQ(first.find("X-ORVA-LAYOUT"), std::string::npos) << "in order needs no layout";
    std::string typed = exchange::vcard_of_card(cards[2], kUid, exchange::VcardVersion::V3);
    // Job Boss is the one line of this card that becomes a property. TITLE is the vCard's word for
    // a position and has nothing to do with the card's title.
    EXPECT_NE(typed.find("\r\nTITLE:Boss\r\n"), std::string::npos) << typed;
    // The other six lines stay text and share one NOTE in their order, joined by a backslash and
    // an n, the vCard's way of writing a line end. 'Mail no at sign' has no @, 'Tel home' no
    // number, 'Born x' no date and 'Org' nothing after it. The two blanks in the first line must
    // stay two.
    EXPECT_NE(
        typed.find(
            "\r\nNOTE:Tel  two blanks 1\\nMail no at sign\\nTel home\\nWeb a b\\nBorn x\\nOrg\r\n"),
        std::string::npos)
        << typed;
}

// A contact taken in and given out again has the same properties: no number twice, nothing
// moved into the note.
TEST(CardVcard, AContactTakenInAndGivenOutIsTheSameContact) {
    // The types are in capitals here and in small letters in the lines expected below; the fax
    // number must keep both of its types, in order.
    std::string in =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Smith\r\n"
        "TEL;TYPE=CELL:0171 1\r\nTEL;TYPE=WORK,FAX:0711 2\r\nEMAIL;TYPE=HOME:a@b.org\r\n"
        "ADR;TYPE=HOME:;;Weg 3;Ulm;;89073;\r\nORG:ACME\r\nNOTE:call after six\r\n"
        "END:VCARD\r\n";
    exchange::VcardCard card = exchange::vcard_to_card(in);
    ASSERT_EQ(card.error, "");
    std::string out = exchange::vcard_of_card(card.card.card, kUid, exchange::VcardVersion::V3);
    for (const char* property :
         {"\r\nTEL;TYPE=cell:0171 1\r\n", "\r\nTEL;TYPE=work,fax:0711 2\r\n",
          "\r\nEMAIL;TYPE=home:a@b.org\r\n", "\r\nADR;TYPE=home:;;Weg 3;Ulm;;89073;\r\n",
          "\r\nORG:ACME\r\n", "\r\nNOTE:call after six\r\n"})
        EXPECT_NE(out.find(property), std::string::npos) << property << " in\n" << out;
    // Searching for single properties cannot tell whether a line was added or moved. Reading the
    // result once more compares all seven lines in their places.
    EXPECT_EQ(exchange::vcard_to_card(out).card.card.lines, card.card.card.lines);
}

TEST(Uuid, NameBasedAsTheStandardMakesThem) {
    // RFC 4122's namespaces and names as every implementation of version 5 has them: SHA-1 over
    // one block and over two, an empty name, bytes that are no UTF-8, and a namespace written
    // as the installation's id is, 32 digits without dashes.
    const std::string long_name(100, 'x');
    const struct {
        const char* namespace_uuid;
        std::string_view name;
        const char* uuid;
    } cases[] = {
        {"6ba7b810-9dad-11d1-80b4-00c04fd430c8", "python.org",
         "886313e1-3b8a-5372-9b90-0c9aee199e5d"},
        {"6ba7b811-9dad-11d1-80b4-00c04fd430c8", "", "1b4db7eb-4057-5ddf-91e0-36dec72071f5"},
        {"6BA7B812-9DAD-11D1-80B4-00C04FD430C8", long_name, "a1d416cb-b78e-564c-8461-f8a5e9e6ef5a"},
        {"6ba7b814-9dad-11d1-80b4-00c04fd430c8",
         std::string_view("Gr\xC3\xBC\xC3\x9F"
                          "e\0\xFF",
                          9),
         "481a2740-eb89-5fc6-8237-1901d00fc240"},
        {"0f0e1c2a9b4d4e38a1c04d2b8e9f7a13", "C/PLANOX/CARDFILE/STANDARD\n3\nAnn",
         "8ae3a937-fd8d-5a8e-a5b1-b9ecb5be742c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exchange::uuid_from_name(c.namespace_uuid, c.name), c.uuid) << c.name;
    std::string r = exchange::uuid_random();
    EXPECT_EQ(exchange::uuid_checked(r), r);
    EXPECT_EQ(r[14], '4');
    EXPECT_TRUE(r[19] == '8' || r[19] == '9' || r[19] == 'a' || r[19] == 'b') << r;
    EXPECT_NE(exchange::uuid_random(), r);
    EXPECT_EQ(exchange::uuid_checked("urn:uuid:886313E1-3B8A-5372-9B90-0C9AEE199E5D"),
              "886313e1-3b8a-5372-9b90-0c9aee199e5d");
    for (std::string_view bad :
         {"886313e1-3b8a-5372-9b90-0c9aee199e5", "886313e1x3b8a-5372-9b90-0c9aee199e5d",
          "886313e1-3b8a-5372-9b90-0c9aee199e5g", "886313e13b8a53729b900c9aee199e5d"})
        EXPECT_EQ(exchange::uuid_checked(bad), std::nullopt) << bad;
    EXPECT_EQ(exchange::uuid_checked(std::string_view("886313e1-3b8a-5372-9b90-0c9aee199e\0d", 36)),
              std::nullopt);
}

// Latin-1 is Unicode's first 256 characters; code page 1252 puts printable characters in 80h..9Fh
// but for five bytes, which it leaves without one.
TEST(TextEncoding, EveryByteOfBothCodePages) {
    const char32_t cp1252_high[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        std::string latin1, cp1252;
        host::cp437::append_utf8(latin1, char32_t(b));
        char32_t u = b >= 0x80 && b < 0xA0 ? cp1252_high[b - 0x80] : char32_t(b);
        if (u != 0 || b == 0)
            host::cp437::append_utf8(cp1252, u);
        size_t bad = 99;
        EXPECT_EQ(exchange::text_to_utf8(byte, exchange::TextEncoding::Latin1, &bad), latin1) << b;
        std::optional<std::string> got =
            exchange::text_to_utf8("ab" + byte, exchange::TextEncoding::Cp1252, &bad);
        if (cp1252.empty()) {
            EXPECT_EQ(got, std::nullopt) << b;
            EXPECT_EQ(bad, 2u) << b;
        } else {
            EXPECT_EQ(got, "ab" + cp1252) << b;
        }
    }
}

TEST(CardIdentity, TheUidFollowsRecordTitleSetAndInstallation) {
    const std::string a = "0f0e1c2a-9b4d-4e38-a1c0-4d2b8e9f7a13", b = exchange::uuid_random();
    // A second call with the same four inputs must give the same uid, so nothing random or
    // remembered may enter it. The four others below change one input each: a card that is renamed
    // or comes to lie in another record gets another uid.
    std::string uid = exchange::card_uid(a, "C/PLANOX/CARDFILE/STANDARD", {3, "Ann"});
    EXPECT_EQ(uid, exchange::card_uid(a, "C/PLANOX/CARDFILE/STANDARD", {3, "Ann"}));
    for (const std::string& other :
         {exchange::card_uid(a, "C/PLANOX/CARDFILE/STANDARD", {4, "Ann"}),
          exchange::card_uid(a, "C/PLANOX/CARDFILE/STANDARD", {3, "Bob"}),
          exchange::card_uid(a, "C/PLANOX/CARDFILE/OTHER", {3, "Ann"}),
          exchange::card_uid(b, "C/PLANOX/CARDFILE/STANDARD", {3, "Ann"})})
        EXPECT_NE(other, uid);
}

} // namespace
