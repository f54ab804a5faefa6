// The accessory runs on a stack of its own on the host's thread: handing the baton over is a
// jump between stacks, with no other thread to wake and no scheduler in between. The
// accessory's stack is made at the first start and runs one body after another; a body the
// host abandons keeps its stack, never jumped to again, and the next start makes a new one.
// A stack is entered the first time through its ucontext (setcontext), and from then on both
// sides leave and resume through _setjmp/_longjmp, which cost no system call; under
// AddressSanitizer every jump is announced, so that it knows which stack is in use, and each
// stack is a root of the leak check, so that what a waiting body holds is not a leak.

// The checked longjmp of a fortified build refuses to jump to another stack.
#undef _FORTIFY_SOURCE

#include "host/core/baton.h"

#include "host/core/clock.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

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
namespace {

// The size of a thread's stack by default, so that the accessory has the room it would have
// on a thread; only the pages it touches take memory.
constexpr size_t kStackSize = size_t(8) << 20;

struct Stack {
    ucontext_t entry{}; // its first entry, into run_bodies
    bool entered = false;
    jmp_buf resume_at;      // where the accessory left off
    char* bottom = nullptr; // above the guard page
    size_t size = 0;
    void* fake_stack = nullptr; // AddressSanitizer's, while the host runs
};

struct State {
    jmp_buf host; // where the host left off
    void* host_fake_stack = nullptr;
    const void* host_bottom = nullptr; // AddressSanitizer learns them at each switch
    size_t host_size = 0;
    std::unique_ptr<Stack> accessory; // of the current run; its body waits, or it has finished
    std::vector<std::unique_ptr<Stack>> abandoned; // kept, never switched to again
    bool on_accessory = false;
    void (*body)() = nullptr;
    bool finished = false;
    std::optional<uint64_t> deadline;
    Wake wake;
};

// Never destroyed: an accessory left waiting at the program's end must not find it gone.
State& state() {
    static State* s = new State;
    return *s;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "orva: %s\n", what);
    std::abort();
}

void switch_to_accessory() {
    State& s = state();
    Stack& a = *s.accessory;
#ifdef ORVA_ASAN
    __sanitizer_start_switch_fiber(&s.host_fake_stack, a.bottom, a.size);
#endif
    s.on_accessory = true;
    if (_setjmp(s.host) == 0) {
        if (a.entered)
            _longjmp(a.resume_at, 1);
        a.entered = true;
        setcontext(&a.entry);
        fail("cannot enter the accessory's stack");
    }
    s.on_accessory = false;
#ifdef ORVA_ASAN
    __sanitizer_finish_switch_fiber(s.host_fake_stack, nullptr, nullptr);
#endif
}

void switch_to_host() {
    State& s = state();
    Stack& a = *s.accessory;
#ifdef ORVA_ASAN
    __sanitizer_start_switch_fiber(&a.fake_stack, s.host_bottom, s.host_size);
#endif
    if (_setjmp(a.resume_at) == 0)
        _longjmp(s.host, 1);
#ifdef ORVA_ASAN
    __sanitizer_finish_switch_fiber(a.fake_stack, &s.host_bottom, &s.host_size);
#endif
}

// The accessory stack's bottom frame: each start hands it a body to run.
void run_bodies() {
    State& s = state();
#ifdef ORVA_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &s.host_bottom, &s.host_size);
#endif
    for (;;) {
        s.body();
        s.finished = true;
        switch_to_host();
    }
}

std::unique_ptr<Stack> make_stack() {
    size_t page = size_t(sysconf(_SC_PAGESIZE));
    void* mem = mmap(nullptr, kStackSize + page, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (mem == MAP_FAILED)
        fail("cannot make the accessory's stack");
    // The lowest page stays unmapped for access, so that running out of stack faults at once.
    if (mprotect(mem, page, PROT_NONE) != 0)
        fail("cannot guard the accessory's stack");
    auto stack = std::make_unique<Stack>();
    stack->bottom = static_cast<char*>(mem) + page;
    stack->size = kStackSize;
#ifdef ORVA_ASAN
    __lsan_register_root_region(stack->bottom, stack->size);
#endif
    if (getcontext(&stack->entry) != 0)
        fail("cannot make the accessory's context");
    stack->entry.uc_stack.ss_sp = stack->bottom;
    stack->entry.uc_stack.ss_size = stack->size;
    stack->entry.uc_link = nullptr;
    makecontext(&stack->entry, run_bodies, 0);
    return stack;
}

} // namespace

void start(void (*body)()) {
    State& s = state();
    if (s.on_accessory)
        fail("the accessory cannot start another run");
    if (s.accessory && !s.finished) {
        s.abandoned.push_back(std::move(s.accessory));
    }
    if (!s.accessory)
        s.accessory = make_stack();
    s.body = body;
    s.finished = false;
    s.deadline.reset();
    switch_to_accessory();
}

bool finished() {
    return state().finished;
}

std::optional<uint64_t> deadline_ms() {
    return state().deadline;
}

void resume(const Wake& wake) {
    State& s = state();
    if (s.finished || !s.accessory || s.on_accessory)
        return;
    s.wake = wake;
    switch_to_accessory();
}

bool on_accessory_thread() {
    return state().on_accessory;
}

Wake wait(std::optional<uint64_t> deadline_ms) {
    State& s = state();
    if (!s.on_accessory) {
        // No host to hand to (a unit test calling a waiting AES function directly): the
        // wait can only end by its deadline.
        if (!deadline_ms)
            fail("an AES call waits forever outside the accessory thread");
        clock::advance_to(*deadline_ms);
        return Wake{true, {}};
    }
    s.deadline = deadline_ms;
    switch_to_host();
    s.deadline.reset();
    return s.wake;
}

void abandon() {
    State& s = state();
    if (s.accessory && !s.finished) {
        s.abandoned.push_back(std::move(s.accessory));
    }
    s.finished = true;
}

} // namespace host::baton
