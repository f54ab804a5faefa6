// Frame geometry of GEM's windows: the borders wind_calc adds, where each frame element lies
// for a given kind and outer rectangle, the elevators' arithmetic, and which element a point
// is on. Pure functions; drawing lives in frame_draw.
#pragma once

#include "host/aes/windows/wm_table.h"

namespace host::aes {

struct FrameBorders {
    int16_t left, top, right, bottom;
};
FrameBorders frame_borders(int16_t kind);
GRECT frame_work_of(int16_t kind, GRECT outer); // WC_WORK
GRECT frame_outer_of(int16_t kind, GRECT work); // WC_BORDER

// One scroll bar: its arrows, the track between them and the elevator in it. Rectangles of
// absent parts are empty.
struct ScrollBar {
    GRECT bar{}, arrow_back{}, arrow_fwd{}, track{}, elevator{};
};

// Every element of a window's frame. Neighbours share their 1-pixel border lines.
struct FrameLayout {
    GRECT outer{}, title{}, closer{}, fuller{}, name{}, info{}, work{}, size_box{};
    ScrollBar vbar, hbar;
};
FrameLayout frame_layout(const Window& w);

// Elevator length in pixels on a track of track_px: the minimum for size -1, else
// size/1000 of the track but never below min_px (and never above the track).
int frame_elevator_length(int track_px, int size, int min_px);
int frame_elevator_offset(int track_px, int elevator_px, int position); // position 0..1000
// The position 0..1000 an elevator dragged to offset_px reports; 0 when it fills the track.
int16_t frame_elevator_position(int track_px, int elevator_px, int offset_px);

enum class FramePart : uint8_t {
    None,
    Work,
    Closer,
    Fuller,
    Title,
    Info,
    SizeBox,
    Border,
    UpArrow,
    DownArrow,
    PageUp,
    PageDown,
    VElevator,
    LeftArrow,
    RightArrow,
    PageLeft,
    PageRight,
    HElevator,
};
// The element under x, y; None outside the outer rectangle.
FramePart frame_part_at(const FrameLayout& layout, int x, int y);

} // namespace host::aes
