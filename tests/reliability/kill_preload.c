/* A preloaded stand-in for the C library's calls that change files, for the test that kills the
 * program at each of them in turn: it counts each such call on the folder KILL_DIR names (an open
 * for writing or creating, a write, a truncation, a deletion, a renaming) and, when the count
 * reaches KILL_AT, ends the process with SIGKILL before the call does anything. Without KILL_AT it
 * only counts, and at the exit writes the count to the file KILL_COUNT names. Every call is passed
 * on unchanged. With KILL_CHANGE=FILE=FROM, the KILL_AT-th call is not killed: just before it,
 * FILE is written with the bytes of FROM, as another program would change it then; with
 * KILL_FAIL=ERRNO, the call fails with that error instead. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

enum { MAX_FDS = 4096 };

static char watched_fd[MAX_FDS]; /* opened under the folder */
static long calls;

static const char* folder(void) {
    return getenv("KILL_DIR");
}

static int under_folder(const char* path) {
    const char* dir = folder();
    size_t n = dir ? strlen(dir) : 0;
    return path && n > 0 && strncmp(path, dir, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

/* Another program's change: FILE (through a temporary file renamed over it) given FROM's bytes,
 * by the real calls, so that it is not counted. */
static void change_file(const char* spec) {
    char file[4096], temp[4200];
    const char* equals = strchr(spec, '=');
    if (!equals || (size_t)(equals - spec) >= sizeof file)
        return;
    memcpy(file, spec, (size_t)(equals - spec));
    file[equals - spec] = '\0';
    snprintf(temp, sizeof temp, "%s.changed", file);
    int from = NEXT(open)(equals + 1, O_RDONLY);
    int to = NEXT(open)(temp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char buffer[65536];
    ssize_t n;
    while (from >= 0 && to >= 0 && (n = read(from, buffer, sizeof buffer)) > 0)
        NEXT(write)(to, buffer, (size_t)n);
    NEXT(close)(from);
    NEXT(close)(to);
    NEXT(rename)(temp, file);
}

/* One changing call on the folder: counted, and the process killed when it is the one (or the
 * other program's change made then). 1 when the call is to fail instead, with KILL_FAIL's
 * errno. */
static int changing_call(void) {
    const char* at = getenv("KILL_AT");
    const char* change = getenv("KILL_CHANGE");
    const char* fail = getenv("KILL_FAIL");
    ++calls;
    if (!at || atol(at) != calls)
        return 0;
    if (fail) {
        errno = atoi(fail);
        return 1;
    }
    if (change)
        change_file(change);
    else
        raise(SIGKILL);
    return 0;
}

static void watch(int fd, const char* path) {
    if (fd >= 0 && fd < MAX_FDS)
        watched_fd[fd] = (char)under_folder(path);
}

static int is_watched(int fd) {
    return fd >= 0 && fd < MAX_FDS && watched_fd[fd];
}

static int changes(int flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

static int open_with(int (*next)(const char*, int, ...), const char* path, int flags, mode_t mode) {
    if (changes(flags) && under_folder(path) && changing_call())
        return -1;
    int fd = next(path, flags, mode);
    watch(fd, path);
    return fd;
}

int open(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0;
    va_end(args);
    return open_with(NEXT(open), path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    mode_t mode = (flags & O_CREAT) ? va_arg(args, mode_t) : 0;
    va_end(args);
    return open_with(NEXT(open64), path, flags, mode);
}

int close(int fd) {
    if (fd >= 0 && fd < MAX_FDS)
        watched_fd[fd] = 0;
    return NEXT(close)(fd);
}

ssize_t write(int fd, const void* buffer, size_t count) {
    if (is_watched(fd) && changing_call())
        return -1;
    return NEXT(write)(fd, buffer, count);
}

int ftruncate(int fd, off_t length) {
    if (is_watched(fd) && changing_call())
        return -1;
    return NEXT(ftruncate)(fd, length);
}

int ftruncate64(int fd, off_t length) {
    if (is_watched(fd) && changing_call())
        return -1;
    return NEXT(ftruncate64)(fd, length);
}

int unlink(const char* path) {
    if (under_folder(path) && changing_call())
        return -1;
    return NEXT(unlink)(path);
}

int rename(const char* from, const char* to) {
    if ((under_folder(from) || under_folder(to)) && changing_call())
        return -1;
    return NEXT(rename)(from, to);
}

/* std::filesystem removes through remove(), and the day files' folders change places through
 * renameat2(). Paths relative to a folder descriptor are counted when they are absolute. */
int remove(const char* path) {
    if (under_folder(path) && changing_call())
        return -1;
    return NEXT(remove)(path);
}

int unlinkat(int dir, const char* path, int flags) {
    if (under_folder(path) && changing_call())
        return -1;
    return NEXT(unlinkat)(dir, path, flags);
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) {
    if ((under_folder(from) || under_folder(to)) && changing_call())
        return -1;
    return NEXT(renameat)(from_dir, from, to_dir, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
    if ((under_folder(from) || under_folder(to)) && changing_call())
        return -1;
    return NEXT(renameat2)(from_dir, from, to_dir, to, flags);
}

__attribute__((destructor)) static void report_count(void) {
    const char* file = getenv("KILL_COUNT");
    if (!file || getenv("KILL_AT"))
        return;
    FILE* out = fopen(file, "w");
    if (out) {
        fprintf(out, "%ld\n", calls);
        fclose(out);
    }
}
