// fsel_input (declared in gem/aes.h): the item selector, a modal dialog over the screen with
// the directory line, the selection line, a scrolling list of the folder's entries, a closer
// to go up, OK and Cancel. While it runs a script can answer it with a full DOS path through
// host::aes::fsel_choose.
#pragma once

#include "gem/gem.h"

namespace host::aes {

constexpr int kFselVisible = 9;    // entries shown at once
constexpr int kFselDirChars = 63;  // the directory line; callers' path buffers take 64 bytes
constexpr int kFselNameChars = 12; // "NAME.EXT": callers' name buffers take 13 bytes
constexpr int kFselDoubleClick_ms = 330;
constexpr int kFselFullBeep_hz = 660; // more entries than the list can hold

// The objects of the selector's tree that a click can name.
enum FselObject : int16_t {
    kFselRoot = 0,
    kFselTitle,
    kFselDirLabel,
    kFselDirField,
    kFselSelLabel,
    kFselSelField,
    kFselFileBox,
    kFselCloser,
    kFselCloserMark,
    kFselWildcard,
    kFselFirstEntry,
    kFselUp = kFselFirstEntry + kFselVisible,
    kFselTrack,
    kFselElevator,
    kFselDown,
    kFselOk,
    kFselCancel,
    kFselObjectCount
};

void fsel_reset(); // no selector running, no choice waiting, nothing to take the script's path

} // namespace host::aes
