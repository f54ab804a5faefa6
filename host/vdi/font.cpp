// The fonts: generated console-font data, overlaid with GEM's system-font symbols that code
// page 437 lacks. Our symbols are drawn as text art below and turned into rows at compile time.
#include "host/vdi/font.h"

#include "host/vdi/font_data.h"

#include <array>

namespace host::vdi {

namespace {

// The height is part of the type, so art with a row too few or too many does not fit its place in
// Symbol and the build stops.
template <size_t N> using Rows = std::array<uint8_t, N>;

// "#" is a set pixel; each string is one row of eight.
template <size_t N> constexpr Rows<N> art(const char* const (&lines)[N]) {
    // Starts at zero because the loop only sets bits. Column 0 goes to the top bit: "...#...."
    // becomes 0x10 and "#######." becomes 0xFE.
    Rows<N> rows{};
    for (size_t r = 0; r < N; ++r)
        for (int x = 0; x < 8; ++x)
            if (lines[r][x] == '#')
                rows[r] |= uint8_t(0x80 >> x);
    return rows;
}

constexpr const char* kUp16[] = {
    "........", "........", "...#....", "..###...", ".#####..", "#######.", "..###...", "..###...",
    "..###...", "..###...", "..###...", "........", "........", "........", "........", "........"};
// kUp16's drawn rows in reverse order, kept in rows 2 to 10 so that the two arrows sit level.
constexpr const char* kDown16[] = {
    "........", "........", "..###...", "..###...", "..###...", "..###...", "..###...", "#######.",
    ".#####..", "..###...", "...#....", "........", "........", "........", "........", "........"};
constexpr const char* kClock16[] = {
    "........", "........", "........", "..###...", ".#.#.#..", "#..#..#.", "#..#..#.", "#..##.#.",
    "#.....#.", ".#...#..", "..###...", "........", "........", "........", "........", "........"};
constexpr const char* kBell16[] = {
    "........", "........", "...##...", "..####..", "..####..", "..####..", "..####..", "..####..",
    ".######.", ".######.", "...##...", "........", "........", "........", "........", "........"};
// The stroke is set outside the bell but cleared where it crosses it, since set pixels would
// vanish in the solid shape. It starts one row above the bell and ends one row below.
constexpr const char* kAlarmOff16[] = {
    "........", "#.......", ".#.##...", ".#####..", "...###..", "..#.##..", "..#.##..", "..##.#..",
    ".####.#.", ".####.#.", "...##.#.", ".......#", "........", "........", "........", "........"};
// kBell16 with columns 0 and 7 set in rows 4 to 6; the bell itself leaves both columns free.
constexpr const char* kAlarmOn16[] = {
    "........", "........", "...##...", "..####..", "#.####.#", "#.####.#", "#.####.#", "..####..",
    ".######.", ".######.", "...##...", "........", "........", "........", "........", "........"};
// Has no character code and so no place in kSymbols; tick_rows hands it out.
constexpr const char* kTick16[] = {
    "........", "........", "........", "........", ".......#", "......##", ".....##.", "#...##..",
    "##.##...", ".###....", "..#.....", "........", "........", "........", "........", "........"};

constexpr const char* kUp8[] = {"...#....", "..###...", ".#####..", "#######.",
                                "..###...", "..###...", "..###...", "........"};
constexpr const char* kDown8[] = {"..###...", "..###...", "..###...", "#######.",
                                  ".#####..", "..###...", "...#....", "........"};
constexpr const char* kClock8[] = {"..###...", ".#.#.#..", "#..#..#.", "#..##.#.",
                                   "#.....#.", ".#...#..", "..###...", "........"};
constexpr const char* kBell8[] = {"...##...", "..####..", "..####..", "..####..",
                                  ".######.", ".######.", "...##...", "........"};
// The stroke ends in row 7, which the other small symbols leave blank.
constexpr const char* kAlarmOff8[] = {"#..##...", ".#####..", "...###..", "..#.##..",
                                      ".###.##.", ".####.#.", "...##.#.", ".......#"};
constexpr const char* kAlarmOn8[] = {"...##...", "..####..", "#.####.#", "#.####.#",
                                     ".######.", ".######.", "...##...", "........"};

// Holds both sizes of a symbol, so one search by code serves either font.
struct Symbol {
    uint8_t code;
    Rows<16> system;
    Rows<8> small;
};

// The GEM system-font symbols: arrows in the shape of GEM's scroll arrows (not the code
// page's thin arrows at 0x18/0x19), clock, bell, alarm off (struck through), alarm on.
constexpr std::array<Symbol, 6> kSymbols = {{
    {1, art(kUp16), art(kUp8)},
    {2, art(kDown16), art(kDown8)},
    {9, art(kClock16), art(kClock8)},
    {10, art(kBell16), art(kBell8)},
    {11, art(kAlarmOff16), art(kAlarmOff8)},
    {14, art(kAlarmOn16), art(kAlarmOn8)},
}};

// Static storage keeps the pointer from tick_rows valid after the call.
constexpr Rows<16> kTick = art(kTick16);

} // namespace

const uint8_t* glyph_rows(Font font, uint8_t c) {
    // One above the highest code in kSymbols, so other characters skip the search; a symbol added
    // at 15 or higher needs this bound raised to be found. Codes below it without a symbol, such
    // as 3, fall through to the console font.
    if (c < 15) {
        for (const auto& sym : kSymbols)
            if (sym.code == c)
                return font == Font::System ? sym.system.data() : sym.small.data();
    }
    return font == Font::System ? font_data::kSystem[c] : font_data::kSmall[c];
}

const uint8_t* tick_rows() {
    return kTick.data();
}

// Both fonts store a row in one byte, which art and the generated tables rely on too.
int font_w(Font) {
    return 8;
}

// Has to match the row counts of kSystem and kSmall: reading 16 rows from a small glyph would run
// on into the next character's.
int font_h(Font font) {
    return font == Font::System ? 16 : 8;
}

} // namespace host::vdi
