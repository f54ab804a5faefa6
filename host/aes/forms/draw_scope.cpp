// Save and restore around the AES's own drawing.
#include "host/aes/forms/draw_scope.h"

#include "host/aes/queue/queue.h"
#include "host/vdi/screen.h"

namespace host::aes {

DrawScope::DrawScope() : saved_clip_(vdi::clip()) {
    mouse_hide();
    vdi::set_clip(nullptr);
}

DrawScope::~DrawScope() {
    vdi::set_clip(&saved_clip_);
    mouse_show();
}

} // namespace host::aes
