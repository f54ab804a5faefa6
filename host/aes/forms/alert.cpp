// form_alert. The layout works in character cells (8 x 16) as the PC's does; the alert's
// tree lives on the stack for the one call and is run by the form pieces of form.h, so
// Return, clicks and the beep outside behave as in any dialog.
#include "host/aes/forms/alert.h"

#include "gem/aes.h"
#include "host/aes/forms/alert_icons.h"
#include "host/aes/forms/form.h"
#include "host/aes/forms/modal_scope.h"
#include "host/aes/objects/objects.h"
#include "host/aes/queue/modal.h"
#include "host/aes/queue/queue.h"
#include "host/core/rect.h"
#include "host/vdi/screen.h"

#include <algorithm>
#include <array>

namespace host::aes {
namespace {

// An alert string is parsed into text, the text is measured into rectangles, and both become a
// flat object array that is centred, drawn and fed input events until a button ends it. The
// objects hold raw pointers into the parsed strings, so the text has to stay alive and unchanged
// while the tree is in use. Buttons come last and in one run, which lets an object index be turned
// back into a button number by subtraction. Centring has to precede saving the screen, because the
// saved area is computed from the root's position.
constexpr int16_t kCell_w = 8, kCell_h = 16;
constexpr int kTextColumn = 8, kTextColumnNoIcon = 2; // cells from the box's left edge
constexpr int kIconColumn = 2, kIconRows = 4;
constexpr int kBorder_px = 2;
// The border width sits above bit 15, so 2 pixels give 0x21100.
constexpr uint32_t kBoxSpec = (uint32_t{kBorder_px} << 16) | 0x1100; // black border, white
constexpr int kShadow_px = 2 * kBorder_px;
// Box and icon, 5 lines and 3 buttons make 10; alert_parse cuts lines and buttons to those limits,
// which is what keeps add_child, having no bounds check, inside the array.
constexpr int kMaxObjects = 2 + kAlertMaxLines + kAlertMaxButtons;

GRECT cells(int x, int y, int w, int h) {
    return {int16_t(x * kCell_w), int16_t(y * kCell_h), int16_t(w * kCell_w), int16_t(h * kCell_h)};
}

int longest(const std::vector<std::string>& texts) {
    std::size_t n = 0;
    for (const std::string& t : texts)
        n = std::max(n, t.size());
    return static_cast<int>(n);
}

// The alert's objects: the box, the icon, the lines and the buttons, in that order.
struct AlertTree {
    std::array<OBJECT, kMaxObjects> objects{};
    int16_t count = 0;
    int16_t first_button = 0;
};

// Appends an object as the root's last child. Its ob_next starts as ROOT because the last sibling
// points back to its parent; the former tail is then relinked to the new object. The root must
// already be in slot 0 with an ob_head of NIL.
void add_child(AlertTree& t, uint16_t type, uint16_t flags, uintptr_t spec, GRECT r) {
    int16_t obj = t.count++;
    t.objects[obj] = OBJECT{ROOT, NIL, NIL, type, flags, NORMAL, spec, r.g_x, r.g_y, r.g_w, r.g_h};
    OBJECT& root = t.objects[ROOT];
    if (root.ob_head == NIL)
        root.ob_head = obj;
    else
        t.objects[root.ob_tail].ob_next = obj;
    root.ob_tail = obj;
}

uintptr_t spec_of(const std::string& s) {
    return reinterpret_cast<uintptr_t>(s.c_str());
}

// The strings stay in text, which outlives the tree.
void build(AlertTree& t, const AlertText& text, const AlertLayout& layout, int16_t defbutton) {
    t.objects[ROOT] =
        OBJECT{NIL, NIL, NIL, G_BOX, NONE, SHADOWED, kBoxSpec, 0, 0, layout.box_w, layout.box_h};
    t.count = 1;
    if (const BITBLK* icon = alert_icon(text.icon))
        add_child(t, G_IMAGE, NONE, reinterpret_cast<uintptr_t>(icon), layout.icon);
    for (std::size_t i = 0; i < text.lines.size(); ++i)
        add_child(t, G_STRING, NONE, spec_of(text.lines[i]), layout.lines[i]);
    t.first_button = t.count;
    for (std::size_t i = 0; i < text.buttons.size(); ++i) {
        uint16_t flags = SELECTABLE | EXIT;
        // defbutton counts from 1; a number matching no button leaves the alert without a default,
        // and Return then does not close it.
        if (static_cast<int>(i) + 1 == defbutton)
            flags |= DEFAULT;
        add_child(t, G_BUTTON, flags, spec_of(text.buttons[i]), layout.buttons[i]);
    }
    // form_last_object stops its scan at this flag. The last object is a button, as the parser
    // never returns an empty button list.
    t.objects[t.count - 1].ob_flags |= LASTOB;
}

// Everything drawing the alert paints: the box and its shadow.
GRECT painted_area(OBJECT* tree) {
    GRECT box = tree_screen_rect(tree, ROOT);
    GRECT shadowed{box.g_x, box.g_y, int16_t(box.g_w + kShadow_px), int16_t(box.g_h + kShadow_px)};
    return rect_union(shadowed, tree_extent(tree, ROOT));
}

// Describes the alert on screen for modal_info, taking positions from the tree, so it has to run
// after centring.
void publish(const AlertTree& t, const AlertText& text) {
    OBJECT* tree = const_cast<OBJECT*>(t.objects.data());
    ModalInfo info;
    info.kind = ModalInfo::Kind::Alert;
    info.rect = tree_screen_rect(tree, ROOT);
    info.icon = alert_icon(text.icon) ? text.icon : 0;
    info.lines = text.lines;
    for (int16_t obj = t.first_button; obj < t.count; ++obj) {
        ModalButton b;
        b.object = obj;
        b.text = text.buttons[obj - t.first_button];
        b.rect = tree_screen_rect(tree, obj);
        b.is_default = (tree[obj].ob_flags & DEFAULT) != 0;
        info.buttons.push_back(b);
    }
    modal_info() = std::move(info);
}

} // namespace

// With an icon, a longest line of 9 characters and the buttons "OK" and "Cancel", the text starts
// at column 8, the buttons at 8 + 9 + 2 = 19 and are 7 cells wide, so the box is (19 + 7 + 2) * 8
// = 224 pixels wide. The icon needs 6 rows, more than the 5 of two buttons, giving 6 * 16 - 3 = 93
// pixels in height.
AlertLayout alert_layout(const AlertText& text) {
    AlertLayout layout;
    bool has_icon = alert_icon(text.icon) != nullptr;
    if (has_icon)
        layout.icon = {int16_t(kIconColumn * kCell_w), kCell_h, kIconSize_px, kIconSize_px};
    int text_x = has_icon ? kTextColumn : kTextColumnNoIcon;
    for (std::size_t i = 0; i < text.lines.size(); ++i)
        layout.lines.push_back(cells(text_x, 1 + int(i), int(text.lines[i].size()), 1));
    int button_x = text_x + longest(text.lines) + 2;
    int button_w = longest(text.buttons) + 1;
    for (std::size_t i = 0; i < text.buttons.size(); ++i)
        layout.buttons.push_back(cells(button_x, 1 + 2 * int(i), button_w, 1));
    int rows = std::max({has_icon ? kIconRows + 2 : 1, int(text.lines.size()) + 2,
                         2 * int(text.buttons.size()) + 1});
    layout.box_w = static_cast<int16_t>((button_x + button_w + 2) * kCell_w);
    layout.box_h = static_cast<int16_t>(rows * kCell_h - 3);
    return layout;
}

} // namespace host::aes

int16_t form_alert(int16_t defbutton, const char* string) {
    using namespace host::aes;
    ModalScope scope;
    const AlertText text = alert_parse(string);
    AlertTree t;
    build(t, text, alert_layout(text), defbutton);
    OBJECT* tree = t.objects.data();
    form_center(tree, nullptr, nullptr, nullptr, nullptr);
    host::vdi::SavedArea saved = host::vdi::save_area(painted_area(tree));
    set_mouse_form(ARROW);
    objc_draw(tree, ROOT, MAX_DEPTH, 0, 0, host::vdi::screen_w(), host::vdi::screen_h());
    FormRun run = form_begin(tree, -1);
    int16_t exit = kFormGoOn;
    while (exit == kFormGoOn) {
        publish(t, text);
        exit = form_answer_end(run);
        if (exit != kFormGoOn)
            break;
        if (auto ev = form_next_input())
            exit = form_handle(run, *ev);
    }
    host::vdi::restore_area(saved);
    return static_cast<int16_t>(exit - t.first_button + 1);
}
