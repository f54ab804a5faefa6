// The card file's stand-in trees of card_trees.h.
#include "card_trees.h"

#include "support/trees/trees.h"
#include "tests/kit/gem_fake.h"

#include <cstring>

namespace fake {

namespace {

OBJECT menu[MENUTREE_OBJECTS], card[CARDTREE_OBJECTS], search[SEARCHTREE_OBJECTS],
    info[INFOTREE_OBJECTS];
TEDINFO menu_ted[MENUTREE_OBJECTS], card_ted[CARDTREE_OBJECTS], search_ted[SEARCHTREE_OBJECTS],
    info_ted[INFOTREE_OBJECTS];
char menu_strings[MENUTREE_OBJECTS][24];

// The letter of each item of the A - N and O - Z menus, by object number.
const char* letter_item(int obj) {
    static const char* const an[] = {"A", "B", "C", "D", "E", "G", "H",
                                     "I", "K", "L", "M", "N", "J", "F"}; // objects 33..46
    static const char* const oz[] = {"P", "Q", "R", "S", "Sch", "St", "T",
                                     "U", "V", "W", "X", "Y",   "Z",  "O"}; // objects 48..61
    if (obj >= 33 && obj <= 46)
        return an[obj - 33];
    if (obj >= 48 && obj <= 61)
        return oz[obj - 48];
    return nullptr;
}

// Buffer sizes (with the NUL) of the text objects, 0 for the others.
int no_texts(int) {
    return 0;
}

int card_size(int obj) {
    if (obj == 7 || (obj >= 9 && obj <= 15) || (obj >= 25 && obj <= 35))
        return 31;
    return obj == 24 ? 10 : 0;
}

int search_size(int obj) {
    return obj == SEARCH_TITLE ? 31 : obj == SEARCH_HEADING ? 39 : 0;
}

void make_menu() {
    build_tree(menu, menu_ted, MENUTREE_OBJECTS, no_texts);
    for (int i = MENU_DESK_TITLE; i < MENUTREE_OBJECTS; i++) {
        const char* letter = letter_item(i);
        std::string text = letter ? "  " + std::string(letter) : "  item";
        text.resize(letter ? 9 : 11, ' ');
        std::strcpy(menu_strings[i], text.c_str());
        menu[i].ob_type = G_STRING;
        menu[i].ob_spec = reinterpret_cast<uintptr_t>(menu_strings[i]);
    }
    for (int16_t box : {8, 9, 18, 26, 32, 47}) {
        menu[box].ob_type = G_BOX;
        menu[box].ob_spec = 0x00FF1100u;
    }
}

void make_card() {
    build_tree(card, card_ted, CARDTREE_OBJECTS, card_size);
    card[ROOT].ob_width = 608;
    card[ROOT].ob_height = 336;
    for (int i = 1; i < CARDTREE_OBJECTS; i++) {
        card[i].ob_x = int16_t(8 * i);
        card[i].ob_y = int16_t(20 + 4 * i);
        card[i].ob_width = 256;
    }
    card[CARD_FRONT].ob_height = 112;
    for (int obj : {CARD_FRONT, CARD_FRONT_TITLE, CARD_NOTFOUND})
        card[obj].ob_flags |= HIDETREE;
}

void make_search() {
    build_tree(search, search_ted, SEARCHTREE_OBJECTS, search_size);
    search[ROOT].ob_width = 344;
    search[ROOT].ob_height = 112;
    search[ROOT].ob_state = OUTLINED;
    search[SEARCH_OK].ob_type = search[SEARCH_CANCEL].ob_type = G_BUTTON;
    search[SEARCH_OK].ob_flags = SELECTABLE | DEFAULT | EXIT;
    search[SEARCH_CANCEL].ob_flags = SELECTABLE | EXIT;
}

void make_info() {
    build_tree(info, info_ted, INFOTREE_OBJECTS, no_texts);
    info[ROOT].ob_width = 280;
    info[ROOT].ob_height = 144;
    info[ROOT].ob_state = OUTLINED;
    info[INFO_OK].ob_type = G_BUTTON;
    info[INFO_OK].ob_flags = SELECTABLE | DEFAULT | EXIT;
    info[INFO_PICTURE].ob_type = G_IMAGE;
    info[INFO_PICTURE].ob_flags |= TOUCHEXIT;
}

} // namespace

void reset_card_trees() {
    forget_buffers();
    make_menu();
    make_card();
    make_search();
    make_info();
    MENUTREE = menu;
    CARDTREE = card;
    SEARCHTREE = search;
    INFOTREE = info;
}

void answer_dialogs(std::vector<std::pair<std::string, int16_t>> answers) {
    state.form_do_calls = 0;
    state.form_do = [answers](int call, OBJECT* tree) -> int16_t {
        if (call >= static_cast<int>(answers.size()))
            return SEARCH_CANCEL;
        if (tree == SEARCHTREE)
            std::strncpy(ob_tedinfo(tree[SEARCH_TITLE])->te_ptext, answers[call].first.c_str(), 30);
        return answers[call].second;
    };
}

} // namespace fake
