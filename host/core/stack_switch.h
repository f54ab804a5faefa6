// The jump between the host's stack and the accessory's, under the baton (baton.cpp): made
// with ucontext and _setjmp/_longjmp natively (stack_switch.cpp), with emscripten's fibers in a
// WebAssembly build (stack_switch_fiber.cpp).
#pragma once

namespace host::baton {

struct Stack;

// A new stack whose first entry runs entry, which never returns. A stack is never freed: one
// whose body the host abandons stays where it waits.
Stack* stack_make(void (*entry)());
// From the host's stack: runs the accessory on s until it calls stack_leave.
void stack_enter(Stack& s);
// From the accessory's stack s: back to the host, until the next stack_enter.
void stack_leave(Stack& s);

} // namespace host::baton
