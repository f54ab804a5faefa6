// The three alert icons, 32 x 32 pixels each: a note (an exclamation mark in a triangle), a
// question (a question mark in a ring) and a stop sign (an octagon with STOP in it).
#pragma once

#include "gem/gem.h"

namespace host::aes {

constexpr int kIconSize_px = 32;

// The image of icon 1 (note), 2 (question) or 3 (stop) in the device format G_IMAGE draws:
// 4 bytes a row, MSB leftmost; nullptr for any other number.
const BITBLK* alert_icon(int icon);

} // namespace host::aes
