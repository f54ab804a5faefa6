// The window front end: key translation, and events and drawing through a window on SDL's
// dummy video driver, so no display is needed.
#include "host/front/sdl/sdl_audio.h"
#include "host/front/sdl/sdl_frontend.h"
#include "host/front/sdl/sdl_keys.h"

#include "gem/gem.h"
#include "host/core/clock.h"
#include "host/vdi/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace host::front {
namespace {

TEST(SdlKeys, EditingKeysAndCombinations) {
    struct Case {
        SDL_Keycode sym;
        uint16_t mod;
        uint16_t key;
    } cases[] = {
        {SDLK_RETURN, 0, KEY_RETURN},
        {SDLK_KP_ENTER, 0, KEY_RETURN},
        {SDLK_RETURN, KMOD_LCTRL, 0x1C0A},
        {SDLK_BACKSPACE, 0, KEY_BACKSPACE},
        {SDLK_TAB, 0, KEY_TAB},
        {SDLK_TAB, KMOD_LSHIFT, KEY_SHIFT_TAB},
        {SDLK_ESCAPE, 0, KEY_ESC},
        {SDLK_DELETE, 0, KEY_DELETE},
        {SDLK_HOME, 0, KEY_HOME},
        {SDLK_END, KMOD_RCTRL, 0x7500},
        {SDLK_LEFT, KMOD_LCTRL, 0x7300},
        {SDLK_DOWN, 0, KEY_DOWN},
        {SDLK_F1, 0, KEY_F1},
        {SDLK_F10, KMOD_LSHIFT, 0x5D00},
        {SDLK_F2, KMOD_LALT, 0x6900},
        {SDLK_a, KMOD_LCTRL, 0x1E01},
        {SDLK_z, KMOD_LALT, 0x2C00},
        {SDLK_a, 0, 0},                      // typed letters come as text
        {SDLK_q, KMOD_RALT | KMOD_LCTRL, 0}, // AltGr types a character (@ on a German layout)
    };
    for (const Case& c : cases)
        EXPECT_EQ(sdl_key_code(c.sym, c.mod), c.key) << SDL_GetKeyName(c.sym) << " " << c.mod;
}

TEST(SdlKeys, TextBecomesCodePage437Keys) {
    EXPECT_EQ(sdl_text_keys("äB€ "), (std::vector<uint16_t>{0x2884, 0x3042, 0x3920}));
}

SDL_Event pointer_event(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

TEST(SdlFrontend, WindowEventsBecomeInput) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    host::vdi::screen_reset(4);
    auto fe = SdlFrontend::open(1);
    ASSERT_TRUE(fe);
    fe->present();

    uint64_t now = host::clock::now_ms();
    EXPECT_EQ(fe->next(now + 20).kind, Poll::Kind::Deadline);
    EXPECT_GE(host::clock::now_ms(), now + 20);

    SDL_Event press = pointer_event(SDL_MOUSEBUTTONDOWN, 10, 20);
    SDL_PushEvent(&press);
    Poll p = fe->next(std::nullopt);
    ASSERT_EQ(p.kind, Poll::Kind::Event);
    EXPECT_EQ(p.event.kind, InputKind::Press);
    EXPECT_EQ(p.event.x, 10);
    EXPECT_EQ(p.event.y, 20);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "Ü");
    SDL_PushEvent(&text);
    p = fe->next(std::nullopt);
    ASSERT_EQ(p.kind, Poll::Kind::Event);
    EXPECT_EQ(p.event.key, 0x1A9A);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(fe->next(std::nullopt).kind, Poll::Kind::Quit);
}

// The window of a front end open on the dummy driver: its renderer draws in software into
// the window's surface, where the test reads what a person would see.
SDL_Window* the_window() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id))
            return w;
    return nullptr;
}

Uint32 shown_at(SDL_Window* w, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(w);
    Uint32 raw = 0;
    std::memcpy(&raw, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(raw, s->format, &r, &g, &b);
    return Uint32{r} << 16 | Uint32{g} << 8 | b;
}

TEST(SdlFrontend, TheWindowIsDrawnOnceTheQueuedInputIsHandedOut) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    host::vdi::screen_reset(4);
    auto fe = SdlFrontend::open(1);
    ASSERT_TRUE(fe);
    SDL_Window* w = the_window();
    ASSERT_TRUE(w);
    const GRECT corner{0, 0, 8, 8};
    host::vdi::fill(corner, 7, 1); // black
    fe->present();
    EXPECT_EQ(fe->next(host::clock::now_ms()).kind, Poll::Kind::Deadline);
    EXPECT_EQ(shown_at(w, 2, 2), 0x000000u);

    // A burst of motion, each event drawing: the window shows the end of it, once.
    for (int i = 0; i < 20; ++i) {
        SDL_Event e = pointer_event(SDL_MOUSEMOTION, 100 + i, 100);
        SDL_PushEvent(&e);
    }
    for (int i = 0; i < 20; ++i) {
        Poll p = fe->next(std::nullopt);
        ASSERT_EQ(p.kind, Poll::Kind::Event);
        EXPECT_EQ(p.event.x, 100 + i);
        host::vdi::fill(corner, 7, i % 2 ? 1 : 0);
        fe->present();
        if (i < 19) {
            EXPECT_EQ(shown_at(w, 2, 2), 0x000000u) << i; // still the first picture
        }
    }
    EXPECT_EQ(fe->next(host::clock::now_ms()).kind, Poll::Kind::Deadline);
    EXPECT_EQ(shown_at(w, 2, 2), 0x000000u); // the last event drew black again
    host::vdi::fill(corner, 7, 0);
    fe->present();
    EXPECT_EQ(fe->next(host::clock::now_ms()).kind, Poll::Kind::Deadline);
    EXPECT_EQ(shown_at(w, 2, 2), 0xFFFFFFu);
}

TEST(SdlFrontend, TheWindowSizesDownToTheScreenAndKeepsItsPixelsSharp) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_SCALE_QUALITY", "linear", 1); // asked for, and not taken
    host::vdi::screen_reset(4);
    auto fe = SdlFrontend::open(1);
    ASSERT_TRUE(fe);
    SDL_Window* w = the_window();
    ASSERT_TRUE(w);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE);
    int min_w = 0, min_h = 0;
    SDL_GetWindowMinimumSize(w, &min_w, &min_h);
    EXPECT_EQ(min_w, host::vdi::kScreenW);
    EXPECT_EQ(min_h, host::vdi::kScreenH);

    // Made three times as large, the window shows every screen pixel as a 3 x 3 square: the
    // corner's edge is sharp.
    SDL_SetWindowSize(w, 3 * host::vdi::kScreenW, 3 * host::vdi::kScreenH);
    host::vdi::fill({0, 0, 8, 8}, 7, 1);
    fe->present();
    EXPECT_EQ(fe->next(host::clock::now_ms()).kind, Poll::Kind::Deadline);
    EXPECT_EQ(shown_at(w, 23, 23), 0x000000u);
    EXPECT_EQ(shown_at(w, 24, 24), 0xFFFFFFu);
    unsetenv("SDL_RENDER_SCALE_QUALITY");
}

// A sound device that cannot be opened costs one line on stderr, ours, and not the audio
// library's own lines before it. ALSA with a device name it does not know fails the same way
// on a machine with a sound card and on one without.
TEST(SdlAudio, WithoutASoundDeviceOneLineSaysSo) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "orva_no_such_device", 1);
    testing::internal::CaptureStderr();
    {
        SdlAudio audio;
        audio.tone(440, 100);
        audio.tone(880, 100); // tried once only
    }
    std::string err = testing::internal::GetCapturedStderr();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    unsetenv("AUDIODEV");
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(err.rfind("orva: no sound: ", 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

} // namespace
} // namespace host::front
