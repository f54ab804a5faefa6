// The item selector's tree, laid out in character cells (8 x 16) with the file box at the
// left and the selection line and buttons at the right:
//
//                         ITEM SELECTOR
//   Directory:
//   C:\PLANOX\CARDFILE\*.DTA_______________________________________
//   +--+------ *.DTA -----+--+        Selection:
//   |  CARDS.DTA          |^ |        CARDS___.DTA
//   |  ...nine rows...    |##|
//   |                     |v |        [   OK   ]
//   +---------------------+--+        [ Cancel ]
#include "host/aes/forms/fsel_tree.h"

#include <algorithm>
#include <cstring>

namespace host::aes {
namespace {

// Builds the selector's object tree and keeps its texts, rows and elevator in step with the
// listing. fsel_build links the objects once and points them at buffers in FselDialog, so later
// changes only rewrite those buffers. fsel_read goes from the directory line to a listing and
// fsel_show_drives takes the drives instead; both end in fsel_fill_rows, which shows the part of
// the listing that starts at top. Nothing is drawn here: the caller redraws after a change.
constexpr int16_t kCell_w = 8, kCell_h = 16;
constexpr int16_t kDialogCols = 68, kDialogRows = 16;
constexpr int16_t kListCols = 22, kSliderCols = 3, kTrackRows = kFselVisible - 2;
constexpr int16_t kRightCol = 38, kButtonCols = 10;
constexpr uint16_t kBlackOnWhite = 0x1180; // black text in replace mode on hollow white
constexpr uint16_t kTrackColour = 0x1141;  // black border, grey dither
constexpr uint16_t kBoxColour = 0x1100;
constexpr int16_t kFontSystem = 3;
constexpr int16_t kJustLeft = 0, kJustCentre = 2;
constexpr char kUpArrow = 1, kDownArrow = 2; // GEM's arrows in the system font

char kTitle[] = " ITEM SELECTOR ";
char kDirLabel[] = "Directory:";
char kSelLabel[] = "Selection:";
char kOk[] = "OK";
char kCancel[] = "Cancel";
char kSelTemplate[] = "________.___";
char kDirValidation[] = "P";
char kSelValidation[] = "f";
char kNoTemplate[] = "";
char kNoValidation[] = "";

GRECT cells(int x, int y, int w, int h) {
    return {int16_t(x * kCell_w), int16_t(y * kCell_h), int16_t(w * kCell_w), int16_t(h * kCell_h)};
}

// Going through uint8_t keeps a negative thickness inside its byte: -1 with kUpArrow on kBoxColour
// gives 0x01FF1100, where a sign-extended -1 would overwrite the character.
uintptr_t packed(int8_t thickness, uint16_t colour, char c = 0) {
    return (uintptr_t(uint8_t(c)) << 24) | (uintptr_t(uint8_t(thickness)) << 16) | colour;
}

template <typename T> uintptr_t spec(T* p) {
    return reinterpret_cast<uintptr_t>(p);
}

// Sets obj and appends it to parent's children.
void place(FselDialog& d, int16_t parent, int16_t obj, uint16_t type, uint16_t flags,
           uintptr_t ob_spec, GRECT r) {
    auto& t = d.tree;
    // The first value is ob_next: the newest child points back to its parent, which ends the
    // sibling chain. Head and tail are reset, so a parent must be placed before its children.
    t[obj] = OBJECT{parent, NIL, NIL, type, flags, NORMAL, ob_spec, r.g_x, r.g_y, r.g_w, r.g_h};
    if (parent < 0)
        return;
    if (t[parent].ob_head == NIL)
        t[parent].ob_head = obj;
    else
        t[t[parent].ob_tail].ob_next = obj;
    t[parent].ob_tail = obj;
}

// Slot 0 is the directory line, 1 the selection, 2 the wildcard and 3 onwards the rows. Both
// lengths count the closing zero.
TEDINFO* ted(FselDialog& d, int i, char* text, int16_t txtlen, char* tmplt, char* valid,
             int16_t just) {
    TEDINFO& t = d.teds[i];
    t = TEDINFO{text,
                tmplt,
                valid,
                kFontSystem,
                0,
                just,
                int16_t(kBlackOnWhite),
                0,
                0,
                txtlen,
                int16_t(std::strlen(tmplt) + 1)};
    return &t;
}

void build_lines(FselDialog& d) {
    d.dir_template.fill('_');
    d.dir_template.back() = '\0';
    place(d, kFselRoot, kFselTitle, G_STRING, NONE, spec(kTitle),
          cells((kDialogCols - int(sizeof kTitle - 1)) / 2, 0, int(sizeof kTitle - 1), 1));
    d.tree[kFselTitle].ob_y = kCell_h / 2;
    place(d, kFselRoot, kFselDirLabel, G_STRING, NONE, spec(kDirLabel), cells(2, 2, 10, 1));
    place(d, kFselRoot, kFselDirField, G_FBOXTEXT, EDITABLE,
          spec(ted(d, 0, d.dir_text.data(), kFselDirChars + 1, d.dir_template.data(),
                   kDirValidation, kJustLeft)),
          cells(2, 3, kFselDirChars + 1, 1));
    place(d, kFselRoot, kFselSelLabel, G_STRING, NONE, spec(kSelLabel), cells(kRightCol, 5, 10, 1));
    place(d, kFselRoot, kFselSelField, G_FBOXTEXT, EDITABLE,
          spec(ted(d, 1, d.sel_text.data(), int16_t(d.sel_text.size()), kSelTemplate,
                   kSelValidation, kJustLeft)),
          cells(kRightCol, 6, int(sizeof kSelTemplate), 1));
}

// Places count from the file box's corner: row 0 holds the closer and the wildcard, rows 1 to 9
// the entries, with the arrows at 1 and 9 and the track between them.
void build_file_box(FselDialog& d) {
    place(d, kFselRoot, kFselFileBox, G_BOX, NONE, packed(-1, kBoxColour),
          cells(2, 5, kListCols + kSliderCols, kFselVisible + 1));
    place(d, kFselFileBox, kFselCloser, G_BOX, NONE, packed(1, kBoxColour),
          cells(0, 0, kSliderCols, 1));
    // In pixels: 8 by 8, centred in the 24 by 16 closer. A click can find this object instead of
    // the closer, so click_file_box accepts both.
    place(d, kFselCloser, kFselCloserMark, G_IBOX, NONE, packed(1, kBoxColour), {8, 4, 8, 8});
    place(d, kFselFileBox, kFselWildcard, G_BOXTEXT, NONE,
          spec(ted(d, 2, d.wildcard_text.data(), kFselTextBuffer, kNoTemplate, kNoValidation,
                   kJustCentre)),
          cells(kSliderCols, 0, kListCols, 1));
    d.teds[2].te_thickness = -1; // outward: the text needs the whole cell height
    for (int i = 0; i < kFselVisible; ++i)
        place(d, kFselFileBox, int16_t(kFselFirstEntry + i), G_BOXTEXT, NONE,
              spec(ted(d, 3 + i, d.entry_text[i].data(), kFselTextBuffer, kNoTemplate,
                       kNoValidation, kJustLeft)),
              cells(0, 1 + i, kListCols, 1));
    place(d, kFselFileBox, kFselUp, G_BOXCHAR, NONE, packed(-1, kBoxColour, kUpArrow),
          cells(kListCols, 1, kSliderCols, 1));
    place(d, kFselFileBox, kFselTrack, G_BOX, NONE, packed(1, kTrackColour),
          cells(kListCols, 2, kSliderCols, kTrackRows));
    place(d, kFselTrack, kFselElevator, G_BOX, NONE, packed(1, kBoxColour),
          cells(0, 0, kSliderCols, kTrackRows));
    place(d, kFselFileBox, kFselDown, G_BOXCHAR, NONE, packed(-1, kBoxColour, kDownArrow),
          cells(kListCols, kFselVisible, kSliderCols, 1));
}

// LASTOB must stay on the object with the highest index, which is Cancel.
void build_buttons(FselDialog& d) {
    place(d, kFselRoot, kFselOk, G_BUTTON, SELECTABLE | DEFAULT | EXIT, spec(kOk),
          cells(kRightCol, 10, kButtonCols, 1));
    place(d, kFselRoot, kFselCancel, G_BUTTON, SELECTABLE | EXIT | LASTOB, spec(kCancel),
          cells(kRightCol, 12, kButtonCols, 1));
}

// Longer text is cut to size - 1 characters; size must be at least 1, or the subtraction wraps.
void copy_text(char* buffer, std::size_t size, std::string_view text) {
    std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// With 20 entries the 112-pixel track gives a height of 112 * 9 / 20 = 50 and a max_top of 11; top
// 5 lands at 62 * 5 / 11 = 28 and top 11 at 62, flush with the end. A hundred entries would give
// 10, so one cell is the minimum.
void place_elevator(FselDialog& d) {
    OBJECT& elevator = d.tree[kFselElevator];
    int track_h = d.tree[kFselTrack].ob_height;
    int count = static_cast<int>(d.listing.entries.size());
    int h =
        count <= kFselVisible ? track_h : std::max<int>(kCell_h, track_h * kFselVisible / count);
    int max_top = fsel_max_top(d);
    elevator.ob_height = static_cast<int16_t>(h);
    elevator.ob_y = static_cast<int16_t>(max_top > 0 ? (track_h - h) * d.top / max_top : 0);
}

} // namespace

// The objects point into d, so a copy of d would still show the original's buffers. No folder is
// read yet; the caller follows with fsel_read. A null path or name counts as empty.
void fsel_build(FselDialog& d, const char* path, const char* name) {
    place(d, NIL, kFselRoot, G_BOX, NONE, packed(2, kBoxColour),
          cells(0, 0, kDialogCols, kDialogRows));
    d.tree[kFselRoot].ob_state = OUTLINED;
    build_lines(d);
    build_file_box(d);
    build_buttons(d);
    fsel_set_dir_line(d, path ? std::string_view(path, strnlen(path, kFselDirChars)) : "");
    fsel_set_selection(d, name ? std::string_view(name, strnlen(name, kFselNameChars)) : "");
}

void fsel_set_dir_line(FselDialog& d, std::string_view line) {
    copy_text(d.dir_text.data(), d.dir_text.size(), line);
}

void fsel_set_selection(FselDialog& d, std::string_view name) {
    copy_text(d.sel_text.data(), d.sel_text.size(), fsel_name_to_field(name));
}

std::string fsel_dir_line(const FselDialog& d) {
    return d.dir_text.data();
}

std::string fsel_selection(const FselDialog& d) {
    return fsel_field_to_name(d.sel_text.data());
}

// False means no such folder: the list is empty and the line stays as typed, yet it still becomes
// listed_line, so a second OK on it ends the selector.
bool fsel_read(FselDialog& d) {
    FselSpec spec = fsel_split(fsel_dir_line(d));
    std::optional<std::string> folder = fsel_canonical(spec.folder);
    // A longer line would be cut, so the typed one stays while the listing still uses the full
    // folder.
    if (folder && folder->size() + spec.wildcard.size() <= kFselDirChars)
        fsel_set_dir_line(d, *folder + spec.wildcard);
    d.listing = folder ? fsel_list(*folder, spec.wildcard) : FselListing{};
    // Taken after the rewrite above, since ends compares it with the line to see whether it was
    // changed.
    d.listed_line = fsel_dir_line(d);
    d.at_drives = false;
    d.top = 0;
    d.picked = -1;
    copy_text(d.wildcard_text.data(), d.wildcard_text.size(), spec.wildcard);
    fsel_fill_rows(d);
    return folder.has_value();
}

// The directory line and listed_line stay as they were; enter takes its wildcard from there.
void fsel_show_drives(FselDialog& d) {
    d.listing = fsel_drives();
    d.at_drives = true;
    d.top = 0;
    d.picked = -1;
    fsel_fill_rows(d);
}

int fsel_max_top(const FselDialog& d) {
    return std::max(0, static_cast<int>(d.listing.entries.size()) - kFselVisible);
}

void fsel_fill_rows(FselDialog& d) {
    d.top = std::clamp(d.top, 0, fsel_max_top(d));
    for (int i = 0; i < kFselVisible; ++i) {
        std::size_t at = static_cast<std::size_t>(d.top + i);
        bool used = at < d.listing.entries.size();
        copy_text(d.entry_text[i].data(), kFselTextBuffer,
                  used ? fsel_entry_text(d.listing.entries[at]) : std::string());
        // picked is an index into the listing, not a row, so the mark moves with its file as the
        // list scrolls.
        d.tree[kFselFirstEntry + i].ob_state = used && int(at) == d.picked ? SELECTED : NORMAL;
    }
    place_elevator(d);
}

} // namespace host::aes
