// The socket is made with the process's mask at 077, so that only the user can reach it even
// in a runtime folder that others could enter; the peer's credentials (SO_PEERCRED) are
// checked on both sides all the same. A request is one line, "show", answered with "shown".
#include "app/show_request.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace app {
namespace {

constexpr char kRequest[] = "show\n";
constexpr char kAnswer[] = "shown\n";
constexpr int kPollSlice_ms = 200; // how soon the listener sees that it is to stop
constexpr int kTalk_s = 3;         // the longest wait for the other side's line

// The socket's address for the program pid: false without a runtime folder that is a
// directory of this user's alone, or when the path would not fit.
bool address_of(int pid, sockaddr_un* address) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    if (!runtime || *runtime != '/' || ::stat(runtime, &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return false;
    std::string path = std::string(runtime) + "/orva-" + std::to_string(pid) + ".sock";
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool same_user(int fd) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

void time_out_reads(int fd) {
    timeval limit{kTalk_s, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// The other side's line, at most a few bytes.
std::string read_line(int fd) {
    char text[16];
    std::string line;
    while (line.size() < sizeof text && line.find('\n') == std::string::npos) {
        ssize_t n = ::read(fd, text, sizeof text - line.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        line.append(text, static_cast<size_t>(n));
    }
    return line;
}

bool write_all(int fd, std::string_view text) {
    return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

} // namespace

struct ShowListener::Impl {
    int fd = -1;
    sockaddr_un address{};
    std::function<void()> on_show;
    std::atomic<bool> stop{false};
    std::thread thread;

    void answer(int peer) {
        time_out_reads(peer);
        if (same_user(peer) && read_line(peer) == kRequest) {
            on_show();
            write_all(peer, kAnswer);
        }
        ::close(peer);
    }

    void listen_loop() {
        while (!stop.load()) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, kPollSlice_ms) <= 0)
                continue;
            int peer = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer >= 0)
                answer(peer);
        }
    }

    ~Impl() {
        stop.store(true);
        if (thread.joinable())
            thread.join();
        if (fd >= 0) {
            ::unlink(address.sun_path);
            ::close(fd);
        }
    }
};

std::unique_ptr<ShowListener> ShowListener::start(std::function<void()> on_show) {
    auto impl = std::make_unique<Impl>();
    if (!address_of(::getpid(), &impl->address))
        return nullptr;
    impl->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (impl->fd < 0)
        return nullptr;
    // A socket of this pid can only be one that an earlier process of the same number left.
    ::unlink(impl->address.sun_path);
    mode_t mask = ::umask(077);
    int bound =
        ::bind(impl->fd, reinterpret_cast<const sockaddr*>(&impl->address), sizeof impl->address);
    ::umask(mask);
    if (bound != 0 || ::listen(impl->fd, 4) != 0) {
        ::close(impl->fd);
        impl->fd = -1;
        return nullptr;
    }
    impl->on_show = std::move(on_show);
    impl->thread = std::thread([raw = impl.get()] { raw->listen_loop(); });
    return std::unique_ptr<ShowListener>(new ShowListener(std::move(impl)));
}

ShowListener::ShowListener(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ShowListener::~ShowListener() = default;

bool show_request(int pid) {
    sockaddr_un address{};
    if (pid <= 0 || !address_of(pid, &address))
        return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool shown = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 same_user(fd);
    if (shown) {
        time_out_reads(fd);
        shown = write_all(fd, kRequest) && read_line(fd) == kAnswer;
    }
    ::close(fd);
    return shown;
}

} // namespace app
