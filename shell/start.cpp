// Start-up, the accessory's whole life: every record as the program is loaded, registration
// with the AES, the workstation, the two Desk entries, the trees, the windows' first places, the
// office brought to today, the day files of three months back removed, the card file's working
// path; then the event loop. Everything from the workstation to the last path holds the
// screen-update lock, so nothing else draws meanwhile.

#include "shell/start.h"

#include "cardfile/commands.h"
#include "cardfile/storage.h"
#include "gem/aes.h"
#include "gem/vdi.h"
#include "office/clock.h"
#include "office/dayfile.h"
#include "office/planner.h"
#include "shell/loop.h"
#include "shell/prepare.h"
#include "support/calendar/calendar.h"
#include "support/dos/dos.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"
#include "windows/windows.h"

int16_t acc_ap_id;
int16_t acc_planes;
int16_t acc_vdi_handle;
int16_t acc_card_menu_id;
int16_t acc_office_menu_id;

static constexpr int16_t PLANES_WORD = 10; // of the AES global array
static constexpr int16_t MONTHS_KEPT = 3;  // day files older than this many months go

// A virtual workstation in raster coordinates on GEM's physical one.
static void open_workstation() {
    int16_t wchar, hchar, wbox, hbox;
    int16_t handle = graf_handle(&wchar, &hchar, &wbox, &hbox);
    int16_t work_in[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};
    int16_t work_out[57];
    v_opnvwk(work_in, &handle, work_out);
    acc_vdi_handle = handle;
}

// Every day 1..31 of the month MONTHS_KEPT back costs one removal, whether the file or the
// day exists or not; a temporary copy left beside a day file by an interrupted store goes too.
static void remove_old_day_files() {
    int16_t month = int16_t(ofc_cal.today_month - MONTHS_KEPT);
    int16_t year = ofc_cal.today_year;
    if (month < 0) {
        month = int16_t(month + 12);
        year = int16_t(year - 1);
    }
    for (int16_t day = 1; day <= 31; ++day) {
        ofc_day_path(year, month, day);
        ofc_remove_day_file();
    }
}

void acc_reset() {
    acc_ap_id = 0;
    acc_planes = 0;
    acc_vdi_handle = 0;
    acc_card_menu_id = 0;
    acc_office_menu_id = 0;
    acc_reset_windows();
    acc_reset_trees();
    card_reset();
    ofc_reset();
}

// with_day 0 leaves the office's date unset and every day file as it is.
static void start_up(int16_t with_day) {
    acc_reset();
    acc_ap_id = appl_init();
    acc_planes = aes_global[PLANES_WORD];
    wind_update(BEG_UPDATE);
    open_workstation();
    acc_card_menu_id = menu_register(acc_ap_id, "  Cardfile    ");
    acc_office_menu_id = menu_register(acc_ap_id, "  Calender");
    graf_mouse(HOURGLASS, nullptr);
    wind_get(0, WF_WORKXYWH, &acc_desk.g_x, &acc_desk.g_y, &acc_desk.g_w, &acc_desk.g_h);
    acc_prepare_trees();
    acc_place_window(CARDTREE, &acc_card_win.outer, CARD_WINDOW_KIND);
    acc_place_window(CALTREE, &acc_office_win.outer, OFFICE_WINDOW_KIND);
    ofc_use_drive(sys_get_drive());
    if (with_day) {
        ofc_go_today();
        remove_old_day_files();
    }
    card_use_drive(sys_get_drive());
    // The card window first shows the whole stack; the display pulls the front card out.
    obj_set_flag(CARDTREE, CARD_FRONT, HIDETREE, 1);
    obj_set_flag(CARDTREE, CARD_FRONT_TITLE, HIDETREE, 1);
    graf_mouse(ARROW, nullptr);
    wind_update(END_UPDATE);
    for (int16_t i = 0; i < 4; ++i)
        evnt_timer(200, 0);
}

void acc_init() {
    start_up(1);
}

void acc_init_without_day() {
    start_up(0);
}

void acc_start() {
    acc_init();
    acc_event_loop();
}
