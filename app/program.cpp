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
#include "host/front/loop/end_signals.h"
#include "host/front/loop/run_loop.h"
#ifdef ORVA_WITH_NOTIFY
#include "host/notify/desktop_notifier.h"
#endif
#ifdef ORVA_WITH_SDL
#include "host/front/sdl/sdl_frontend.h"
#endif
#ifdef ORVA_WITH_WEB
#include "host/front/web/web_frontend.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace app {
namespace {

constexpr int kBadCommandLine = 2;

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

// An alert that opens while the window lacks the focus goes to the desktop as well; picking
// the notification brings the window to the front.
int run_front(const Options& o, host::front::Frontend& fe, void (*accessory)()) {
#ifdef ORVA_WITH_NOTIFY
    if (o.no_notify)
        return host::front::run(fe, accessory);
    host::notify::DesktopNotifier notifier([&fe] { fe.to_front(); });
    host::front::DesktopNotices notices{
        [&notifier](const std::vector<std::string>& lines) { notifier.show(lines); },
        [&notifier] { notifier.withdraw(); }};
    return host::front::run(fe, accessory, notices);
#else
    (void)o;
    return host::front::run(fe, accessory);
#endif
}

int run_window(const Options& o, void (*accessory)()) {
#ifdef ORVA_WITH_SDL
    std::unique_ptr<host::front::SdlFrontend> fe = host::front::SdlFrontend::open(o.scale);
    if (!fe)
        return 1;
    return run_front(o, *fe, accessory);
#elif defined(ORVA_WITH_WEB)
    host::front::WebFrontend fe(o.scale);
    return run_front(o, fe, accessory);
#else
    (void)o;
    (void)accessory;
    std::fprintf(stderr, "orva: this build has no window; use --headless --script FILE\n");
    return 1;
#endif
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
    // Held until the program ends, in whatever way: the commands wait for it.
    host::lock::LockResult lock = data_lock(o.headless ? "orva --headless" : "orva in a window");
    if (!lock.error.empty()) {
        std::fprintf(stderr, "orva: %s; end it first\n", lock.error.c_str());
        return 1;
    }
    draw_desktop();
    // From here on a signal ends the program through the accessory's own closing.
    host::front::end_signals_install();
    no_bus_of_our_own();
    int status =
        o.headless
            ? script_run(*script,
                         [&](host::front::Frontend& fe) { return run_front(o, fe, accessory); })
            : run_window(o, accessory);
    if (std::string error = host::sound::close_log(); !error.empty()) {
        std::fprintf(stderr, "orva: cannot write the sound log %s: %s\n", o.sound_log.c_str(),
                     error.c_str());
        return status == 0 ? 1 : status;
    }
    return status;
}

} // namespace app
