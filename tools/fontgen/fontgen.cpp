// Turns the two console fonts into C++ data at build time, so the program needs no font file
// when it runs. Both fonts must be PSF1 with 256 glyphs and a Unicode table that agrees with
// code page 437 at every position; anything else stops the build with a message.
//
//   fontgen OUT.cpp SYSTEM-8x16.psf.gz SMALL.psf.gz
//
// The small font may be 8 x 9: IBM's 8 x 8 font stretched by one row that is blank or
// repeats the row above (line graphics). That row is dropped after checking it is only that.
#include "host/vdi/cp437_table.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kGlyphs = 256;

struct Psf {
    int height = 0;
    std::vector<uint8_t> glyphs;                        // kGlyphs * height rows, MSB leftmost
    std::array<std::vector<char32_t>, kGlyphs> unicode; // every code point each glyph stands for
};

std::optional<std::vector<uint8_t>> read_gz(const std::string& path) {
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f)
        return std::nullopt;
    std::vector<uint8_t> data;
    std::array<uint8_t, 16384> buf{};
    int n;
    while ((n = gzread(f, buf.data(), buf.size())) > 0)
        data.insert(data.end(), buf.begin(), buf.begin() + n);
    bool ok = n == 0;
    gzclose(f);
    if (!ok)
        return std::nullopt;
    return data;
}

bool fail(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "fontgen: %s: %s\n", path.c_str(), why.c_str());
    return false;
}

// PSF1: magic 36 04, mode, height; 256 (or 512) glyphs; with mode bit 1 (or 2) a table of
// little-endian UCS-2 words per glyph, ended by FFFF, FFFE starting combining sequences.
bool parse_psf1(const std::string& path, const std::vector<uint8_t>& d, Psf& out) {
    if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04)
        return fail(path, "not a PSF1 font");
    uint8_t mode = d[2];
    out.height = d[3];
    int count = (mode & 1) ? 512 : 256;
    if (count != kGlyphs)
        return fail(path, "has 512 glyphs; a code page 437 font has 256");
    size_t pos = 4 + size_t(count) * out.height;
    if (d.size() < pos)
        return fail(path, "is cut off in its glyphs");
    out.glyphs.assign(d.begin() + 4, d.begin() + pos);
    if (!(mode & 0x06))
        return fail(path, "has no Unicode table to check against code page 437");
    for (int g = 0; g < count; ++g) {
        bool in_sequence = false;
        for (;;) {
            if (pos + 2 > d.size())
                return fail(path, "is cut off in its Unicode table");
            char32_t u = d[pos] | (d[pos + 1] << 8);
            pos += 2;
            if (u == 0xFFFF)
                break;
            if (u == 0xFFFE)
                in_sequence = true;
            else if (!in_sequence)
                out.unicode[g].push_back(u);
        }
    }
    return true;
}

bool check_cp437(const std::string& path, const Psf& font) {
    int bad = 0;
    for (int c = 1; c < kGlyphs; ++c) {
        char32_t want = host::cp437::kStandard[c];
        bool found = false;
        for (char32_t u : font.unicode[c])
            found = found || u == want;
        if (!found) {
            std::fprintf(stderr, "fontgen: %s: position 0x%02X is not U+%04X\n", path.c_str(), c,
                         unsigned(want));
            ++bad;
        }
    }
    if (bad)
        return fail(path, "does not match code page 437 (" + std::to_string(bad) + " positions)");
    return true;
}

// 8 x 9 to 8 x 8: the ninth row may only be blank or a copy of the eighth.
bool shrink_to_8_rows(const std::string& path, Psf& font) {
    if (font.height == 8)
        return true;
    if (font.height != 9)
        return fail(path, "is neither 8 nor 9 rows high");
    std::vector<uint8_t> rows;
    for (int g = 0; g < kGlyphs; ++g) {
        const uint8_t* src = &font.glyphs[g * 9];
        if (src[8] != 0 && src[8] != src[7])
            return fail(path,
                        "row 9 of glyph " + std::to_string(g) + " carries a glyph of its own");
        rows.insert(rows.end(), src, src + 8);
    }
    font.glyphs = std::move(rows);
    font.height = 8;
    return true;
}

bool load(const std::string& path, int height, Psf& font) {
    auto data = read_gz(path);
    if (!data)
        return fail(path, "cannot be read");
    if (!parse_psf1(path, *data, font) || !check_cp437(path, font))
        return false;
    if (height == 8 && !shrink_to_8_rows(path, font))
        return false;
    if (font.height != height)
        return fail(path, "is not " + std::to_string(height) + " rows high");
    return true;
}

void emit_table(std::ofstream& out, const char* name, const Psf& font) {
    out << "const uint8_t " << name << "[256][" << font.height << "] = {\n";
    char hex[8];
    for (int g = 0; g < kGlyphs; ++g) {
        out << "    {";
        for (int r = 0; r < font.height; ++r) {
            std::snprintf(hex, sizeof hex, "0x%02X", font.glyphs[g * font.height + r]);
            out << (r ? ", " : "") << hex;
        }
        out << "},\n";
    }
    out << "};\n\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fontgen OUT.cpp SYSTEM-8x16.psf.gz SMALL-8x8.psf.gz\n");
        return 2;
    }
    Psf system_font, small_font;
    if (!load(argv[2], 16, system_font) || !load(argv[3], 8, small_font))
        return 1;
    std::ofstream out(argv[1]);
    out << "// Generated by fontgen from the console fonts; do not edit.\n"
           "#include \"host/vdi/font_data.h\"\n\n"
           "namespace host::vdi::font_data {\n\n";
    emit_table(out, "kSystem", system_font);
    emit_table(out, "kSmall", small_font);
    out << "} // namespace host::vdi::font_data\n";
    out.close();
    if (!out) {
        std::fprintf(stderr, "fontgen: %s cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
