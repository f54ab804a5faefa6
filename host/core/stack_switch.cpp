// The accessory's stack on the host's thread: a jump between stacks, with no other thread to
// wake and no scheduler in between. A stack is entered the first time through its ucontext
// (setcontext), and from then on both sides leave and resume through _setjmp/_longjmp, which
// cost no system call; under AddressSanitizer every jump is announced, so that it knows which
// stack is in use, and each stack is a root of the leak check, so that what a waiting body
// holds is not a leak.

// The checked longjmp of a fortified build refuses to jump to another stack.
#undef _FORTIFY_SOURCE

#include "host/core/stack_switch.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define ORVA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVA_ASAN 1
#endif
#endif
#ifdef ORVA_ASAN
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace host::baton {

// The size of a thread's stack by default, so that the accessory has the room it would have
// on a thread; only the pages it touches take memory.
constexpr size_t kStackSize = size_t(8) << 20;

struct Stack {
    ucontext_t entry{}; // its first entry, into enter_first
    bool entered = false;
    jmp_buf resume_at;      // where the accessory left off
    char* bottom = nullptr; // above the guard page
    size_t size = 0;
    void* fake_stack = nullptr; // AddressSanitizer's, while the host runs
    void (*run)() = nullptr;
};

namespace {

struct HostSide {
    jmp_buf resume_at; // where the host left off
    void* fake_stack = nullptr;
    const void* bottom = nullptr; // AddressSanitizer learns them at each switch
    size_t size = 0;
    Stack* entering = nullptr;
};
HostSide host_side;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "orva: %s\n", what);
    std::abort();
}

void enter_first() {
#ifdef ORVA_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &host_side.bottom, &host_side.size);
#endif
    host_side.entering->run();
    fail("the accessory's stack ran out of its body");
}

} // namespace

Stack* stack_make(void (*entry)()) {
    size_t page = size_t(sysconf(_SC_PAGESIZE));
    void* mem = mmap(nullptr, kStackSize + page, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (mem == MAP_FAILED)
        fail("cannot make the accessory's stack");
    // The lowest page stays unmapped for access, so that running out of stack faults at once.
    if (mprotect(mem, page, PROT_NONE) != 0)
        fail("cannot guard the accessory's stack");
    auto* stack = new Stack;
    stack->bottom = static_cast<char*>(mem) + page;
    stack->size = kStackSize;
    stack->run = entry;
#ifdef ORVA_ASAN
    __lsan_register_root_region(stack->bottom, stack->size);
#endif
    if (getcontext(&stack->entry) != 0)
        fail("cannot make the accessory's context");
    stack->entry.uc_stack.ss_sp = stack->bottom;
    stack->entry.uc_stack.ss_size = stack->size;
    stack->entry.uc_link = nullptr;
    makecontext(&stack->entry, enter_first, 0);
    return stack;
}

void stack_enter(Stack& s) {
#ifdef ORVA_ASAN
    __sanitizer_start_switch_fiber(&host_side.fake_stack, s.bottom, s.size);
#endif
    if (_setjmp(host_side.resume_at) == 0) {
        if (s.entered)
            _longjmp(s.resume_at, 1);
        s.entered = true;
        host_side.entering = &s;
        setcontext(&s.entry);
        fail("cannot enter the accessory's stack");
    }
#ifdef ORVA_ASAN
    __sanitizer_finish_switch_fiber(host_side.fake_stack, nullptr, nullptr);
#endif
}

void stack_leave(Stack& s) {
#ifdef ORVA_ASAN
    __sanitizer_start_switch_fiber(&s.fake_stack, host_side.bottom, host_side.size);
#endif
    if (_setjmp(s.resume_at) == 0)
        _longjmp(host_side.resume_at, 1);
#ifdef ORVA_ASAN
    __sanitizer_finish_switch_fiber(s.fake_stack, &host_side.bottom, &host_side.size);
#endif
}

} // namespace host::baton
