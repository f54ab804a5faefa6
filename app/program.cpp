// Start-up of the host: every stateful module is reset, then configured from the options, in
// the order the accessory will need them: drives and clock, screen, desktop, sound.
#include "app/program.h"

#include "app/data_lock.h"
#include "app/headless_run.h"
#include "app/options.h"
#include "app/output.h"
#include "host/aes/events/gem_reset.h"
#include "host/aes/menus/menus.h"
#include "host/aes/windows/windows.h"
#include "host/core/sound.h"
#include "host/dos/config.h"
#include "host/dos/handles.h"
#include "host/front/loop/end_signals.h"
#include "host/front/loop/run_loop.h"
#ifdef ORVA_WITH_NOTIFY
#include "host/notify/desktop_notifier.h"
#endif
#ifdef ORVA_WITH_SHOW_REQUEST
#include "app/show_request.h"
#endif
#ifdef ORVA_WITH_SDL
#include "host/front/sdl/sdl_frontend.h"
#endif
#ifdef ORVA_WITH_WEB
#include "host/front/web/web_frontend.h"
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

namespace app {
namespace {

constexpr int kBadCommandLine = 2;

std::string holder_of(const Options& o) {
    if (o.headless)
        return "orva --headless";
    return o.background ? "orva in the background" : "orva in a window";
}

void reset_host(const Options& o) {
    host::aes::gem_reset(o.planes);
}

bool configure_dos(const Options& o) {
    host::dos::DosConfig config;
    config.data_dir = o.data;
    for (const auto& [letter, dir] : o.drives)
        config.drives.emplace_back(letter, dir);
    if (o.current_drive)
        config.current_drive = *o.current_drive;
    if (o.clock) {
        const ClockSetting& c = *o.clock;
        config.clock = host::dos::DosClock{c.year, c.month, c.day, c.hour, c.minute, c.second};
    }
    std::string error = host::dos::dos_configure(config);
    if (!error.empty())
        std::fprintf(stderr, "orva: %s\n", error.c_str());
    return error.empty();
}

bool configure_sound(const Options& o) {
    host::sound::set_mute(o.mute);
    return o.sound_log.empty() || host::sound::open_log(o.sound_log);
}

void draw_desktop() {
    host::aes::desktop_draw(host::aes::kDesktop);
    host::aes::menus_draw_bar();
}

// Without a session bus, D-Bus's libraries (SDL's and the notifications') would start one
// of their own through dbus-launch, and that daemon would outlive the program. An address
// that refuses every connection leaves them without a bus instead, as the program expects.
void no_bus_of_our_own() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // The bus a user session keeps at its well-known place is found as before.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        std::error_code ec;
        if (std::filesystem::is_socket(std::string(runtime) + "/bus", ec))
            return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
}

// The data lock while the program runs: given back while the accessory waits with nothing
// open (no window, no dialog, no file), so that the commands can run then, and taken again
// before its next turn. The browser's drive is its own: it keeps the lock.
host::front::DataGate gate_of(host::lock::FolderLock& lock) {
#ifdef ORVA_WITH_WEB
    (void)lock;
    return {};
#else
    return {[&lock] { return lock.take_back(); },
            [&lock] {
                if (host::dos::handles_open_count() == 0)
                    lock.give_back();
            }};
#endif
}

// An alert that opens while the window lacks the focus goes to the desktop as well; picking
// the notification brings the window to the front.
int run_front(const Options& o, host::front::Frontend& fe, void (*accessory)(),
              const host::front::DataGate& gate) {
#ifdef ORVA_WITH_NOTIFY
    if (o.no_notify)
        return host::front::run(fe, accessory, {}, gate);
    host::notify::DesktopNotifier notifier([&fe] { fe.to_front(); });
    host::front::DesktopNotices notices{
        [&notifier](const std::vector<std::string>& lines) { notifier.show(lines); },
        [&notifier] { notifier.withdraw(); }};
    return host::front::run(fe, accessory, notices, gate);
#else
    (void)o;
    return host::front::run(fe, accessory, {}, gate);
#endif
}

int run_window(const Options& o, void (*accessory)(), const host::front::DataGate& gate) {
#ifdef ORVA_WITH_SDL
    std::unique_ptr<host::front::SdlFrontend> fe =
        host::front::SdlFrontend::open(o.scale, o.background);
    if (!fe)
        return 1;
#ifdef ORVA_WITH_SHOW_REQUEST
    // A second start on the same data shows this window instead.
    std::unique_ptr<ShowListener> listener = ShowListener::start([&fe] { fe->to_front(); });
#endif
    return run_front(o, *fe, accessory, gate);
#elif defined(ORVA_WITH_WEB)
    host::front::WebFrontend fe(o.scale);
    return run_front(o, fe, accessory, gate);
#else
    (void)o;
    (void)accessory;
    (void)gate;
    std::fprintf(stderr, "orva: this build has no window; use --headless --script FILE\n");
    return 1;
#endif
}

// Asks the program that holds the program lock to show its window, while it may still be
// starting: true once it has.
bool show_running() {
#ifndef ORVA_WITH_SHOW_REQUEST
    return false;
#else
    // As long as a command would wait for the program's lock.
    constexpr std::chrono::milliseconds kShowPoll{50};
    const auto deadline = std::chrono::steady_clock::now() + host::lock::kLockWait;
    for (;;) {
        if (show_request(program_lock_holder()))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kShowPoll);
    }
#endif
}

// One program at a time on the data; a window started beside one with a window shows that
// one's, and a second start in the background (a second login's autostart, say) leaves the
// first as it is. 0 once this program holds the lock, -1 when the other goes on in its
// stead, else 1.
int take_program_lock(const Options& o, host::lock::LockResult* lock) {
    *lock = program_lock(holder_of(o), std::chrono::milliseconds(0));
    if (lock->error.empty())
        return 0;
    if (o.background) {
        std::fprintf(stderr, "orva: %s, which goes on; no second program starts\n",
                     lock->error.c_str());
        return -1;
    }
    if (!o.headless && show_running())
        return -1;
    *lock = program_lock(holder_of(o), host::lock::kLockWait);
    if (lock->error.empty())
        return 0;
    std::fprintf(stderr, "orva: %s; end it first\n", lock->error.c_str());
    return 1;
}

} // namespace

int program_main(int argc, const char* const* argv, void (*accessory)()) {
    ParsedOptions parsed = options_parse(argc, argv);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "orva: %s\n", parsed.error.c_str());
        return kBadCommandLine;
    }
    const Options& o = parsed.options;
    if (o.help || o.version) {
        std::string error = output_print(o.help ? options_help() : options_version() + "\n");
        if (!error.empty())
            std::fprintf(stderr, "orva: %s\n", error.c_str());
        return error.empty() ? 0 : 1;
    }
    ScriptHandle script;
    if (o.headless && !(script = script_open(o)))
        return kBadCommandLine;
    reset_host(o);
    // A folder that cannot serve as a drive, or a log that cannot be written, is a bad value
    // on the command line like any other.
    if (!configure_dos(o) || !configure_sound(o))
        return kBadCommandLine;
    host::lock::LockResult running;
    if (int taken = take_program_lock(o, &running))
        return taken < 0 ? 0 : 1;
    // Held while the accessory may touch the files (gate_of): the commands wait for it.
    host::lock::LockResult lock = data_lock(holder_of(o));
    if (!lock.error.empty()) {
        std::fprintf(stderr, "orva: %s; end it first\n", lock.error.c_str());
        return 1;
    }
    const host::front::DataGate gate = gate_of(lock.lock);
    draw_desktop();
    // From here on a signal ends the program through the accessory's own closing.
    host::front::end_signals_install();
    no_bus_of_our_own();
    int status = o.headless ? script_run(*script,
                                         [&](host::front::Frontend& fe) {
                                             return run_front(o, fe, accessory, gate);
                                         })
                            : run_window(o, accessory, gate);
    if (std::string error = host::sound::close_log(); !error.empty()) {
        std::fprintf(stderr, "orva: cannot write the sound log %s: %s\n", o.sound_log.c_str(),
                     error.c_str());
        return status == 0 ? 1 : status;
    }
    return status;
}

} // namespace app
