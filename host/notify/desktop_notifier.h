// Desktop notifications through the freedesktop notification service (libnotify). Its
// replies and signals need a GLib main loop, which runs on a thread of its own, started by
// the first notification: the program's loop never polls for them, and a run that shows
// none costs nothing. GLib and libnotify types stay inside the .cpp.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace host::notify {

class DesktopNotifier {
  public:
    // on_activate runs on the notifier's thread when the person picks a notification.
    explicit DesktopNotifier(std::function<void()> on_activate);
    // Withdraws what is still shown and ends the thread.
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    // Shows an alert's lines (code page 437), replacing a notification still shown. Without a
    // session bus or a notification service one line on stderr says so, and nothing more is
    // tried. Returns at once; the service is spoken to on the notifier's thread, in order.
    void show(const std::vector<std::string>& cp437_lines);
    // Withdraws the notification shown last, if it is still there.
    void withdraw();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace host::notify
