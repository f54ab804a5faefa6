// The GEM AES calls the accessory makes, with GEM's names, parameters and results.
// Where GEM passes an address as two words (trees, strings, message buffers) these take a pointer.
// Every call that waits (evnt_multi, evnt_timer, form_do, form_alert, fsel_input,
// graf_watchbox) hands control to the host until something happens.
#pragma once

#include "gem/gem.h"

// The AES global array; word 10 holds the number of colour planes after appl_init.
extern int16_t aes_global[15];

// Application
int16_t appl_init();

// Events. evnt_multi returns the events that occurred (several bits possible).
// The timer is tlc (low word) + thc (high word) milliseconds; 0 polls.
int16_t evnt_multi(int16_t flags, int16_t bclicks, int16_t bmask, int16_t bstate, int16_t m1flags,
                   int16_t m1x, int16_t m1y, int16_t m1w, int16_t m1h, int16_t m2flags, int16_t m2x,
                   int16_t m2y, int16_t m2w, int16_t m2h, int16_t* msg, uint16_t tlc, uint16_t thc,
                   int16_t* mx, int16_t* my, int16_t* mbutton, int16_t* kstate, int16_t* key,
                   int16_t* clicks);
int16_t evnt_timer(uint16_t tlc, uint16_t thc);

// Menus
int16_t menu_register(int16_t ap_id, const char* text); // menu id 0..8, -1 when full
int16_t menu_bar(OBJECT* tree, int16_t show);           // 1 install, 0 remove
int16_t menu_tnormal(OBJECT* tree, int16_t title, int16_t normal);

// Objects
int16_t objc_draw(OBJECT* tree, int16_t start, int16_t depth, int16_t cx, int16_t cy, int16_t cw,
                  int16_t ch);
int16_t objc_find(OBJECT* tree, int16_t start, int16_t depth, int16_t mx, int16_t my);
int16_t objc_offset(OBJECT* tree, int16_t obj, int16_t* x, int16_t* y);
int16_t objc_change(OBJECT* tree, int16_t obj, int16_t resvd, int16_t cx, int16_t cy, int16_t cw,
                    int16_t ch, int16_t newstate, int16_t redraw);
// idx is read and written: the cursor index into te_ptext.
int16_t objc_edit(OBJECT* tree, int16_t obj, int16_t key, int16_t* idx, int16_t kind);

// Forms
int16_t form_do(OBJECT* tree, int16_t start);
int16_t form_dial(int16_t flag, int16_t lx, int16_t ly, int16_t lw, int16_t lh, int16_t bx,
                  int16_t by, int16_t bw, int16_t bh);
int16_t form_center(OBJECT* tree, int16_t* x, int16_t* y, int16_t* w, int16_t* h);
int16_t form_alert(int16_t defbutton, const char* text); // chosen button from 1
int16_t form_error(int16_t doserror);

// Item selector: path holds the directory with wildcard, name the selection (NAME.EXT).
// Returns 1 when the dialog ran; *button is 1 for OK, 0 for Cancel.
int16_t fsel_input(char* path, char* name, int16_t* button);

// Graphics
int16_t graf_handle(int16_t* wchar, int16_t* hchar, int16_t* wbox, int16_t* hbox);
int16_t graf_mouse(int16_t form, void* mform);
int16_t graf_watchbox(OBJECT* tree, int16_t obj, int16_t instate, int16_t outstate);
int16_t graf_movebox(int16_t w, int16_t h, int16_t sx, int16_t sy, int16_t dx, int16_t dy);

// Windows
int16_t wind_create(int16_t kind, int16_t x, int16_t y, int16_t w, int16_t h); // -1 when none free
int16_t wind_open(int16_t handle, int16_t x, int16_t y, int16_t w, int16_t h);
int16_t wind_close(int16_t handle);
int16_t wind_delete(int16_t handle);
int16_t wind_get(int16_t handle, int16_t field, int16_t* w1, int16_t* w2, int16_t* w3, int16_t* w4);
int16_t wind_set(int16_t handle, int16_t field, int16_t w1, int16_t w2, int16_t w3, int16_t w4);
// WF_NAME (and WF_INFO): the string is kept by address and read again at every frame redraw.
int16_t wind_set(int16_t handle, int16_t field, const char* text);
int16_t wind_calc(int16_t type, int16_t kind, int16_t x, int16_t y, int16_t w, int16_t h,
                  int16_t* ox, int16_t* oy, int16_t* ow, int16_t* oh);
int16_t wind_update(int16_t mode);

// Resources
int16_t rsrc_obfix(OBJECT* tree, int16_t obj);
