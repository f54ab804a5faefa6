// appl_init, graf_handle, graf_mouse and wind_update. The mouse form, its hide count and the
// update lock live in the queue module, where the window manager and the front ends read them.
#include "host/aes/events/application.h"

#include "gem/aes.h"
#include "host/aes/queue/queue.h"
#include "host/aes/windows/windows.h"
#include "host/vdi/screen.h"

#include <algorithm>

int16_t aes_global[15];

namespace host::aes {

void application_reset() {
    std::fill(std::begin(aes_global), std::end(aes_global), 0);
}

} // namespace host::aes

int16_t appl_init() {
    using namespace host::aes;
    application_reset();
    aes_global[0] = kAesVersion;
    aes_global[1] = 1; // applications that may run at once
    aes_global[2] = kAccessoryApId;
    aes_global[10] = static_cast<int16_t>(host::vdi::screen_planes());
    return kAccessoryApId;
}

int16_t graf_handle(int16_t* wchar, int16_t* hchar, int16_t* wbox, int16_t* hbox) {
    using namespace host::aes;
    *wchar = kCharW;
    *hchar = kCharH;
    *wbox = kBoxW;
    *hbox = kBoxH;
    return kPhysicalHandle;
}

int16_t graf_mouse(int16_t form, void* /*mform*/) {
    using namespace host::aes;
    switch (form) {
    case M_OFF:
        mouse_hide();
        break;
    case M_ON:
        mouse_show();
        break;
    default:
        set_mouse_form(form);
        break;
    }
    return 1;
}

int16_t wind_update(int16_t mode) {
    using namespace host::aes;
    switch (mode) {
    case BEG_UPDATE:
        update_begin();
        return 1;
    case END_UPDATE:
        update_end();
        return 1;
    // Mouse control matters only with several processes asking for the mouse; the accessory
    // is the only one here, so it always has it.
    case BEG_MCTRL:
    case END_MCTRL:
        return 1;
    default:
        return 0;
    }
}
