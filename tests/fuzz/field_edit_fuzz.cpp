// Fuzz target: key codes -> objc_edit on the kinds of editable field the accessory has: times
// (" __:__" and "__:__" taking "9999"), the year ("____"), the card lines and titles (30
// places, "X"), the search title ("Title : " and 30 places), the planner's rows (" " and 30
// places) and its work list (" " and 59 places).
// Input: a shape byte, a start byte, three placement bytes, then 16-bit key codes, low byte
// first.
//   shape: bits 0-2 the kind, 3 G_FBOXTEXT (else G_FTEXT), 4-5 te_just, 6 the small font
//   start: the text before the edit: 0 empty, 1 the '@' placeholder, else that many '5's
//   (as many as fit)
//   placement: x and y of the field (signed, 5 and 4 pixels a step), width in 1/64 of its
//   natural width
// The edit runs ED_INIT, one ED_CHAR per key, ED_END. After every call the text must end with
// a NUL inside te_txtlen and the cursor index lie within it; template and validation must stay
// as they were; and after ED_END the screen must be what drawing the tree afresh gives.
#include "gem/aes.h"
#include "host/vdi/screen.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FieldKind {
    std::string tmplt;
    std::string valid;
    int16_t txtlen; // the typed characters and their NUL
};

const std::array<FieldKind, 8>& kinds() {
    static const std::array<FieldKind, 8> table{{
        {" __:__", "9999", 5},                                  // appointment and alarm times
        {"__:__", "9999", 5},                                   // reminder times
        {"____", "9999", 5},                                    // the year
        {std::string(30, '_'), std::string(30, 'X'), 31},       // card lines and titles
        {"Title : " + std::string(30, '_'), "X", 31},           // the search title
        {" " + std::string(30, '_'), "X", 31},                  // appointment texts
        {" " + std::string(59, '_'), std::string(59, 'X'), 60}, // the work list
        {std::string(30, '_'), "X", 31}, // a validation string shorter than the places
    }};
    return table;
}

// Buffers of exactly the sizes the TEDINFO gives, each on the heap of its own.
struct Field {
    std::unique_ptr<char[]> text, tmplt, valid;
    TEDINFO ted{};
    std::array<OBJECT, 2> tree{};
};

std::unique_ptr<char[]> heap_copy(const std::string& s) {
    auto p = std::make_unique<char[]>(s.size() + 1);
    std::memcpy(p.get(), s.c_str(), s.size() + 1);
    return p;
}

const FieldKind& kind_of(const uint8_t* head) {
    return kinds()[head[0] & 7];
}

std::string start_text(const FieldKind& kind, uint8_t start) {
    if (start < 2)
        return start == 1 ? "@" : "";
    return std::string(std::min<size_t>(start, size_t(kind.txtlen - 1)), '5');
}

void make_field(Field& f, const uint8_t* head) {
    const FieldKind& kind = kind_of(head);
    std::string start = start_text(kind, head[1]);
    f.text = std::make_unique<char[]>(size_t(kind.txtlen));
    std::memcpy(f.text.get(), start.c_str(), start.size() + 1);
    f.tmplt = heap_copy(kind.tmplt);
    f.valid = heap_copy(kind.valid);
    bool boxed = head[0] & 8;
    TEDINFO& ted = f.ted;
    ted.te_ptext = f.text.get();
    ted.te_ptmplt = f.tmplt.get();
    ted.te_pvalid = f.valid.get();
    ted.te_font = (head[0] & 0x40) ? 5 : 3;
    ted.te_just = (head[0] >> 4) & 3;
    ted.te_color = 0x1180;
    ted.te_thickness = boxed ? -1 : 0;
    ted.te_txtlen = kind.txtlen;
    ted.te_tmplen = int16_t(kind.tmplt.size() + 1);
    OBJECT& root = f.tree[0];
    root = OBJECT{NIL, 1, 1, G_BOX, NONE, NORMAL, 0x1100, 0, 0, 0, 0};
    root.ob_width = host::vdi::kScreenW;
    root.ob_height = host::vdi::kScreenH;
    OBJECT& field = f.tree[1];
    field = OBJECT{0, NIL, NIL, G_FTEXT, EDITABLE | LASTOB, NORMAL, 0, 0, 0, 0, 16};
    field.ob_type = boxed ? G_FBOXTEXT : G_FTEXT;
    field.ob_spec = reinterpret_cast<uintptr_t>(&ted);
    field.ob_x = int16_t(int8_t(head[2]) * 5);
    field.ob_y = int16_t(int8_t(head[3]) * 4);
    field.ob_width = int16_t(int(kind.tmplt.size()) * 8 * head[4] / 64);
}

void check(const Field& f, int16_t idx, const char* after) {
    size_t len = strnlen(f.text.get(), size_t(f.ted.te_txtlen));
    if (len >= size_t(f.ted.te_txtlen)) {
        std::fprintf(stderr, "field edit: no NUL within te_txtlen after %s\n", after);
        std::abort();
    }
    if (idx < 0 || size_t(idx) > len) {
        std::fprintf(stderr, "field edit: cursor index %d outside the text (%zu) after %s\n", idx,
                     len, after);
        std::abort();
    }
}

void check_unchanged(const Field& f, const uint8_t* head) {
    const FieldKind& kind = kind_of(head);
    if (kind.tmplt != f.tmplt.get() || kind.valid != f.valid.get()) {
        std::fprintf(stderr, "field edit: the template or the validation changed\n");
        std::abort();
    }
}

void check_screen_is_fresh(Field& f) {
    std::vector<uint8_t> edited = host::vdi::pixels();
    objc_draw(f.tree.data(), ROOT, MAX_DEPTH, 0, 0, host::vdi::kScreenW, host::vdi::kScreenH);
    if (edited != host::vdi::pixels()) {
        std::fprintf(stderr, "field edit: the edited field differs from a fresh drawing of '%s'\n",
                     f.text.get());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kHead = 5;
    if (size < kHead)
        return 0;
    host::vdi::screen_reset(4);
    Field f;
    make_field(f, data);
    OBJECT* tree = f.tree.data();
    objc_draw(tree, ROOT, MAX_DEPTH, 0, 0, host::vdi::kScreenW, host::vdi::kScreenH);
    int16_t idx = 0;
    objc_edit(tree, 1, 0, &idx, ED_INIT);
    check(f, idx, "ED_INIT");
    for (size_t i = kHead; i + 1 < size; i += 2) {
        int16_t key = int16_t(data[i] | (data[i + 1] << 8));
        objc_edit(tree, 1, key, &idx, ED_CHAR);
        check(f, idx, "ED_CHAR");
    }
    objc_edit(tree, 1, 0, &idx, ED_END);
    check(f, idx, "ED_END");
    check_unchanged(f, data);
    check_screen_is_fresh(f);
    return 0;
}
