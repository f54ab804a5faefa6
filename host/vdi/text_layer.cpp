// The text layer. Invariant: no run is empty, and a character cell is 8 pixels wide and as
// high as its font; runs may overlap only where XOR left both readable.
#include "host/vdi/text_layer.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace host::vdi {

namespace {

constexpr int kCellW = 8;

struct TextLayer {
    std::vector<TextRun> runs;
};
TextLayer g_layer;

int floor_div(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int ceil_div(int a, int b) {
    return -floor_div(-a, b);
}

int cell_h(const TextRun& run) {
    return font_h(run.font);
}

int run_end_x(const TextRun& run) {
    return run.x + kCellW * int(run.s.size());
}

// A character is covered when paint meets the inside of its cell. The outermost pixel rows
// and columns of a cell hold no ink in our fonts, so a one-pixel border drawn along the edge
// of a neighbouring object leaves the text as readable as before.
bool rows_meet(int y, Font font, GRECT r) {
    return r.g_w > 0 && r.g_h > 0 && y + 1 < r.g_y + r.g_h && y + font_h(font) - 1 > r.g_y;
}

bool rows_meet(const TextRun& run, GRECT r) {
    return rows_meet(run.y, run.font, r);
}

// The characters [first, last) of run whose cells' insides meet r horizontally.
struct Span {
    int first, last;
};
Span columns_meeting(int x, int n, GRECT r) {
    int first = std::max(0, floor_div(r.g_x - x - (kCellW - 1), kCellW) + 1);
    int last = std::min(n, ceil_div(r.g_x + r.g_w - x - 1, kCellW));
    return {first, std::max(first, last)};
}

Span columns_meeting(const TextRun& run, GRECT r) {
    return columns_meeting(run.x, int(run.s.size()), r);
}

bool meets(const TextRun& run, GRECT r) {
    if (!rows_meet(run, r))
        return false;
    Span s = columns_meeting(run, r);
    return s.first < s.last;
}

TextRun piece(const TextRun& run, int first, int last) {
    return {int16_t(run.x + kCellW * first), run.y, run.s.substr(first, last - first), run.font};
}

} // namespace

void text_layer_reset() {
    g_layer = {};
}

void text_layer_cover(GRECT r) {
    auto& runs = g_layer.runs;
    if (std::none_of(runs.begin(), runs.end(), [&](const TextRun& run) { return meets(run, r); }))
        return;
    std::vector<TextRun> kept;
    kept.reserve(runs.size() + 4);
    for (auto& run : runs) {
        if (!meets(run, r)) {
            kept.push_back(std::move(run));
            continue;
        }
        Span gone = columns_meeting(run, r);
        if (gone.first > 0)
            kept.push_back(piece(run, 0, gone.first));
        if (gone.last < int(run.s.size()))
            kept.push_back(piece(run, gone.last, int(run.s.size())));
    }
    runs = std::move(kept);
}

void text_layer_add(int x, int y, Font font, std::string_view s, GRECT clip) {
    if (!rows_meet(int16_t(y), font, clip))
        return;
    Span shown = columns_meeting(int16_t(x), int(s.size()), clip);
    if (shown.first >= shown.last)
        return;
    TextRun run{int16_t(x + kCellW * shown.first), int16_t(y),
                std::string(s.substr(size_t(shown.first), size_t(shown.last - shown.first))), font};
    text_layer_cover({run.x, run.y, int16_t(kCellW * run.s.size()), int16_t(cell_h(run))});
    g_layer.runs.push_back(std::move(run));
}

std::vector<TextRun> text_layer_runs() {
    // A run redrawn in pieces (an edited field, a redraw clipped to several rectangles) reads
    // as one: chains of runs that continue each other are joined, at the place of the chain's
    // earliest run. Cells never overlap, so each start position belongs to one run.
    const auto& runs = g_layer.runs;
    std::map<std::tuple<int, int, int>, size_t> starting_at;
    for (size_t i = 0; i < runs.size(); ++i)
        starting_at[{runs[i].y, int(runs[i].font), runs[i].x}] = i;
    std::vector<bool> has_left(runs.size(), false);
    std::vector<size_t> right_of(runs.size(), runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        auto next = starting_at.find({runs[i].y, int(runs[i].font), run_end_x(runs[i])});
        if (next == starting_at.end())
            continue;
        right_of[i] = next->second;
        has_left[next->second] = true;
    }
    std::vector<std::pair<size_t, TextRun>> chains; // earliest member, joined run
    for (size_t i = 0; i < runs.size(); ++i) {
        if (has_left[i])
            continue;
        TextRun joined = runs[i];
        size_t earliest = i;
        for (size_t k = right_of[i]; k < runs.size(); k = right_of[k]) {
            joined.s += runs[k].s;
            earliest = std::min(earliest, k);
        }
        chains.emplace_back(earliest, std::move(joined));
    }
    std::sort(chains.begin(), chains.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TextRun> out;
    out.reserve(chains.size());
    for (auto& chain : chains)
        out.push_back(std::move(chain.second));
    return out;
}

std::vector<TextRun> text_layer_inside(GRECT r) {
    std::vector<TextRun> out;
    for (const auto& run : g_layer.runs) {
        if (!meets(run, r))
            continue;
        Span s = columns_meeting(run, r);
        out.push_back(piece(run, s.first, s.last));
    }
    return out;
}

void text_layer_put(const std::vector<TextRun>& runs) {
    for (const auto& run : runs) {
        if (run.s.empty())
            continue;
        text_layer_cover({run.x, run.y, int16_t(kCellW * run.s.size()), int16_t(cell_h(run))});
        g_layer.runs.push_back(run);
    }
}

} // namespace host::vdi
