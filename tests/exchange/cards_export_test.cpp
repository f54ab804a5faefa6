// orva cards export as vCards: UIDs that stay with their cards and differ between cards,
// sets and installations, and the folder of one vCard a card that is written again where
// cards changed. And the import's options for contacts: --strict, --skip-existing, --encoding.
#include "exchange_fixture.h"
#include "tests/kit/drive.h"

#include <map>
#include <regex>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using fx::lines;

// The UID of every vCard of an export, by its FN.
std::map<std::string, std::string> uids_by_title(const std::string& vcards) {
    std::map<std::string, std::string> out;
    // UID must stand directly before FN, and both lines must end in CRLF. The urn:uuid: prefix is
    // required but not captured, so the map holds the bare 36 characters, which also serve as file
    // names further down.
    std::regex card("UID:urn:uuid:([0-9a-f-]{36})\r\nFN:([^\r]*)\r\n");
    // The default-constructed iterator marks the end. Two cards with the same title would share
    // one entry, the later one winning, so the tests give their cards different titles.
    for (std::sregex_iterator i(vcards.begin(), vcards.end(), card), end; i != end; ++i)
        out[(*i)[2]] = (*i)[1];
    return out;
}

// The set lies inside the data folder that is passed as --data, so a test can change the set and
// the installation separately.
class CardsExport : public ExchangeTest {
  protected:
    fs::path data() const { return dir / "data"; }
    fs::path dta() const { return data() / "C" / "PLANOX" / "CARDFILE" / "STANDARD.DTA"; }
    // Makes the folder but no set: a test writes its own, or lets the import create it.
    void SetUp() override {
        ExchangeTest::SetUp();
        fs::create_directories(dta().parent_path());
    }
    std::map<std::string, std::string> exported_uids() {
        fx::Run run = fx::orva(
            {"cards", "export", dta().string(), "--format", "vcard", "--data", data().string()});
        EXPECT_EQ(run.status, 0) << run.err;
        return uids_by_title(run.out);
    }
};

TEST_F(CardsExport, UidsStayWithTheirCardsAndARecordReusedGetsANewOne) {
    fx::write_set(dta(), {std::nullopt,
                          {{"Ann", 0}, {"Bob", 1}},
                          {lines({"Tel 1"}), lines({"x"})},
                          std::vector<int16_t>{0},
                          "",
                          ""});
    std::map<std::string, std::string> first = exported_uids();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first["Ann"], first["Bob"]);
    EXPECT_FALSE(fs::exists(data() / "installation-id")) << "an export only reads";

    // Ann's lines change, Bob is deleted and Cid made in his record, in front of Ann.
    fx::write_set(dta(), {std::nullopt,
                          {{"Ann", 0}, {"Cid", 1}},
                          {lines({"Tel 2", "new"}), lines({})},
                          std::vector<int16_t>{0},
                          "",
                          ""});
    std::map<std::string, std::string> second = exported_uids();
    EXPECT_EQ(second["Ann"], first["Ann"]);
    EXPECT_NE(second["Cid"], first["Bob"]);

    // Another set of the same installation, and the same set in another data folder.
    fs::path other = dta().parent_path() / "OTHER.DTA";
    fs::copy_file(dta(), other);
    fs::copy_file(fs::path(dta()).replace_extension(".NDX"),
                  fs::path(other).replace_extension(".NDX"));
    fx::Run run = fx::orva(
        {"cards", "export", other.string(), "--format", "vcard", "--data", data().string()});
    EXPECT_NE(uids_by_title(run.out)["Ann"], first["Ann"]);
    run = fx::orva({"cards", "export", dta().string(), "--format", "vcard", "--data",
                    (dir / "elsewhere").string()});
    EXPECT_NE(uids_by_title(run.out)["Ann"], first["Ann"]);

    // A command that writes keeps the installation id; the UIDs stay what they were.
    kit::host_write(dir / "none.json", "[]");
    run = fx::orva({"cards", "import", (dir / "none.json").string(), dta().string(), "--data",
                    data().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(data() / "installation-id"));
    EXPECT_EQ(exported_uids(), second);
}

// Tells whether a file was replaced: a new file renamed over the old one has another inode,
// because both exist at the moment of the rename. If stat fails the zeroed struct gives 0.
ino_t inode(const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_ino;
}

TEST_F(CardsExport, AFolderGetsOneVcardACardAndOnlyChangedCardsAreWrittenAgain) {
    fx::write_set(dta(), {std::nullopt,
                          {{"Ann", 0}, {"Bob", 1}},
                          {lines({"Tel 1"}), lines({"x"})},
                          std::nullopt,
                          "",
                          ""});
    std::map<std::string, std::string> uids = exported_uids();
    fs::path vdir = dir / "book";
    fs::create_directory(vdir);
    kit::host_write(vdir / "theirs.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Z\r\nEND:VCARD\r\n");
    auto export_to_folder = [&] {
        fx::Run run = fx::orva({"cards", "export", dta().string(), "--format", "vcard3", "--output",
                                vdir.string(), "--data", data().string()});
        ASSERT_EQ(run.status, 0) << run.err;
    };
    export_to_folder();
    fs::path ann = vdir / (uids["Ann"] + ".vcf"), bob = vdir / (uids["Bob"] + ".vcf");
    ASSERT_TRUE(fs::exists(ann));
    ASSERT_TRUE(fs::exists(bob));
    EXPECT_NE(kit::host_read(ann).find("VERSION:3.0\r\n"), std::string::npos);
    EXPECT_NE(kit::host_read(ann).find("\r\nUID:" + uids["Ann"] + "\r\n"), std::string::npos);
    ino_t ann_before = inode(ann), bob_before = inode(bob);

    fx::write_set(dta(), {std::nullopt,
                          {{"Ann", 0}, {"Bob", 1}},
                          {lines({"Tel 1"}), lines({"y"})},
                          std::nullopt,
                          "",
                          ""});
    export_to_folder();
    EXPECT_EQ(inode(ann), ann_before) << "an unchanged card's file was written again";
    EXPECT_NE(inode(bob), bob_before);
    EXPECT_NE(kit::host_read(bob).find("NOTE:y"), std::string::npos);

    fx::write_set(
        dta(),
        {std::nullopt, {{"Ann", 0}}, {lines({"Tel 1"})}, std::vector<int16_t>{1, 1}, "", ""});
    export_to_folder();
    EXPECT_FALSE(fs::exists(bob));
    EXPECT_TRUE(fs::exists(ann));
    EXPECT_TRUE(fs::exists(vdir / "theirs.vcf")) << "another program's vCard was removed";
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(vdir))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names.size(), 2u) << "temporary files left behind";

    fx::Run csv =
        fx::orva({"cards", "export", dta().string(), "--format", "csv", "--output", vdir.string()});
    EXPECT_EQ(csv.status, 2);
    EXPECT_NE(csv.err.find("takes --format vcard"), std::string::npos) << csv.err;
}

TEST_F(CardsExport, ContactsThatDoNotFitAreNamedOrWithStrictRefused) {
    std::string vcf = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann\r\nTEL:1\r\nTEL:2\r\nTEL:3\r\nTEL:4\r\n"
                      "TEL:5\r\nTEL:6\r\nTEL:7\r\nTEL:8\r\nNICKNAME:Annie\r\nEND:VCARD\r\n";
    kit::host_write(dir / "in.vcf", vcf);
    std::array<std::string, 4> before = fx::set_files(dta());
    fx::Run strict =
        fx::orva({"cards", "import", (dir / "in.vcf").string(), dta().string(), "--strict"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find(
                  "in.vcf:11: card 1 ('Ann'): TEL left out: the seven lines are full: 'Tel 8'"),
              std::string::npos)
        << strict.err;
    EXPECT_NE(strict.err.find("in.vcf:1: card 1 ('Ann'): not kept: NICKNAME"), std::string::npos)
        << strict.err;
    EXPECT_EQ(fx::set_files(dta()), before);

    fx::Run run = fx::orva({"cards", "import", (dir / "in.vcf").string(), dta().string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("TEL left out"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("1 card added"), std::string::npos) << run.out;

    fx::Run again =
        fx::orva({"cards", "import", (dir / "in.vcf").string(), dta().string(), "--skip-existing"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.err.find("1 card is already in the set, left out"), std::string::npos)
        << again.err;
    EXPECT_NE(again.out.find("0 cards added, 1 in all"), std::string::npos) << again.out;
}

TEST_F(CardsExport, AnEncodingIsNamedOrTheLineThatIsNotUtf8IsShown) {
    kit::host_write(dir / "in.csv", "First Name;Last Name;Home Phone\r\nJ\xF6rg;Gro\xDF;1\r\n");
    fx::Run bad = fx::orva({"cards", "import", (dir / "in.csv").string(), dta().string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("in.csv: line 2: the text is not UTF-8 (say its encoding: --encoding "
                           "latin1 or cp1252)"),
              std::string::npos)
        << bad.err;
    fx::Run run = fx::orva(
        {"cards", "import", (dir / "in.csv").string(), dta().string(), "--encoding", "latin1"});
    ASSERT_EQ(run.status, 0) << run.err;
    fx::Run out = fx::orva({"cards", "export", dta().string(), "--format", "json"});
    EXPECT_NE(out.out.find("\"Groß, Jörg\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("\"Tel home 1\""), std::string::npos) << out.out;
    EXPECT_EQ(fx::orva({"cards", "import", (dir / "in.csv").string(), dta().string(), "--encoding",
                        "ebcdic"})
                  .status,
              2);
    // A text the card cannot hold is named with the line its contact begins on.
    kit::host_write(dir / "in.vcf", "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n"
                                    "BEGIN:VCARD\r\nFN:B\r\nTEL:\u20AC 1\r\nEND:VCARD\r\n");
    fx::Run euro = fx::orva({"cards", "import", (dir / "in.vcf").string(), dta().string()});
    EXPECT_EQ(euro.status, 1);
    EXPECT_NE(euro.err.find("in.vcf:4: card 2 ('B'): the line 1 cannot be stored: the character "
                            "'\u20AC' (U+20AC) is not in code page 437"),
              std::string::npos)
        << euro.err;
}

} // namespace

namespace {

// A full set: 32767 cards go in through one import and all of them come out again, in key
// order (the index counter of a full set has to pass 32767).
TEST_F(ExchangeTest, AFullSetGoesInAndComesOutWhole) {
    constexpr int kFull = 32767;
    std::string csv = "title,line1,line2,line3,line4,line5,line6,line7\r\n";
    for (int i = kFull - 1; i >= 0; --i)
        csv +=
            "Card " + std::to_string(100000 + i) + ",Tel " + std::to_string(i) + ",,,,,,last\r\n";
    kit::host_write(dir / "in.csv", csv);
    fs::path dta = dir / "FULL.DTA";
    fx::Run in = fx::orva({"cards", "import", (dir / "in.csv").string(), dta.string()});
    ASSERT_EQ(in.status, 0) << in.err;
    EXPECT_NE(in.out.find("32767 cards added, 32767 in all"), std::string::npos) << in.out;
    EXPECT_EQ(fx::orva({"cards", "check", dta.string()}).status, 0);

    fx::Run out = fx::orva({"cards", "export", dta.string(), "--format", "csv"});
    ASSERT_EQ(out.status, 0) << out.err;
    size_t rows = 0, at = 0;
    while ((at = out.out.find("\r\n", at)) != std::string::npos)
        ++rows, at += 2;
    EXPECT_EQ(rows, static_cast<size_t>(kFull) + 1);
    EXPECT_NE(out.out.find("\r\nCard 100000,Tel 0,,,,,,last\r\nCard 100001,Tel 1,"),
              std::string::npos);
    EXPECT_TRUE(out.out.ends_with("\r\nCard 132766,Tel 32766,,,,,,last\r\n"));

    fx::Run more =
        fx::orva({"cards", "import", (dir / "in.csv").string(), dta.string(), "--skip-existing"});
    EXPECT_EQ(more.status, 0) << more.err;
    EXPECT_NE(more.out.find("0 cards added, 32767 in all"), std::string::npos) << more.out;
}

} // namespace
