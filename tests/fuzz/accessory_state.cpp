// The accessory's state between fuzz inputs. The first reset keeps a copy of every record the
// accessory's modules export, as the program loaded them, and of the trees as prepared; every
// later reset puts those copies back. What start-up does before the event loop is repeated
// where it does not touch the trees: registration, the desktop's work area, the windows'
// places, the drive letter in the two built-in paths.
#include "accessory_state.h"

#include "accessory_run.h"
#include "temp_drive.h"

#include "cardfile/display.h"
#include "cardfile/edit.h"
#include "cardfile/storage.h"
#include "gem/aes.h"
#include "gem/vdi.h"
#include "host/aes/events/gem_reset.h"
#include "host/aes/events/application.h"
#include "host/core/sound.h"
#include "office/calendar.h"
#include "office/clock.h"
#include "office/dayfile.h"
#include "office/entry.h"
#include "shell/prepare.h"
#include "shell/start.h"
#include "shell/windows.h"
#include "support/dos/dos.h"
#include "support/trees/trees.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace fuzz {
namespace {

constexpr int16_t kPlanesWord = 10; // of the AES global array

// The exported records of the card file, the office and the shell.
struct Records {
    int16_t card_pos, card_shown_pos, card_pulled, card_nf_show, card_nf_shown, card_nf_hide;
    int16_t card_editing, card_edit_obj, card_edit_idx, card_count, card_record;
    std::array<char, CARD_PATH_SIZE> card_default_path, card_path;
    std::array<char, sizeof ::office_path> office;
    std::array<uint8_t, sizeof ::page_given> given;
    ALARMREC alarm;
    CAL_STATE cal;
    CLOCK_STATE clock;
    ENTRY_STATE entry;
    WINDOW_STATE card_win, office_win;
    int16_t menubar_shown;
};

Records records_now() {
    Records r;
    r.card_pos = card_pos, r.card_shown_pos = card_shown_pos, r.card_pulled = card_pulled;
    r.card_nf_show = card_nf_show, r.card_nf_shown = card_nf_shown, r.card_nf_hide = card_nf_hide;
    r.card_editing = card_editing, r.card_edit_obj = card_edit_obj, r.card_edit_idx = card_edit_idx;
    r.card_count = card_count, r.card_record = card_record;
    std::memcpy(r.card_default_path.data(), card_default_path, sizeof card_default_path);
    std::memcpy(r.card_path.data(), card_path, sizeof card_path);
    std::memcpy(r.office.data(), office_path, sizeof office_path);
    std::memcpy(r.given.data(), page_given, sizeof page_given);
    r.alarm = ofc_alarm, r.cal = ofc_cal, r.clock = ofc_clock, r.entry = ofc_entry;
    r.card_win = acc_card_win, r.office_win = acc_office_win, r.menubar_shown = acc_menubar_shown;
    return r;
}

void records_put_back(const Records& r) {
    card_pos = r.card_pos, card_shown_pos = r.card_shown_pos, card_pulled = r.card_pulled;
    card_nf_show = r.card_nf_show, card_nf_shown = r.card_nf_shown, card_nf_hide = r.card_nf_hide;
    card_editing = r.card_editing, card_edit_obj = r.card_edit_obj, card_edit_idx = r.card_edit_idx;
    card_count = r.card_count, card_record = r.card_record;
    std::memcpy(card_default_path, r.card_default_path.data(), sizeof card_default_path);
    std::memcpy(card_path, r.card_path.data(), sizeof card_path);
    std::memcpy(office_path, r.office.data(), sizeof office_path);
    std::memcpy(page_given, r.given.data(), sizeof page_given);
    ofc_alarm = r.alarm, ofc_cal = r.cal, ofc_clock = r.clock, ofc_entry = r.entry;
    acc_card_win = r.card_win, acc_office_win = r.office_win, acc_menubar_shown = r.menubar_shown;
}

// The prepared trees: objects, TEDINFOs and every string as a C string (what follows a
// string's NUL is never read).
struct Trees {
    std::array<OBJECT, RSC_OBJECT_COUNT> objects;
    std::array<TEDINFO, RSC_TEDINFO_COUNT> tedinfos;
    std::vector<std::string> strings;
};

Trees trees_now() {
    Trees t;
    std::memcpy(t.objects.data(), RSC_OBJECTS, RSC_OBJECT_COUNT * sizeof(OBJECT));
    std::memcpy(t.tedinfos.data(), RSC_TEDINFO, RSC_TEDINFO_COUNT * sizeof(TEDINFO));
    for (int16_t i = 0; i < RSC_STRING_COUNT; ++i)
        t.strings.emplace_back(RSC_STRINGS[i]);
    return t;
}

void trees_put_back(const Trees& t) {
    std::memcpy(RSC_OBJECTS, t.objects.data(), RSC_OBJECT_COUNT * sizeof(OBJECT));
    std::memcpy(RSC_TEDINFO, t.tedinfos.data(), RSC_TEDINFO_COUNT * sizeof(TEDINFO));
    for (int16_t i = 0; i < RSC_STRING_COUNT; ++i)
        std::memcpy(RSC_STRINGS[i], t.strings[size_t(i)].c_str(), t.strings[size_t(i)].size() + 1);
}

struct Saved {
    bool taken = false;
    Records records;
    Trees trees;
};

Saved& saved() {
    static Saved s;
    return s;
}

void open_workstation() {
    int16_t wchar, hchar, wbox, hbox;
    int16_t handle = graf_handle(&wchar, &hchar, &wbox, &hbox);
    int16_t work_in[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};
    int16_t work_out[57];
    v_opnvwk(work_in, &handle, work_out);
    acc_vdi_handle = handle;
}

void start_up() {
    Saved& s = saved();
    if (s.taken)
        records_put_back(s.records);
    acc_ap_id = appl_init();
    acc_planes = aes_global[kPlanesWord];
    if (!s.taken) {
        s.records = records_now();
        open_workstation();
        acc_prepare_trees();
        s.trees = trees_now();
        s.taken = true;
    } else {
        trees_put_back(s.trees);
    }
    wind_get(0, WF_WORKXYWH, &acc_desk.g_x, &acc_desk.g_y, &acc_desk.g_w, &acc_desk.g_h);
    acc_place_window(CARDTREE, &acc_card_win.outer, CARD_WINDOW_KIND);
    acc_place_window(CALTREE, &acc_office_win.outer, OFFICE_WINDOW_KIND);
    office_path[0] = char(office_path[0] + sys_get_drive());
    card_default_path[0] = char(card_default_path[0] + sys_get_drive());
    std::memcpy(card_path, card_default_path, sizeof card_path);
}

void reset_host() {
    host::aes::gem_reset(4);
    host::sound::set_mute(true);
}

} // namespace

void accessory_check_texts() {
    for (int16_t i = 0; i < RSC_OBJECT_COUNT; ++i) {
        uint16_t type = RSC_OBJECTS[i].ob_type & 0xFF;
        if (type != G_TEXT && type != G_BOXTEXT && type != G_FTEXT && type != G_FBOXTEXT)
            continue;
        const TEDINFO* ted = ob_tedinfo(RSC_OBJECTS[i]);
        if (strnlen(ted->te_ptext, size_t(ted->te_txtlen)) >= size_t(ted->te_txtlen)) {
            std::fprintf(stderr, "accessory: object %d of the trees has no NUL within its text\n",
                         i);
            std::abort();
        }
    }
}

void accessory_reset() {
    reset_host();
    drive_reset();
    run_on_accessory(start_up);
}

} // namespace fuzz
