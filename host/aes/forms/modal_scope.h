// While a modal call runs it owns modal_info(); a modal opened inside another one (an alert
// over a dialog) gives the outer one its record back when it ends.
#pragma once

#include "host/aes/queue/modal.h"

namespace host::aes {

class ModalScope {
  public:
    ModalScope();  // keeps what modal_info() holds now
    ~ModalScope(); // puts it back: cleared when nothing modal was open
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

  private:
    ModalInfo saved_;
};

} // namespace host::aes
