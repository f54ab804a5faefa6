// The program's icon, a card in front of a second one with a calendar sheet beside them. The
// shapes are laid out on a 64-unit square and sampled 4 x 4 times per pixel, so every size is
// drawn from the same figure with smooth edges.
#include "packaging/icon.h"

#include <array>
#include <cstddef>

namespace packaging {
namespace {

struct Colour {
    uint8_t r, g, b, a;
};

struct Shape {
    float x0, y0, x1, y1; // in units of the 64-unit square
    float radius;         // of the corners
    Colour colour;
};

constexpr Colour kInk{0x22, 0x2B, 0x3A, 0xFF};
constexpr Colour kPaper{0xFF, 0xFF, 0xFF, 0xFF};
constexpr Colour kBackCard{0xD8, 0xDE, 0xE6, 0xFF};
constexpr Colour kTitleBar{0x2F, 0x6F, 0xC4, 0xFF};
constexpr Colour kRule{0x9A, 0xA6, 0xB4, 0xFF};
constexpr Colour kSheetTop{0xD2, 0x3B, 0x3B, 0xFF};
constexpr Colour kDay{0x5A, 0x66, 0x75, 0xFF};

// Later shapes cover earlier ones. Each card is its ink outline, then its paper inside.
const std::vector<Shape>& figure() {
    static const std::vector<Shape> shapes = [] {
        std::vector<Shape> s{
            {10, 6, 50, 36, 4, kInk},
            {11.5, 7.5, 48.5, 34.5, 3, kBackCard}, // back card
            {4, 14, 44, 46, 4, kInk},
            {5.5, 15.5, 42.5, 44.5, 3, kPaper},  // front card
            {5.5, 15.5, 42.5, 22, 3, kTitleBar}, // its title
            {9, 27, 39, 28.5, 0.7f, kRule},
            {9, 32, 39, 33.5, 0.7f, kRule},
            {9, 37, 32, 38.5, 0.7f, kRule}, // its lines
            {34, 32, 60, 60, 3, kInk},
            {35.5, 33.5, 58.5, 58.5, 2, kPaper},  // sheet
            {35.5, 33.5, 58.5, 40, 2, kSheetTop}, // its month
        };
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) {
                float x = 38.5f + col * 5, y = 43 + row * 5;
                s.push_back({x, y, x + 2.6f, y + 2.6f, 0.5f, kDay});
            }
        return s;
    }();
    return shapes;
}

bool inside(const Shape& s, float x, float y) {
    if (x < s.x0 || x > s.x1 || y < s.y0 || y > s.y1)
        return false;
    float cx = x < s.x0 + s.radius ? s.x0 + s.radius : (x > s.x1 - s.radius ? s.x1 - s.radius : x);
    float cy = y < s.y0 + s.radius ? s.y0 + s.radius : (y > s.y1 - s.radius ? s.y1 - s.radius : y);
    float dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= s.radius * s.radius;
}

// The colour at one point of the square: the topmost shape's, or transparent.
Colour sample(float x, float y) {
    Colour c{0, 0, 0, 0};
    for (const Shape& s : figure())
        if (inside(s, x, y))
            c = s.colour;
    return c;
}

constexpr int kSamples = 4;

} // namespace

std::vector<uint8_t> icon_render(int size_px) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size_px) * size_px * 4);
    float unit = 64.0f / size_px;
    for (int py = 0; py < size_px; ++py)
        for (int px = 0; px < size_px; ++px) {
            std::array<float, 4> sum{}; // premultiplied
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    Colour c = sample((px + (sx + 0.5f) / kSamples) * unit,
                                      (py + (sy + 0.5f) / kSamples) * unit);
                    float a = c.a / 255.0f;
                    sum[0] += c.r * a;
                    sum[1] += c.g * a;
                    sum[2] += c.b * a;
                    sum[3] += a;
                }
            uint8_t* p = &rgba[(static_cast<size_t>(py) * size_px + px) * 4];
            float alpha = sum[3] / (kSamples * kSamples);
            for (int k = 0; k < 3; ++k)
                p[k] = sum[3] > 0 ? static_cast<uint8_t>(sum[k] / sum[3] + 0.5f) : 0;
            p[3] = static_cast<uint8_t>(alpha * 255 + 0.5f);
        }
    return rgba;
}

} // namespace packaging
