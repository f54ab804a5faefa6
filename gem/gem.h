// GEM's records and constants, as the accessory and the host layer share them.
// Field names and meanings are GEM's; addresses are plain pointers on this host,
// and ob_spec is wide enough to hold one (a packed box value lives in its low 32 bits).
#pragma once

#include <cstdint>

struct GRECT {
    int16_t g_x, g_y, g_w, g_h;
};

struct TEDINFO {
    char* te_ptext;  // the typed characters only
    char* te_ptmplt; // template: '_' marks an input position, anything else is literal
    char* te_pvalid; // one validation character per '_'
    int16_t te_font; // 3 system font (8 x 16), 5 small font (8 x 8)
    int16_t te_junk1;
    int16_t te_just;  // 0 left, 1 right, 2 centre
    int16_t te_color; // colour word
    int16_t te_junk2;
    int16_t te_thickness;
    int16_t te_txtlen; // size of te_ptext including the NUL
    int16_t te_tmplen; // size of te_ptmplt including the NUL
};

struct BITBLK {
    int16_t* bi_pdata; // one bit a pixel, rows of bi_wb bytes, MSB leftmost
    int16_t bi_wb;     // row width in bytes
    int16_t bi_hl;     // rows
    int16_t bi_x, bi_y;
    int16_t bi_color;
};

struct OBJECT {
    int16_t ob_next; // the last child's ob_next points back to its parent
    int16_t ob_head; // -1: no children
    int16_t ob_tail;
    uint16_t ob_type; // low byte: the type
    uint16_t ob_flags;
    uint16_t ob_state;
    uintptr_t ob_spec; // pointer, or packed value for G_BOX / G_IBOX / G_BOXCHAR
    int16_t ob_x, ob_y, ob_width, ob_height;
};

struct MFDB {
    void* fd_addr; // nullptr: the screen
    int16_t fd_w, fd_h, fd_wdwidth, fd_stand, fd_nplanes;
    int16_t fd_r1, fd_r2, fd_r3;
};

// ob_spec accessors: the host never stores anything but these four kinds.
inline TEDINFO* ob_tedinfo(const OBJECT& o) {
    return reinterpret_cast<TEDINFO*>(o.ob_spec);
}
inline char* ob_string(const OBJECT& o) {
    return reinterpret_cast<char*>(o.ob_spec);
}
inline BITBLK* ob_bitblk(const OBJECT& o) {
    return reinterpret_cast<BITBLK*>(o.ob_spec);
}
inline uint32_t ob_packed(const OBJECT& o) {
    return static_cast<uint32_t>(o.ob_spec);
}

constexpr int16_t ROOT = 0;
constexpr int16_t NIL = -1;
constexpr int16_t MAX_DEPTH = 8;

// Object types
constexpr uint16_t G_BOX = 20;
constexpr uint16_t G_TEXT = 21;
constexpr uint16_t G_BOXTEXT = 22;
constexpr uint16_t G_IMAGE = 23;
constexpr uint16_t G_USERDEF = 24;
constexpr uint16_t G_IBOX = 25;
constexpr uint16_t G_BUTTON = 26;
constexpr uint16_t G_BOXCHAR = 27;
constexpr uint16_t G_STRING = 28;
constexpr uint16_t G_FTEXT = 29;
constexpr uint16_t G_FBOXTEXT = 30;
constexpr uint16_t G_ICON = 31;
constexpr uint16_t G_TITLE = 32;

// Object flags
constexpr uint16_t NONE = 0x0000;
constexpr uint16_t SELECTABLE = 0x0001;
constexpr uint16_t DEFAULT = 0x0002;
constexpr uint16_t EXIT = 0x0004;
constexpr uint16_t EDITABLE = 0x0008;
constexpr uint16_t RBUTTON = 0x0010;
constexpr uint16_t LASTOB = 0x0020;
constexpr uint16_t TOUCHEXIT = 0x0040;
constexpr uint16_t HIDETREE = 0x0080;
constexpr uint16_t INDIRECT = 0x0100;

// Object states
constexpr uint16_t NORMAL = 0x00;
constexpr uint16_t SELECTED = 0x01;
constexpr uint16_t CROSSED = 0x02;
constexpr uint16_t CHECKED = 0x04;
constexpr uint16_t DISABLED = 0x08;
constexpr uint16_t OUTLINED = 0x10;
constexpr uint16_t SHADOWED = 0x20;

// Colours (VDI indices)
constexpr int16_t WHITE = 0, BLACK = 1, RED = 2, GREEN = 3, BLUE = 4, CYAN = 5, YELLOW = 6,
                  MAGENTA = 7, LWHITE = 8, LBLACK = 9, LRED = 10, LGREEN = 11, LBLUE = 12,
                  LCYAN = 13, LYELLOW = 14, LMAGENTA = 15;

// Event flags
constexpr int16_t MU_KEYBD = 0x01;
constexpr int16_t MU_BUTTON = 0x02;
constexpr int16_t MU_M1 = 0x04;
constexpr int16_t MU_M2 = 0x08;
constexpr int16_t MU_MESAG = 0x10;
constexpr int16_t MU_TIMER = 0x20;

// Key codes as evnt_multi reports them: the scan code in the high byte, the character (code
// page 437) in the low byte, 0 for keys that type none.
constexpr uint16_t KEY_RETURN = 0x1C0D; // also the keypad's Enter
constexpr uint16_t KEY_BACKSPACE = 0x0E08;
constexpr uint16_t KEY_TAB = 0x0F09;
constexpr uint16_t KEY_SHIFT_TAB = 0x0F00;
constexpr uint16_t KEY_ESC = 0x011B;
constexpr uint16_t KEY_INSERT = 0x5200;
constexpr uint16_t KEY_DELETE = 0x5300;
constexpr uint16_t KEY_HOME = 0x4700;
constexpr uint16_t KEY_END = 0x4F00;
constexpr uint16_t KEY_PAGE_UP = 0x4900;
constexpr uint16_t KEY_PAGE_DOWN = 0x5100;
constexpr uint16_t KEY_UP = 0x4800;
constexpr uint16_t KEY_DOWN = 0x5000;
constexpr uint16_t KEY_LEFT = 0x4B00;
constexpr uint16_t KEY_RIGHT = 0x4D00;
constexpr uint16_t KEY_F1 = 0x3B00; // F2 to F10 follow, 0x0100 apart

// form_do's answer: the exit object, with bit 15 set when it was left by a double click.
constexpr int16_t FORM_EXIT_OBJECT = 0x7FFF;
constexpr uint16_t FORM_DOUBLE_CLICK = 0x8000;

// Messages
constexpr int16_t MN_SELECTED = 10;
constexpr int16_t WM_REDRAW = 20;
constexpr int16_t WM_TOPPED = 21;
constexpr int16_t WM_CLOSED = 22;
constexpr int16_t WM_FULLED = 23;
constexpr int16_t WM_ARROWED = 24;
constexpr int16_t WM_HSLID = 25;
constexpr int16_t WM_VSLID = 26;
constexpr int16_t WM_SIZED = 27;
constexpr int16_t WM_MOVED = 28;
constexpr int16_t AC_OPEN = 40;
constexpr int16_t AC_CLOSE = 41;
// Another program has changed the files of a drive: msg[3] the drive (0 is A:), -1 every drive.
constexpr int16_t SH_WDRAW = 72;

// WM_ARROWED codes
constexpr int16_t WA_UPPAGE = 0, WA_DNPAGE = 1, WA_UPLINE = 2, WA_DNLINE = 3, WA_LFPAGE = 4,
                  WA_RTPAGE = 5, WA_LFLINE = 6, WA_RTLINE = 7;

// Window components
constexpr int16_t NAME = 0x0001;
constexpr int16_t CLOSER = 0x0002;
constexpr int16_t FULLER = 0x0004;
constexpr int16_t MOVER = 0x0008;
constexpr int16_t INFO = 0x0010;
constexpr int16_t SIZER = 0x0020;
constexpr int16_t UPARROW = 0x0040;
constexpr int16_t DNARROW = 0x0080;
constexpr int16_t VSLIDE = 0x0100;
constexpr int16_t LFARROW = 0x0200;
constexpr int16_t RTARROW = 0x0400;
constexpr int16_t HSLIDE = 0x0800;

// wind_get / wind_set fields
constexpr int16_t WF_KIND = 1;
constexpr int16_t WF_NAME = 2;
constexpr int16_t WF_INFO = 3;
constexpr int16_t WF_WORKXYWH = 4;
constexpr int16_t WF_CURRXYWH = 5;
constexpr int16_t WF_PREVXYWH = 6;
constexpr int16_t WF_FULLXYWH = 7;
constexpr int16_t WF_HSLIDE = 8;
constexpr int16_t WF_VSLIDE = 9;
constexpr int16_t WF_TOP = 10;
constexpr int16_t WF_FIRSTXYWH = 11;
constexpr int16_t WF_NEXTXYWH = 12;
constexpr int16_t WF_HSLSIZE = 15;
constexpr int16_t WF_VSLSIZE = 16;

// wind_calc
constexpr int16_t WC_BORDER = 0;
constexpr int16_t WC_WORK = 1;

// wind_update
constexpr int16_t END_UPDATE = 0;
constexpr int16_t BEG_UPDATE = 1;
constexpr int16_t END_MCTRL = 2;
constexpr int16_t BEG_MCTRL = 3;

// objc_edit kinds
constexpr int16_t ED_START = 0;
constexpr int16_t ED_INIT = 1;
constexpr int16_t ED_CHAR = 2;
constexpr int16_t ED_END = 3;

// form_dial
constexpr int16_t FMD_START = 0;
constexpr int16_t FMD_GROW = 1;
constexpr int16_t FMD_SHRINK = 2;
constexpr int16_t FMD_FINISH = 3;

// graf_mouse forms
constexpr int16_t ARROW = 0;
constexpr int16_t TEXT_CRSR = 1;
constexpr int16_t HOURGLASS = 2;
constexpr int16_t POINT_HAND = 3;
constexpr int16_t FLAT_HAND = 4;
constexpr int16_t M_OFF = 256;
constexpr int16_t M_ON = 257;
