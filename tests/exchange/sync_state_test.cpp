// The sync's state file: each pairing's entries come back as written, beside the others, and a
// damaged file is refused, never written over; the vdir files the sync takes are those whose
// names the state gives back.
#include "exchange/sync/sync_files.h"
#include "exchange/sync/sync_state.h"

#include "tests/kit/drive.h"

#include <gtest/gtest.h>

namespace exchange {
namespace {

namespace fs = std::filesystem;

struct SyncStateTest : ::testing::Test {
    kit::TempDir temp;
    const fs::path file = temp.path() / kSyncStateFile;
};

bool same(const SyncEntry& a, const SyncEntry& b) {
    return a.local_key == b.local_key && a.file == b.file && a.uid == b.uid &&
           a.local_hash == b.local_hash && a.remote_hash == b.remote_hash && a.shown == b.shown &&
           a.in_part == b.in_part;
}

TEST_F(SyncStateTest, EachPairKeepsItsEntries) {
    std::vector<SyncEntry> cards{{"3", "a.vcf", "a", "11", "22"},
                                 {"0", "b.vcf", "b", "33", "44", "", true}};
    std::vector<SyncEntry> days{{"2026-12-28#1", "x.ics", "x@y", "55", "66", "2026-12-28|540|a|-"}};
    ASSERT_EQ(sync_state_write(file, "cards", cards), "");
    ASSERT_EQ(sync_state_write(file, "days", days), "");
    std::vector<SyncEntry> read_cards, read_days, none;
    ASSERT_EQ(sync_state_read(file, "cards", &read_cards), "");
    ASSERT_EQ(sync_state_read(file, "days", &read_days), "");
    ASSERT_EQ(sync_state_read(file, "other", &none), "");
    ASSERT_EQ(read_cards.size(), 2u);
    EXPECT_TRUE(same(read_cards[0], cards[0]) && same(read_cards[1], cards[1]));
    ASSERT_EQ(read_days.size(), 1u);
    EXPECT_TRUE(same(read_days[0], days[0]));
    EXPECT_TRUE(none.empty());
}

TEST_F(SyncStateTest, ADamagedFileIsRefusedAndKept) {
    for (const char* text :
         {"{\"version\": 1, \"pairs\": {\"cards\": [", "[]", "{\"version\": 2, \"pairs\": {}}",
          "{\"version\": 1, \"pairs\": {\"cards\": 5}}", "{\"version\": \"1\", \"pairs\": {}}",
          "{\"version\": 1, \"pairs\": {\"cards\": [{\"key\": 3}]}}",
          "{\"version\": 1, \"pairs\": {\"cards\": [{\"key\": \"3\", \"file\": \"a.vcf\", \"uid\": "
          "\"a\", \"local\": \"1\", \"remote\": \"2\", \"part\": \"yes\"}]}}",
          "{\"version\": 1, \"pairs\": {\"cards\": [{\"key\": \"3\", \"file\": \"a.vcf\", \"uid\": "
          "\"a\", \"local\": \"1\", \"remote\": \"2\", \"shown\": 5}]}}"}) {
        kit::host_write(file, text);
        std::vector<SyncEntry> entries;
        EXPECT_NE(sync_state_read(file, "cards", &entries).find("damaged"), std::string::npos)
            << text;
        EXPECT_NE(sync_state_write(file, "cards", {}), "") << text;
        EXPECT_EQ(kit::host_read(file), text);
    }
}

TEST_F(SyncStateTest, AnEarlierStateIsReadAndTheSameStateNotWrittenAgain) {
    // An entry as the earlier form wrote it, without "part" or "shown".
    kit::host_write(file, "{\"version\": 1, \"pairs\": {\"cards\": [{\"key\": \"3\", \"file\": "
                          "\"a.vcf\", \"uid\": \"a\", \"local\": \"1\", \"remote\": \"2\"}]}}");
    std::vector<SyncEntry> entries;
    ASSERT_EQ(sync_state_read(file, "cards", &entries), "");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(same(entries[0], {"3", "a.vcf", "a", "1", "2", "", false}));
    ASSERT_EQ(sync_state_write(file, "cards", entries), "");
    std::string written = kit::host_read(file);
    fs::file_time_type time = fs::last_write_time(file);
    fs::last_write_time(file, time - std::chrono::hours(1));
    ASSERT_EQ(sync_state_write(file, "cards", entries), "");
    EXPECT_EQ(kit::host_read(file), written);
    EXPECT_EQ(fs::last_write_time(file), time - std::chrono::hours(1));
}

TEST_F(SyncStateTest, OnlyFilesWhoseNamesTheStateGivesBackAreItems) {
    const fs::path vdir = temp.path() / "vdir";
    fs::create_directory(vdir);
    for (const char* name : {"a.vcf", "\xC3\xA9t\xC3\xA9.vcf", ".hidden.vcf", "note.txt",
                             "bad\xFF.vcf", "overlong\xC0\xAF.vcf", "surrogate\xED\xA0\x80.vcf",
                             "beyond\xF4\x90\x80\x80.vcf", "truncated\xE2\x82.vcf"})
        kit::host_write(vdir / name, "x");
    std::vector<SyncFile> files;
    ASSERT_EQ(sync_files_read(vdir, ".vcf", &files), "");
    std::vector<SyncEntry> entries;
    for (const SyncFile& f : files)
        entries.push_back({"1", f.name, "u", "11", "22"});
    ASSERT_EQ(sync_state_write(file, "cards", entries), "");
    std::vector<SyncEntry> back;
    ASSERT_EQ(sync_state_read(file, "cards", &back), "");
    std::vector<std::string> names, names_back;
    for (const SyncFile& f : files)
        names.push_back(f.name);
    for (const SyncEntry& e : back)
        names_back.push_back(e.file);
    EXPECT_EQ(names, (std::vector<std::string>{"a.vcf", "\xC3\xA9t\xC3\xA9.vcf"}));
    EXPECT_EQ(names_back, names);
}

} // namespace
} // namespace exchange
