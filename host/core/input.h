// Raw input as the front ends deliver it to the AES: pointer moves, left-button presses and
// releases, and keys with GEM's key codes (scan code high byte, code page 437 character low).
#pragma once

#include <cstdint>

namespace host {

enum class InputKind : uint8_t { Move, Press, Release, Key };

struct InputEvent {
    InputKind kind = InputKind::Move;
    int16_t x = 0, y = 0; // screen pixels (Move, Press, Release)
    uint16_t key = 0;     // Key
};

} // namespace host
