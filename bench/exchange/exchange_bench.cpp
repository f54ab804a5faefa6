// The import of 32767 cards into an empty set, beside copying the finished set's files and
// flushing them to the disk; the export of a quarter set and of the full set as CSV and as
// vCards, beside reading the full set's files. Aims: the import within 10 times the copy; each
// export linear in the cards (the full set within 6 times the quarter) and within 100 times
// the read (the accessory reads every record through the DOS services, from a copy of the
// set, and each card is formatted on its own). The sync of a full set: out into an empty vdir,
// again with nothing changed, and in from that vdir into an empty set.
#include "exchange/formats/card_formats.h"
#include "exchange/set/card_identity.h"
#include "exchange/set/cards_export.h"
#include "exchange/set/cards_import.h"
#include "exchange/set/set_files.h"
#include "exchange/sync/sync.h"
#include "tests/kit/disk.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFull = 32767;

std::vector<exchange::Card> full_cards(int count = kFull) {
    std::vector<exchange::Card> cards(count);
    for (int i = 0; i < count; ++i) {
        // in no order, as an address book gives them
        int n = (i * 7919) % count;
        cards[i].title = "Card " + std::to_string(100000 + n);
        cards[i].lines[0] = "Tel work 0711 " + std::to_string(n);
        cards[i].lines[1] = "Mail card" + std::to_string(n) + "@example.org";
        cards[i].lines[6] = "a note of some length here";
    }
    return cards;
}

struct Folder {
    kit::TempDir dir;
    const fs::path& path = dir.path();
};

exchange::CardSet set_in(const fs::path& folder) {
    exchange::CardSet set;
    if (!exchange::card_set_locate((folder / "STANDARD.DTA").string(), &set).empty())
        std::abort();
    return set;
}

// The finished set of count cards, made once.
const fs::path& finished_set(int count = kFull) {
    static std::map<int, Folder> folders;
    if (!folders.count(count)) {
        exchange::CardSet set = set_in(folders[count].path);
        if (!exchange::cards_import(&set, full_cards(count)).error.empty())
            std::abort();
    }
    return folders[count].path;
}

const char* const kFiles[] = {"STANDARD.DTA", "STANDARD.NDX", "STANDARD.FRE"};

void BM_ImportFullSet(benchmark::State& state) {
    std::vector<exchange::Card> cards = full_cards();
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<Folder>();
        exchange::CardSet set = set_in(folder->path);
        state.ResumeTiming();
        if (!exchange::cards_import(&set, cards).error.empty())
            state.SkipWithError("the import failed");
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportFullSet)->Unit(benchmark::kMillisecond);

void BM_CopyFinishedSetWithSync(benchmark::State& state) {
    const fs::path& from = finished_set();
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<Folder>();
        state.ResumeTiming();
        for (const char* name : kFiles) {
            fs::copy_file(from / name, folder->path / name);
            int fd = ::open((folder->path / name).c_str(), O_RDONLY);
            ::fsync(fd);
            ::close(fd);
        }
        state.PauseTiming();
        folder.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyFinishedSetWithSync)->Unit(benchmark::kMillisecond);

void BM_ExportFullSet(benchmark::State& state) {
    exchange::CardSet set = set_in(finished_set(static_cast<int>(state.range(1))));
    bool vcard = state.range(0) == 1;
    for (auto _ : state) {
        std::vector<exchange::Card> cards;
        std::vector<int16_t> records;
        if (!exchange::cards_read(set, &cards, &records).empty())
            state.SkipWithError("the read failed");
        std::vector<std::string> uids;
        if (vcard)
            for (size_t i = 0; i < cards.size(); ++i)
                uids.push_back(exchange::card_uid("0f0e1c2a9b4d4e38a1c04d2b8e9f7a13", "C/SET",
                                                  {records[i], cards[i].title}));
        std::string text =
            exchange::cards_format(vcard ? exchange::CardFormat::Vcard : exchange::CardFormat::Csv,
                                   exchange::cards_to_utf8(cards), uids);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ExportFullSet)
    ->ArgsProduct({{0, 1}, {kFull / 4, kFull}})
    ->ArgNames({"vcard", "cards"})
    ->Unit(benchmark::kMillisecond);

void BM_ReadFinishedSet(benchmark::State& state) {
    const fs::path& from = finished_set();
    for (auto _ : state) {
        for (const char* name : kFiles) {
            std::ifstream in(from / name, std::ios::binary);
            std::ostringstream all;
            all << in.rdbuf();
            benchmark::DoNotOptimize(all.str().data());
        }
    }
}
BENCHMARK(BM_ReadFinishedSet)->Unit(benchmark::kMillisecond);

// stage 0: the full set out into an empty vdir; 1: nothing changed; 2: that vdir into an empty
// set, with no state.
void BM_SyncFullSet(benchmark::State& state) {
    Folder vdir_folder;
    fs::path vdir = vdir_folder.path / "contacts";
    fs::create_directory(vdir);
    exchange::CardSync out;
    out.set = set_in(finished_set());
    out.contacts = vdir;
    out.state = vdir_folder.path / "state.json";
    if (state.range(0) > 0 && !exchange::sync_cards(out).error.empty())
        std::abort();
    for (auto _ : state) {
        state.PauseTiming();
        auto work = std::make_unique<Folder>();
        exchange::CardSync sync = out;
        if (state.range(0) == 0) {
            sync.contacts = work->path / "contacts";
            sync.state = work->path / "state.json";
            fs::create_directory(sync.contacts);
        } else if (state.range(0) == 2) {
            sync.set = set_in(work->path);
            sync.state = work->path / "state.json";
        }
        state.ResumeTiming();
        exchange::SyncReport report = exchange::sync_cards(sync);
        if (!report.error.empty() || !report.named.empty())
            state.SkipWithError("the sync failed");
        state.PauseTiming();
        work.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SyncFullSet)
    ->DenseRange(0, 2)
    ->ArgName("stage")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
