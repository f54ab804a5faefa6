// The accessory's stack in a WebAssembly build: an emscripten fiber. A switch is
// emscripten_fiber_swap, which unwinds one stack through ASYNCIFY and rewinds the other
// (setcontext does not exist there). The host's side is the fiber of the program's own
// stack, made with the first accessory stack.
#include "host/core/stack_switch.h"

#include <emscripten/fiber.h>

#include <vector>

namespace host::baton {

// The accessory's C stack, and room for either side's unwound frames while the other runs.
constexpr size_t kStackSize = size_t(1) << 20;
constexpr size_t kUnwoundSize = size_t(256) << 10;

struct Stack {
    emscripten_fiber_t fiber{};
    std::vector<char> c_stack = std::vector<char>(kStackSize);
    std::vector<char> unwound = std::vector<char>(kUnwoundSize);
    void (*run)() = nullptr;
};

namespace {

struct HostSide {
    emscripten_fiber_t fiber{};
    std::vector<char> unwound;
};
HostSide host_side;

void enter_first(void* stack) {
    static_cast<Stack*>(stack)->run();
}

} // namespace

Stack* stack_make(void (*entry)()) {
    if (host_side.unwound.empty()) {
        host_side.unwound.resize(kUnwoundSize);
        emscripten_fiber_init_from_current_context(&host_side.fiber, host_side.unwound.data(),
                                                   host_side.unwound.size());
    }
    auto* stack = new Stack;
    stack->run = entry;
    emscripten_fiber_init(&stack->fiber, enter_first, stack, stack->c_stack.data(),
                          stack->c_stack.size(), stack->unwound.data(), stack->unwound.size());
    return stack;
}

void stack_enter(Stack& s) {
    emscripten_fiber_swap(&host_side.fiber, &s.fiber);
}

void stack_leave(Stack& s) {
    emscripten_fiber_swap(&s.fiber, &host_side.fiber);
}

} // namespace host::baton
