// The SDL window. The framebuffer holds colour indices; the window shows them as RGB through
// the palette, scaled by a whole number, so every screen pixel stays square however the
// window is sized (the rest of it stays black). SDL maps window coordinates back to screen
// pixels through the renderer's logical size. The window is drawn only once the input that
// has already arrived is handed out: a mouse reports motion far more often than a window can
// be drawn, and a drag drawn once per event would trail behind the pointer.
#include "host/front/sdl/sdl_frontend.h"

#include "gem/gem.h"
#include "host/aes/queue/queue.h"
#include "host/core/clock.h"
#include "host/front/loop/end_signals.h"
#include "host/front/sdl/sdl_audio.h"
#include "host/front/sdl/sdl_keys.h"
#include "host/front/sdl/x_session.h"
#include "host/vdi/screen.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdio>
#include <deque>
#include <string_view>
#include <thread>
#include <vector>

namespace host::front {

struct SdlFrontend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::array<SDL_Cursor*, 3> cursors{}; // arrow, busy, text
    std::vector<uint32_t> rgb;
    uint64_t painted = UINT64_MAX; // pixels_painted() when the window was last drawn
    int16_t form = -1;
    bool cursor_shown = true;
    bool swallow_text = false; // the text of a Ctrl or Alt combination already went as a key
    bool background = false;   // the close button hides the window
    Uint32 to_front_event = 0; // asks the window's own thread to raise the window
    std::deque<InputEvent> pending;
    SdlAudio audio;

    void show();
    bool next_sdl_event(std::optional<uint64_t> deadline_ms, SDL_Event& e);

    ~Impl() {
        // Closing the display would reach the broken connection, which Xlib answers by
        // ending the program with status 1; the process ends now in any case.
        if (x_session_gone())
            return;
        for (SDL_Cursor* c : cursors)
            if (c)
                SDL_FreeCursor(c);
        if (texture)
            SDL_DestroyTexture(texture);
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

namespace {

constexpr uint64_t kWaitSlice_ms = 1000; // the longest sleep in SDL before looking again

int fitting_scale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return 1;
    // Leave room for the window manager's frame.
    int sx = (usable.w - 16) / host::vdi::kScreenW;
    int sy = (usable.h - 48) / host::vdi::kScreenH;
    return std::max(1, std::min(sx, sy));
}

SDL_Cursor* cursor_for(std::array<SDL_Cursor*, 3>& cursors, int16_t form) {
    if (form == HOURGLASS)
        return cursors[1];
    if (form == TEXT_CRSR)
        return cursors[2];
    return cursors[0];
}

int16_t clamp_x(int x) {
    return static_cast<int16_t>(std::clamp(x, 0, host::vdi::kScreenW - 1));
}
int16_t clamp_y(int y) {
    return static_cast<int16_t>(std::clamp(y, 0, host::vdi::kScreenH - 1));
}

InputEvent pointer(InputKind kind, int x, int y) {
    return InputEvent{kind, clamp_x(x), clamp_y(y), 0};
}

// SDL falls back to drivers that show nothing when no display is there; a window nobody can
// see would leave the program running unseen. Asked for by name (SDL_VIDEODRIVER), they stay.
bool has_display() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        return false;
    std::string_view name = driver;
    bool invisible = name == "offscreen" || name == "dummy" || name == "evdev";
    return !invisible || SDL_getenv("SDL_VIDEODRIVER") != nullptr;
}

} // namespace

std::unique_ptr<SdlFrontend> SdlFrontend::open(int scale, bool background) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // In the background the window's close button hides it: the program and its alarms go on.
    if (background)
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The end signals are the host's own (end_signals.h), and the click that gives the window
    // the focus is a click like any other.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "orva: cannot open a window: %s\n", SDL_GetError());
        return nullptr;
    }
    if (!has_display()) {
        std::fprintf(stderr, "orva: no display to open a window on; a run without one is "
                             "orva --headless --script FILE\n");
        SDL_Quit();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->background = background;
    if (scale == 0)
        scale = fitting_scale();
    // The window may be sized and maximised; the screen then takes the largest whole scale
    // that fits. On a HiDPI display the drawing uses the display's own pixels, so that the
    // system does not blur the picture by stretching it.
    impl->window = SDL_CreateWindow("ORVA Desk", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    host::vdi::kScreenW * scale, host::vdi::kScreenH * scale,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                        (background ? SDL_WINDOW_HIDDEN : 0));
    if (impl->window) {
        SDL_SetWindowMinimumSize(impl->window, host::vdi::kScreenW, host::vdi::kScreenH);
        impl->renderer = SDL_CreateRenderer(impl->window, -1, 0);
    }
    if (impl->renderer) {
        SDL_RenderSetLogicalSize(impl->renderer, host::vdi::kScreenW, host::vdi::kScreenH);
        SDL_RenderSetIntegerScale(impl->renderer, SDL_TRUE);
        impl->texture =
            SDL_CreateTexture(impl->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              host::vdi::kScreenW, host::vdi::kScreenH);
    }
    // Nearest neighbour whatever SDL_RENDER_SCALE_QUALITY the environment asks for: screen
    // pixels stay crisp squares.
    if (impl->texture)
        SDL_SetTextureScaleMode(impl->texture, SDL_ScaleModeNearest);
    if (!impl->texture) {
        std::fprintf(stderr, "orva: cannot open a window: %s\n", SDL_GetError());
        return nullptr;
    }
    impl->cursors = {SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW),
                     SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT),
                     SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_IBEAM)};
    impl->rgb.resize(static_cast<size_t>(host::vdi::kScreenW) * host::vdi::kScreenH);
    impl->to_front_event = SDL_RegisterEvents(1);
    x_session_watch(impl->window);
    SDL_StartTextInput();
    return std::unique_ptr<SdlFrontend>(new SdlFrontend(std::move(impl)));
}

SdlFrontend::SdlFrontend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlFrontend::~SdlFrontend() = default;

// The mouse form and its visibility as the AES has them now, and the framebuffer when it has
// changed since the window last showed it.
void SdlFrontend::Impl::show() {
    int16_t now_form = host::aes::mouse_form();
    if (now_form != form) {
        form = now_form;
        SDL_SetCursor(cursor_for(cursors, form));
    }
    bool visible = host::aes::mouse_hide_count() == 0;
    if (visible != cursor_shown) {
        cursor_shown = visible;
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    }
    if (host::vdi::pixels_painted() == painted)
        return;
    painted = host::vdi::pixels_painted();
    const std::vector<uint8_t>& px = host::vdi::pixels();
    std::array<uint32_t, 16> colours;
    for (int i = 0; i < 16; ++i) {
        host::vdi::Rgb c = host::vdi::palette(i);
        colours[i] = 0xFF000000u | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    }
    for (size_t i = 0; i < px.size() && i < rgb.size(); ++i)
        rgb[i] = colours[px[i] & 15];
    SDL_UpdateTexture(texture, nullptr, rgb.data(), host::vdi::kScreenW * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

// An event that has already come is taken at once; only before a wait is the window drawn.
// false when the deadline or a slice of the wait comes first.
bool SdlFrontend::Impl::next_sdl_event(std::optional<uint64_t> deadline_ms, SDL_Event& e) {
    if (SDL_PollEvent(&e))
        return true;
    show();
    uint64_t now = host::clock::real_ms();
    if (deadline_ms && now >= *deadline_ms)
        return false;
    // SDL's own wait goes on through a signal, and no longer sleeps once the display has
    // gone: it comes back in slices, so that the caller can look for either.
    uint64_t wait = std::min(deadline_ms ? *deadline_ms - now : kWaitSlice_ms, kWaitSlice_ms);
    return SDL_WaitEventTimeout(&e, static_cast<int>(wait)) != 0;
}

// Drawing waits for next(), when the input already queued has been handed out.
void SdlFrontend::present() {}

uint64_t SdlFrontend::now_ms() {
    return host::clock::real_ms();
}

void SdlFrontend::sound(int freq_hz, int duration_ms) {
    impl_->audio.tone(freq_hz, duration_ms);
}

bool SdlFrontend::focused() {
    Uint32 flags = SDL_GetWindowFlags(impl_->window);
    return (flags & SDL_WINDOW_INPUT_FOCUS) != 0 &&
           (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void SdlFrontend::ask_attention() {
    SDL_FlashWindow(impl_->window, SDL_FLASH_UNTIL_FOCUSED);
}

// SDL's window calls belong to the thread that made the window; an event reaches it safely.
void SdlFrontend::to_front() {
    if (impl_->to_front_event == static_cast<Uint32>(-1))
        return;
    SDL_Event e{};
    e.type = impl_->to_front_event;
    SDL_PushEvent(&e);
}

namespace {

void bring_to_front(SDL_Window* window) {
    Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & SDL_WINDOW_HIDDEN)
        SDL_ShowWindow(window);
    if (flags & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(window);
    SDL_RaiseWindow(window);
}

// With the display gone no input can come: the accessory's own waits still take their time,
// and one that waits for input ends the run.
Poll without_display(std::optional<uint64_t> deadline_ms) {
    if (end_signal_take())
        return Poll{Poll::Kind::Quit, {}, 0};
    if (!deadline_ms)
        return Poll{Poll::Kind::End, {}, 0};
    uint64_t now = host::clock::real_ms();
    if (now < *deadline_ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(*deadline_ms - now));
    return Poll{Poll::Kind::Deadline, {}, 0};
}

} // namespace

Poll SdlFrontend::next(std::optional<uint64_t> deadline_ms) {
    Impl& m = *impl_;
    m.audio.settle();
    for (;;) {
        if (end_signal_take())
            return Poll{Poll::Kind::Quit, {}, 0};
        if (!m.pending.empty()) {
            Poll p{Poll::Kind::Event, m.pending.front(), 0};
            m.pending.pop_front();
            return p;
        }
        if (x_session_gone())
            return without_display(deadline_ms);
        SDL_Event e;
        if (!m.next_sdl_event(deadline_ms, e)) {
            // A slice of the wait is over: the loop looks for a signal and waits on.
            if (!deadline_ms || host::clock::real_ms() < *deadline_ms)
                continue;
            return Poll{Poll::Kind::Deadline, {}, 0};
        }
        switch (e.type) {
        case SDL_QUIT:
            return Poll{Poll::Kind::Quit, {}, 0};
        case SDL_MOUSEMOTION:
            m.pending.push_back(pointer(InputKind::Move, e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                InputKind kind =
                    e.type == SDL_MOUSEBUTTONDOWN ? InputKind::Press : InputKind::Release;
                m.pending.push_back(pointer(kind, e.button.x, e.button.y));
            }
            break;
        case SDL_KEYDOWN: {
            uint16_t code = sdl_key_code(e.key.keysym.sym, e.key.keysym.mod);
            m.swallow_text = code != 0 && (e.key.keysym.mod & (KMOD_CTRL | KMOD_LALT)) != 0;
            if (code != 0)
                m.pending.push_back(InputEvent{InputKind::Key, 0, 0, code});
            break;
        }
        case SDL_TEXTINPUT:
            if (m.swallow_text) {
                m.swallow_text = false;
                break;
            }
            for (uint16_t code : sdl_text_keys(e.text.text))
                m.pending.push_back(InputEvent{InputKind::Key, 0, 0, code});
            break;
        case SDL_WINDOWEVENT:
            // Uncovered or resized: drawn whole again before the next wait.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN)
                m.painted = UINT64_MAX;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE && m.background)
                SDL_HideWindow(m.window);
            break;
        default:
            if (e.type == m.to_front_event)
                bring_to_front(m.window);
            break;
        }
    }
}

} // namespace host::front
