// Every stateful module of the GEM stand-in is brought back in one place, lowest first, so a
// newly added module is reset everywhere at once.
#include "host/aes/events/gem_reset.h"

#include "host/aes/events/application.h"
#include "host/aes/events/events.h"
#include "host/aes/forms/fsel.h"
#include "host/aes/menus/menus.h"
#include "host/aes/queue/modal.h"
#include "host/aes/queue/queue.h"
#include "host/aes/windows/windows.h"
#include "host/core/session.h"
#include "host/core/sound.h"
#include "host/vdi/screen.h"
#include "host/vdi/workstation.h"

namespace host::aes {

void gem_reset(int planes) {
    session::reset();
    sound::reset();
    queue_reset();
    modal_clear();
    application_reset();
    events_reset();
    vdi::screen_reset(planes);
    vdi::workstation_reset();
    windows_reset();
    fsel_reset();
    menus_reset();
}

} // namespace host::aes
