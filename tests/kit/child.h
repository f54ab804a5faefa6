// Running pieces of a fault-injection run in child processes of their own, so that every run starts
// from the same pristine accessory and host state and may end anywhere, by _exit, without harm to
// the test. A child sends its findings back as text through a pipe. Runs go side by side, each in a
// slot of its own (a folder, say) while it runs.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace kit {

struct ChildEnd {
    bool exited = false; // by exit or _exit, not by a signal
    int status = 0;      // the exit status, or the signal
    std::string report;  // everything the child wrote to its report
};

struct ChildJobs {
    size_t count = 0;
    std::function<void(size_t job, size_t slot)> prepare;               // parent, before the fork
    std::function<void(size_t job, size_t slot, int report_fd)> body;   // child; _exit(0) after
    std::function<void(size_t job, size_t slot, const ChildEnd&)> done; // parent, once it ended
};

// Runs every job, at most slots of them at once; prepare and done run in the parent's thread.
void child_run_all(const ChildJobs& jobs, size_t slots);

// The slots worth running side by side here.
size_t child_slots();

// For the child: writes text to the report, whole.
void child_report(int report_fd, const std::string& text);

} // namespace kit
