// The drawing the AES does on its own behalf (cursors, tracking boxes, alerts) hides the
// mouse and draws on the whole screen; the clip the accessory's drawing left is restored.
#pragma once

#include "gem/gem.h"

namespace host::aes {

class DrawScope {
  public:
    DrawScope();  // mouse hidden, clip off
    ~DrawScope(); // clip as before, mouse shown again
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

  private:
    GRECT saved_clip_;
};

} // namespace host::aes
