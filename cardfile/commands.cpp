// The commands of the card window's menu bar, and the set of card_path opened and closed as
// the window needs it, with the window's title. The menu's titles and items are MENUTREE's
// object numbers; the title chosen is shown normal again before the command runs.
#include "cardfile/commands.h"

#include "cardfile/dialog.h"
#include "cardfile/display.h"
#include "cardfile/edit.h"
#include "cardfile/index.h"
#include "cardfile/storage.h"
#include "gem/aes.h"
#include "support/dos/dos.h"
#include "support/objtext/objtext.h"
#include "support/trees/trees.h"
#include "windows/windows.h"

static const char CARD_TITLE_PREFIX[] = " ORVA Cardfile    : ";
static const char CARD_CREATE_ALERT[] =
    "[3][ This cardfile does  | not exist       ! ][ Create  | Cancel  ]";
static const char CARD_DELETE_ALERT[] =
    "[3][A T T E N T I O N! | The active cardfile will| be deleted    ][ OK | Cancel  ]";
static const char CARD_LONG_PATH_ALERT[] =
    "[3][ The path of this cardfile | is too long       ! ][ GO ON  ]";

constexpr int16_t CARD_TITLE_SIZE = 100;
constexpr int16_t CARD_TITLE_PATH_MAX = 78; // prefix 20, path, blank and NUL in 100 bytes
constexpr int16_t CARD_FSEL_PATH_SIZE = 128;
constexpr int16_t CARD_FSEL_NAME_SIZE = 16;

static char window_title[CARD_TITLE_SIZE];
static char kept_path[CARD_PATH_SIZE];
static char fsel_path[CARD_FSEL_PATH_SIZE];
static char fsel_name[CARD_FSEL_NAME_SIZE];
static char chosen_path[CARD_FSEL_PATH_SIZE + CARD_FSEL_NAME_SIZE + 8];

// ---- the set and the window's title ----

void card_set_window_title() {
    card_set_extension(CARD_EXT_DTA);
    const char* shown = card_path;
    int16_t length = str_len(card_path);
    str_copy(window_title, CARD_TITLE_PREFIX);
    if (length > CARD_TITLE_PATH_MAX) {
        str_append(window_title, "...");
        shown = card_path + length - (CARD_TITLE_PATH_MAX - 3);
    }
    str_append(window_title, shown);
    str_append(window_title, " ");
    if (acc_card_win.handle != 0)
        wind_set(acc_card_win.handle, WF_NAME, window_title);
}

// The set "x.dta" in the current directory of the current drive, keeping the drive of
// card_path; at the root no second backslash is put in.
static void card_fall_back_to_current_dir() {
    char dir[64];
    sys_get_dir(0, dir);
    dir[63] = '\0';
    card_path[3] = '\0';
    if (dir[0] != '\0') {
        str_append(card_path, dir);
        str_append(card_path, "\\");
    }
    str_append(card_path, "x.dta");
    card_set_window_title();
}

// The data file is only looked for here: a set that can only be read is there as well.
int16_t card_open_set(int16_t ask) {
    card_set_extension(CARD_EXT_DTA);
    int16_t handle = sys_open(card_path, 0);
    if (!sys_error) {
        sys_close(handle);
    } else if (handle == DOS_FILE_NOT_FOUND || handle == DOS_PATH_NOT_FOUND) {
        if (handle == DOS_PATH_NOT_FOUND)
            card_fall_back_to_current_dir();
        // Open File ends by opening the chosen set itself; what it could not open is not
        // tried, and shown, a second time.
        if (ask) {
            card_cmd_open_file();
            return card_set_open();
        }
    } else {
        form_error(handle);
        return 0;
    }
    int16_t data = card_open_data();
    int16_t index = card_open_index();
    return data && index;
}

void card_close_set() {
    card_edit_end();
    card_close_files();
    card_shown_pos = -1;
}

// ---- the File menu ----

// The selector starts in card_path's directory with "*.DTA" and an empty name.
static void card_prepare_selector() {
    int16_t folder_end = str_len(card_path);
    while (folder_end > 0 && card_path[folder_end - 1] != '\\')
        folder_end--;
    for (int16_t i = 0; i < folder_end; i++)
        fsel_path[i] = card_path[i];
    fsel_path[folder_end] = '\0';
    str_append(fsel_path, "*.DTA");
    fsel_name[0] = '\0';
}

// card_path from the selector's directory and name, with the extension DTA; 0 when the four
// names would not fit card_path (card_path is then unchanged).
static int16_t card_take_choice() {
    fsel_path[CARD_FSEL_PATH_SIZE - 1] = '\0';
    fsel_name[CARD_FSEL_NAME_SIZE - 1] = '\0';
    int16_t folder_end = str_len(fsel_path);
    while (folder_end > 0 && fsel_path[folder_end - 1] != '\\')
        folder_end--;
    for (int16_t i = 0; i < folder_end; i++)
        chosen_path[i] = fsel_path[i];
    chosen_path[folder_end] = '\0';
    str_append(chosen_path, fsel_name);
    card_put_extension(chosen_path, CARD_EXT_DTA);
    if (str_len(chosen_path) >= CARD_PATH_SIZE)
        return 0;
    str_copy(card_path, chosen_path);
    return 1;
}

// The selector until a set is chosen (1) or the user gives up (0); a missing set is offered
// for creation.
static int16_t card_choose_set() {
    for (;;) {
        int16_t button = 0;
        fsel_input(fsel_path, fsel_name, &button);
        if (button != 1 || fsel_name[0] == '\0')
            return 0;
        if (!card_take_choice()) {
            form_alert(1, CARD_LONG_PATH_ALERT);
            return 0;
        }
        card_pos = 1;
        int16_t handle = sys_open(card_path, 0);
        if (!sys_error) {
            sys_close(handle);
            return 1;
        }
        if (form_alert(1, CARD_CREATE_ALERT) == 1)
            return 1;
    }
}

void card_cmd_open_file() {
    card_close_set();
    str_copy(kept_path, card_path);
    card_prepare_selector();
    if (!card_choose_set())
        str_copy(card_path, kept_path);
    card_set_window_title();
    card_open_set(0);
}

// The set of card_path opened and shown from its first card, the whole stack rebuilt.
static void card_show_set() {
    card_open_set(1);
    card_pos = 1;
    card_shown_pos = -1;
    card_nf_hide = card_nf_shown;
    card_display();
}

// The data file goes first: once it is gone the set is gone, whatever a kill leaves of the
// index and the free list, which a set made again under the name starts without. A data file
// that cannot be deleted keeps the set whole and open, and the user is shown an alert; the other
// two files have no set left to spoil, and their failures are not shown.
void card_cmd_delete_file() {
    if (card_refuse_change() || form_alert(2, CARD_DELETE_ALERT) != 1)
        return;
    card_close_set();
    card_set_extension(CARD_EXT_DTA);
    int16_t code = sys_delete(card_path);
    if (sys_error && code != DOS_FILE_NOT_FOUND) {
        form_error(code);
        card_show_set();
        return;
    }
    card_set_extension(CARD_EXT_NDX);
    sys_delete(card_path);
    card_set_extension(CARD_EXT_FRE);
    sys_delete(card_path);
    card_cmd_standard();
}

void card_cmd_standard() {
    card_close_set();
    str_copy(card_path, card_default_path);
    card_set_window_title();
    card_show_set();
}

// ---- the menu bar ----

static void card_file_command(int16_t item) {
    switch (item) {
    case MENU_OPEN_FILE:
        card_cmd_open_file();
        break;
    case MENU_DELETE_FILE:
        card_cmd_delete_file();
        break;
    case MENU_STANDARD:
        card_cmd_standard();
        break;
    case MENU_EXIT:
        card_cmd_exit();
        break;
    default:
        break;
    }
}

static void card_card_command(int16_t item) {
    switch (item) {
    case MENU_NEW_CARD:
        card_insert();
        break;
    case MENU_SEARCH:
        card_search(1);
        break;
    case MENU_DELETE_CARD:
        card_delete();
        break;
    default:
        break;
    }
}

void card_menu() {
    int16_t title = acc_msg[3];
    int16_t item = acc_msg[4];
    menu_tnormal(MENUTREE, title, 1);
    switch (title) {
    case MENU_FILE_TITLE:
        card_file_command(item);
        break;
    case MENU_CARD_TITLE:
        card_card_command(item);
        break;
    case MENU_AN_TITLE:
    case MENU_OZ_TITLE:
        card_letter_tab(item);
        break;
    default:
        if (item == MENU_INFO)
            card_dialog(INFOTREE, -1);
        break;
    }
}

void card_cmd_exit() {
    card_close_window();
    str_copy(card_path, card_default_path);
}

void card_reset() {
    card_reset_storage();
    card_reset_index();
    card_reset_display();
    card_reset_edit();
    str_zero(window_title, sizeof window_title);
    str_zero(kept_path, sizeof kept_path);
    str_zero(fsel_path, sizeof fsel_path);
    str_zero(fsel_name, sizeof fsel_name);
    str_zero(chosen_path, sizeof chosen_path);
}
