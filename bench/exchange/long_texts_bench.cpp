// The readers over one long text: a vCard whose NOTE is 1 to 8 MB (a larger vCard is refused),
// folded as vCards are, and an iCalendar event whose SUMMARY is one line of 1 to 16 MB. Aim:
// time linear in the length (the complexity line says O(N); 8 MB within 10 times 1 MB), a 1 MB
// NOTE in milliseconds.
#include "exchange/days/ical.h"
#include "exchange/formats/card_formats.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string note_vcard(size_t octets) {
    std::string text = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Long\r\nNOTE:";
    for (size_t done = 0; done < octets; done += 74)
        text += std::string(74, done % 148 ? 'x' : ' ') + "\r\n ";
    return text + "\r\nEND:VCARD\r\n";
}

std::string long_event(size_t octets) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//b//EN\r\nBEGIN:VEVENT\r\nUID:u\r\n"
           "DTSTAMP:20261201T000000Z\r\nDTSTART:20261228T100000\r\nSUMMARY:" +
           std::string(octets, 'y') + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Reads the text of each length with read, which says whether it gave its one item.
template <typename Read>
void each_length(benchmark::State& state, std::string (*text_of)(size_t), Read read) {
    std::string text = text_of(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        if (!read(text))
            state.SkipWithError("the text was not read");
    state.SetComplexityN(state.range(0));
}

void BM_VcardNote(benchmark::State& state) {
    each_length(state, note_vcard, [](const std::string& text) {
        return exchange::cards_parse(exchange::CardFormat::Vcard, text,
                                     {true, exchange::TextEncoding::Utf8})
                   .cards.size() == 1;
    });
}

void BM_IcalLongLine(benchmark::State& state) {
    exchange::IcalReadOptions options;
    options.today = {2026, 12, 24};
    each_length(state, long_event, [&](const std::string& text) {
        return exchange::ical_read(text, options).events.size() == 1;
    });
}

BENCHMARK(BM_VcardNote)
    ->RangeMultiplier(2)
    ->Range(1 << 20, 8 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_IcalLongLine)
    ->RangeMultiplier(4)
    ->Range(1 << 20, 16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
