// Saving and restoring the modal record around one modal call.
#include "host/aes/forms/modal_scope.h"

namespace host::aes {

ModalScope::ModalScope() : saved_(modal_info()) {
    modal_note_begun();
}

ModalScope::~ModalScope() {
    if (saved_.kind == ModalInfo::Kind::None)
        modal_clear();
    else
        modal_info() = saved_;
}

} // namespace host::aes
