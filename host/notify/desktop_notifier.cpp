// The notifier's thread owns every libnotify object and the GLib main context they were made
// in, so the service's signals (an action picked, a notification closed) are handled there.
// The program's thread only queues requests; one drain on the thread takes them in order, so
// a withdrawal never overtakes the notification it withdraws.
#include "host/notify/desktop_notifier.h"

#include "host/notify/notice_text.h"
#include "packaging/icon.h"

#include <libnotify/notify.h>

#include <csignal>
#include <cstdio>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace host::notify {
namespace {

constexpr const char* kAppName = "ORVA Desk";
constexpr const char* kIconName = "orva"; // the icon theme's name, once installed
constexpr int kIconSize_px = 64;

struct Request {
    enum class Kind { Show, Withdraw, Stop } kind;
    std::vector<std::string> lines;
};

// The icon as the image-data hint carries it: width, height, row stride, alpha, bits per
// sample, channels, pixels. Drawn by the program, so it shows before the icon is installed.
GVariant* icon_hint() {
    std::vector<uint8_t> rgba = packaging::icon_render(kIconSize_px);
    GVariant* pixels = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, rgba.data(), rgba.size(), 1);
    return g_variant_new("(iiibii@ay)", kIconSize_px, kIconSize_px, kIconSize_px * 4, TRUE, 8, 4,
                         pixels);
}

bool server_reads_markup() {
    GList* caps = notify_get_server_caps();
    bool markup = false;
    for (GList* c = caps; c; c = c->next)
        if (g_strcmp0(static_cast<const char*>(c->data), "body-markup") == 0)
            markup = true;
    g_list_free_full(caps, g_free);
    return markup;
}

// GLib's messages may run over lines; the user gets one.
std::string one_line(const char* text) {
    std::string s = text ? text : "unknown error";
    for (char& c : s)
        if (c == '\n' || c == '\r')
            c = ' ';
    return s;
}

} // namespace

struct DesktopNotifier::Impl {
    std::function<void()> on_activate;
    GMainContext* context = nullptr;
    GMainLoop* loop = nullptr;
    std::thread thread;
    std::mutex mutex;
    std::deque<Request> requests; // under mutex

    // The notifier's thread alone touches these.
    bool connected = false, given_up = false, markup = false;
    NotifyNotification* current = nullptr;
    bool current_closed = false; // the service closed it (dismissed, or picked)

    void post(Request request);
    void start();
    void run_thread();
    static gboolean drain(gpointer self);
    bool handle(const Request& r); // false on Stop
    bool connect();
    void give_up(const char* reason);
    void show(const std::vector<std::string>& lines);
    void withdraw();
    static void on_action(NotifyNotification*, char*, gpointer self);
    static void on_closed(NotifyNotification* n, gpointer self);
};

void DesktopNotifier::Impl::post(Request request) {
    if (!thread.joinable())
        start();
    {
        std::lock_guard lock(mutex);
        requests.push_back(std::move(request));
    }
    g_main_context_invoke(context, &Impl::drain, this);
}

void DesktopNotifier::Impl::start() {
    context = g_main_context_new();
    loop = g_main_loop_new(context, FALSE);
    thread = std::thread([this] { run_thread(); });
}

void DesktopNotifier::Impl::run_thread() {
    // Ctrl-C, SIGTERM and SIGHUP stay with the program's own thread, which turns them into
    // the end.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    g_main_context_push_thread_default(context);
    g_main_loop_run(loop);
    withdraw();
    if (connected)
        notify_uninit();
    g_main_context_pop_thread_default(context);
}

gboolean DesktopNotifier::Impl::drain(gpointer self) {
    Impl& m = *static_cast<Impl*>(self);
    std::deque<Request> taken;
    {
        std::lock_guard lock(m.mutex);
        taken.swap(m.requests);
    }
    for (const Request& r : taken)
        if (!m.handle(r)) {
            g_main_loop_quit(m.loop);
            break;
        }
    return G_SOURCE_REMOVE;
}

bool DesktopNotifier::Impl::handle(const Request& r) {
    switch (r.kind) {
    case Request::Kind::Show:
        show(r.lines);
        return true;
    case Request::Kind::Withdraw:
        withdraw();
        return true;
    case Request::Kind::Stop:
        return false;
    }
    return true;
}

// libnotify also warns on stderr of a service it cannot reach; the error that showing the
// notification returns says the same, and goes out as the program's one line.
static void libnotify_message_dropped(const char*, GLogLevelFlags, const char*, gpointer) {}

bool DesktopNotifier::Impl::connect() {
    if (connected)
        return true;
    g_log_set_handler("libnotify",
                      static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                      &libnotify_message_dropped, nullptr);
    if (!notify_init(kAppName)) {
        give_up("libnotify did not start");
        return false;
    }
    connected = true;
    markup = server_reads_markup();
    return true;
}

void DesktopNotifier::Impl::give_up(const char* reason) {
    std::fprintf(stderr, "orva: no desktop notifications: %s\n", one_line(reason).c_str());
    given_up = true;
}

void DesktopNotifier::Impl::show(const std::vector<std::string>& lines) {
    if (given_up || !connect())
        return;
    withdraw();
    NoticeText text = notice_text(lines, markup);
    NotifyNotification* n =
        notify_notification_new(text.summary.c_str(), text.body.c_str(), kIconName);
    notify_notification_set_hint(n, "image-data", icon_hint());
    notify_notification_set_hint_string(n, "desktop-entry", "orva");
    // It stays up until the alert is answered, which withdraws it.
    notify_notification_set_timeout(n, NOTIFY_EXPIRES_NEVER);
    notify_notification_add_action(n, "default", "Show ORVA Desk", &Impl::on_action, this, nullptr);
    g_signal_connect(n, "closed", G_CALLBACK(&Impl::on_closed), this);
    GError* error = nullptr;
    if (!notify_notification_show(n, &error)) {
        give_up(error ? error->message : nullptr);
        g_clear_error(&error);
        g_object_unref(n);
        return;
    }
    current = n;
    current_closed = false;
}

void DesktopNotifier::Impl::withdraw() {
    if (!current)
        return;
    // Closing one the service has closed already only earns an error.
    if (!current_closed) {
        GError* error = nullptr;
        notify_notification_close(current, &error);
        g_clear_error(&error);
    }
    g_object_unref(current);
    current = nullptr;
}

void DesktopNotifier::Impl::on_action(NotifyNotification*, char*, gpointer self) {
    Impl& m = *static_cast<Impl*>(self);
    if (m.on_activate)
        m.on_activate();
}

// The object stays until withdraw(): it is in the middle of its own signal here.
void DesktopNotifier::Impl::on_closed(NotifyNotification* n, gpointer self) {
    Impl& m = *static_cast<Impl*>(self);
    if (n == m.current)
        m.current_closed = true;
}

DesktopNotifier::DesktopNotifier(std::function<void()> on_activate)
    : impl_(std::make_unique<Impl>()) {
    impl_->on_activate = std::move(on_activate);
}

DesktopNotifier::~DesktopNotifier() {
    if (!impl_->thread.joinable())
        return;
    impl_->post(Request{Request::Kind::Stop, {}});
    impl_->thread.join();
    g_main_loop_unref(impl_->loop);
    g_main_context_unref(impl_->context);
}

void DesktopNotifier::show(const std::vector<std::string>& cp437_lines) {
    impl_->post(Request{Request::Kind::Show, cp437_lines});
}

void DesktopNotifier::withdraw() {
    if (impl_->thread.joinable())
        impl_->post(Request{Request::Kind::Withdraw, {}});
}

} // namespace host::notify
