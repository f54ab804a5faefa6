// The pairs go to vdirsyncer as arguments of their own, never through a shell, so a pair's
// name is only ever a name.
#include "exchange/cli/vdirsyncer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace exchange {
namespace {

// The status vdirsyncer ended with, or -1 with errno when it could not be waited for.
int wait_for(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return status;
}

std::string ending(int status) {
    if (WIFEXITED(status))
        return "vdirsyncer sync ended with status " + std::to_string(WEXITSTATUS(status));
    return std::string("vdirsyncer sync was ended by ") + strsignal(WTERMSIG(status));
}

} // namespace

std::string vdirsyncer_sync(const std::vector<std::string>& pairs) {
    std::vector<std::string> words{"vdirsyncer", "sync"};
    words.insert(words.end(), pairs.begin(), pairs.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // What orva printed before comes before what vdirsyncer prints.
    std::cout.flush();
    std::fflush(nullptr);
    pid_t child = 0;
    if (int error = posix_spawnp(&child, "vdirsyncer", nullptr, nullptr, argv.data(), environ))
        return std::string("cannot start vdirsyncer: ") + std::strerror(error);
    int status = wait_for(child);
    if (status < 0)
        return std::string("cannot wait for vdirsyncer: ") + std::strerror(errno);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : ending(status);
}

} // namespace exchange
