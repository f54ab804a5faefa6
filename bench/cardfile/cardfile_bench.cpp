// Insert, delete, search and a display rebuild on an index of 32767 cards (insert into 32766),
// each beside the work of moving the index file itself through the DOS services in 32 KB
// blocks: a copy for insert and delete, which rewrite the index, a read for the search.
// Aims: insert and delete within 1.3 times the durable floor (one synced record and one synced
// copy of the index renamed into place, done in the same iterations: floor_ratio), the search
// within twice the read, and a rebuild reading no more than eleven slots and one data record
// (the dos_calls counter).
#include "tests/cardfile/card_trees.h"
#include "tests/kit/card_set.h"
#include "tests/kit/drive.h"
#include "tests/kit/gem_fake.h"

#include "cardfile/commands.h"
#include "cardfile/display.h"
#include "cardfile/edit.h"
#include "cardfile/index.h"
#include "cardfile/storage.h"
#include "host/core/clock.h"
#include "host/dos/config.h"
#include "host/dos/faults.h"
#include "support/dos/dos.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"
#include "windows/windows.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kFull = 32767;
constexpr uint16_t kBlock = 32768;

std::string title_of(int i) {
    char title[16];
    std::snprintf(title, sizeof title, "Card %05d", i);
    return title;
}

// A data folder with a standard set of count cards "Card 00000" .. in records 0 ..
struct Workspace {
    kit::TempDrive drive;

    explicit Workspace(int count) {
        if (!drive.start().empty())
            std::abort();
        fake::reset();
        fake::reset_card_trees();
        acc_reset_windows();
        std::vector<kit::Slot> slots;
        for (int i = 0; i < count; i++)
            slots.push_back({title_of(i), int16_t(i)});
        if (!kit::host_write(drive.cardfile("STANDARD.NDX"), kit::index_bytes(slots)) ||
            !kit::host_write(drive.cardfile("STANDARD.DTA"), std::string(kit::kRecordSize, '\0')) ||
            !kit::host_write(drive.cardfile("STANDARD.FRE"), kit::word(0)))
            std::abort();
        card_reset();
        card_use_drive('C' - 'A');
        card_open_set(0);
    }

    ~Workspace() { card_close_set(); }
};

void answer(const char* title, int16_t exit) {
    std::string text = title;
    fake::state.form_do_calls = 0;
    fake::state.form_do = [text, exit](int, OBJECT* tree) -> int16_t {
        if (tree == SEARCHTREE)
            std::strcpy(obj_text_ptr(SEARCHTREE, 1), text.c_str());
        return exit;
    };
}

// The durable work an insert or a delete cannot do without: one record written to a data file
// and synced, and one copy of the index synced before it is renamed into place. Its seconds.
double durable_floor() {
    static char block[kBlock];
    static char record[CARD_RECORD_SIZE];
    auto start = std::chrono::steady_clock::now();
    int16_t data = sys_open("C:\\PLANOX\\CARDFILE\\FLOOR.DTA", 2);
    if (sys_error)
        data = sys_create("C:\\PLANOX\\CARDFILE\\FLOOR.DTA");
    sys_seek(data, 0, CARD_RECORD_SIZE);
    sys_write(data, CARD_RECORD_SIZE, record);
    sys_close(data);
    int16_t from = sys_open("C:\\PLANOX\\CARDFILE\\STANDARD.NDX", 0);
    int16_t to = sys_create("C:\\PLANOX\\CARDFILE\\COPY.TMP");
    uint16_t got;
    while ((got = sys_read(from, kBlock, block)) > 0 && !sys_error)
        sys_write(to, got, block);
    sys_close(to);
    sys_close(from);
    sys_delete("C:\\PLANOX\\CARDFILE\\COPY.NDX");
    sys_rename("C:\\PLANOX\\CARDFILE\\COPY.TMP", "C:\\PLANOX\\CARDFILE\\COPY.NDX");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration also does the durable floor's work, untimed, right after the operation: the
// floor_ratio counter is the operation's time over the floor's under the same load.
void BM_Insert(benchmark::State& state) {
    Workspace ws(kFull - 1);
    double spent = 0, floor = 0;
    for (auto _ : state) {
        answer("Card 16000x", 2);
        auto start = std::chrono::steady_clock::now();
        card_insert();
        spent += seconds_since(start);
        state.PauseTiming();
        int16_t inserted = card_count;
        answer("", 2);
        card_delete();
        floor += durable_floor();
        state.ResumeTiming();
        if (inserted != kFull) {
            state.SkipWithError("the insert failed");
            break;
        }
    }
    state.counters["floor_ratio"] = spent / floor;
}
BENCHMARK(BM_Insert)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_Delete(benchmark::State& state) {
    Workspace ws(kFull - 1);
    double spent = 0, floor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        answer("Card 16000x", 2);
        card_insert();
        floor += durable_floor();
        state.ResumeTiming();
        answer("", 2);
        auto start = std::chrono::steady_clock::now();
        card_delete();
        spent += seconds_since(start);
        if (card_count != kFull - 1) {
            state.SkipWithError("the delete failed");
            break;
        }
    }
    state.counters["floor_ratio"] = spent / floor;
}
BENCHMARK(BM_Delete)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_DurableFloor(benchmark::State& state) {
    Workspace ws(kFull);
    for (auto _ : state)
        durable_floor();
}
BENCHMARK(BM_DurableFloor)->Unit(benchmark::kMillisecond);

// The index file copied to another file, as the insert and delete rewrite it.
void BM_CopyIndex(benchmark::State& state) {
    Workspace ws(kFull);
    static char block[kBlock];
    for (auto _ : state) {
        int16_t from = sys_open("C:\\PLANOX\\CARDFILE\\STANDARD.NDX", 0);
        int16_t to = sys_create("C:\\PLANOX\\CARDFILE\\COPY.NDX");
        uint16_t got;
        while ((got = sys_read(from, kBlock, block)) > 0 && !sys_error)
            sys_write(to, got, block);
        sys_close(to);
        sys_close(from);
    }
}
BENCHMARK(BM_CopyIndex)->Unit(benchmark::kMillisecond);

void BM_SearchLast(benchmark::State& state) {
    Workspace ws(kFull);
    std::string last = title_of(kFull - 1);
    for (auto _ : state) {
        answer(last.c_str(), 2);
        card_search(1);
    }
    if (card_pos != kFull || card_nf_show)
        state.SkipWithError("the search missed the last card");
}
BENCHMARK(BM_SearchLast)->Unit(benchmark::kMillisecond);

void BM_ReadIndex(benchmark::State& state) {
    Workspace ws(kFull);
    static char block[kBlock];
    for (auto _ : state) {
        int16_t from = sys_open("C:\\PLANOX\\CARDFILE\\STANDARD.NDX", 0);
        while (sys_read(from, kBlock, block) > 0 && !sys_error)
            benchmark::DoNotOptimize(block[0]);
        sys_close(from);
    }
}
BENCHMARK(BM_ReadIndex)->Unit(benchmark::kMillisecond);

// A move by one card, back and forth in the middle of the index: a whole rebuild each time.
void BM_DisplayRebuild(benchmark::State& state) {
    Workspace ws(kFull);
    card_pos = 16000;
    card_display();
    int16_t step = 1;
    host::dos::faults_reset();
    for (auto _ : state) {
        card_pos = static_cast<int16_t>(card_pos + step);
        step = static_cast<int16_t>(-step);
        card_display();
    }
    state.counters["dos_calls"] = benchmark::Counter(
        static_cast<double>(host::dos::dos_call_count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DisplayRebuild)->Unit(benchmark::kMicrosecond);

} // namespace
