// fork, a pipe per child, and poll over the pipes: a child's report is read while it runs, so a
// long one never blocks on a full pipe, and the child is reaped once its pipe is closed.
#include "tests/kit/child.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kit {
namespace {

struct Running {
    pid_t pid;
    int fd;
    size_t job, slot;
    std::string report;
};

[[noreturn]] void die(const char* what) {
    std::perror(what);
    std::abort();
}

Running start(const ChildJobs& jobs, size_t job, size_t slot) {
    jobs.prepare(job, slot);
    int fds[2];
    if (pipe(fds) != 0)
        die("pipe");
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0)
        die("fork");
    if (pid == 0) {
        close(fds[0]);
        jobs.body(job, slot, fds[1]);
        _exit(0);
    }
    close(fds[1]);
    return Running{pid, fds[0], job, slot, {}};
}

ChildEnd reap(Running& r) {
    close(r.fd);
    int status = 0;
    while (waitpid(r.pid, &status, 0) < 0 && errno == EINTR) {
    }
    ChildEnd end;
    end.exited = WIFEXITED(status);
    end.status = end.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    end.report = std::move(r.report);
    return end;
}

// Reads what is there; false once the child closed its end.
bool read_some(Running& r) {
    char buffer[4096];
    ssize_t n = read(r.fd, buffer, sizeof buffer);
    if (n < 0)
        return errno == EINTR || errno == EAGAIN;
    r.report.append(buffer, static_cast<size_t>(n));
    return n > 0;
}

} // namespace

void child_report(int report_fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(report_fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

size_t child_slots() {
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 8);
}

void child_run_all(const ChildJobs& jobs, size_t slots) {
    std::vector<Running> running;
    std::vector<size_t> free_slots;
    for (size_t s = slots; s > 0; --s)
        free_slots.push_back(s - 1);
    size_t next = 0;
    while (next < jobs.count || !running.empty()) {
        while (next < jobs.count && !free_slots.empty()) {
            running.push_back(start(jobs, next++, free_slots.back()));
            free_slots.pop_back();
        }
        std::vector<pollfd> fds;
        for (const Running& r : running)
            fds.push_back({r.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            die("poll");
        for (size_t i = running.size(); i-- > 0;) {
            if (fds[i].revents == 0 || read_some(running[i]))
                continue;
            Running r = std::move(running[i]);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            ChildEnd end = reap(r);
            jobs.done(r.job, r.slot, end);
            free_slots.push_back(r.slot);
        }
    }
}

} // namespace kit
