// A second start of the program on the same data asks the running one to show its window
// instead of starting another. The request goes through a socket in the user's runtime folder
// ($XDG_RUNTIME_DIR/orva-PID.sock, where PID is the running program's, mode 0600), and each
// side answers only a peer of its own user. Without a runtime folder that is the user's alone
// there is no socket, and the second start is refused as before.
#pragma once

#include <functional>
#include <memory>

namespace app {

// Answers requests while it lives; on_show runs on a thread of its own and must be safe
// there (the front end's to_front is). nullptr when there is no socket to listen on.
class ShowListener {
  public:
    static std::unique_ptr<ShowListener> start(std::function<void()> on_show);
    ~ShowListener();
    ShowListener(const ShowListener&) = delete;
    ShowListener& operator=(const ShowListener&) = delete;

  private:
    struct Impl;
    explicit ShowListener(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Asks the program with process id pid to show its window: true once it says it has.
bool show_request(int pid);

} // namespace app
