// Preparation of the built-in trees: string, TEDINFO and BITBLK indices become addresses,
// character cells become pixels, colour words are adapted to screens of fewer than 3 planes,
// and the one image goes through vr_trnfm. The stored data is read once: afterwards ob_spec
// holds addresses, so the preparation must never run again.

#include "shell/prepare.h"

#include "gem/aes.h"
#include "gem/vdi.h"
#include "shell/start.h"
#include "support/trees/trees.h"

// Fewer planes than this cannot show the trees' colours; they get black and white.
static constexpr int16_t COLOUR_PLANES = 3;

int16_t acc_text_colour(int16_t colour, int16_t planes) {
    if (planes >= COLOUR_PLANES)
        return colour;
    switch (colour & 0x000F) {
    case RED: // white text on solid black: the alarm times stay marked
        return int16_t((colour & 0xF0F0) | 0x0071);
    case LBLUE: // the card titles are already white on a solid fill
        return colour;
    default: // a white fill; the lowest text colour bit turns white text black
        return int16_t((colour & 0xFFF0) | 0x0100);
    }
}

int16_t acc_box_colour(int16_t colour, int16_t planes) {
    if (planes < COLOUR_PLANES)
        colour = int16_t(colour & 0xFFF0);
    return int16_t(colour | 0x0100);
}

static OBJECT** const TREE_ADDRESSES[RSC_TREE_COUNT] = {&MENUTREE, &CARDTREE,   &SEARCHTREE,
                                                        &INFOTREE, &OFFICETREE, &CALTREE};

static void prepare_tedinfo(int16_t index) {
    const TED_STORED& stored = RSC_TED_STORED[index];
    TEDINFO& ted = RSC_TEDINFO[index];
    ted.te_ptext = RSC_STRINGS[stored.text];
    ted.te_ptmplt = RSC_STRINGS[stored.tmplt];
    ted.te_pvalid = RSC_STRINGS[stored.valid];
    ted.te_font = stored.font;
    ted.te_just = stored.just;
    ted.te_color = acc_text_colour(stored.color, acc_planes);
    ted.te_thickness = stored.thickness;
    ted.te_txtlen = stored.txtlen;
    ted.te_tmplen = stored.tmplen;
}

static void prepare_bitblk(int16_t index) {
    const BITBLK_STORED& stored = RSC_BITBLK_STORED[index];
    BITBLK& blk = RSC_BITBLK[index];
    blk.bi_pdata = reinterpret_cast<int16_t*>(RSC_IMAGES[stored.image]);
    blk.bi_wb = stored.wb;
    blk.bi_hl = stored.hl;
    blk.bi_x = stored.x;
    blk.bi_y = stored.y;
    blk.bi_color = stored.color;
}

static uintptr_t box_spec(uintptr_t spec) {
    // Character and thickness in the high half stay; only the colour word changes.
    uint16_t colour = uint16_t(acc_box_colour(int16_t(spec & 0xFFFF), acc_planes));
    return (spec & ~uintptr_t(0xFFFF)) | colour;
}

static void prepare_object(int16_t i) {
    OBJECT& o = RSC_OBJECTS[i];
    int16_t index = int16_t(o.ob_spec & 0xFFFF);
    rsrc_obfix(RSC_OBJECTS, i);
    switch (o.ob_type & 0xFF) {
    case G_STRING:
    case G_BUTTON:
    case G_TITLE:
        o.ob_spec = reinterpret_cast<uintptr_t>(RSC_STRINGS[index]);
        break;
    case G_TEXT:
    case G_BOXTEXT:
    case G_FTEXT:
    case G_FBOXTEXT:
        prepare_tedinfo(index);
        o.ob_spec = reinterpret_cast<uintptr_t>(&RSC_TEDINFO[index]);
        break;
    case G_BOX:
    case G_IBOX:
    case G_BOXCHAR:
        o.ob_spec = box_spec(o.ob_spec);
        break;
    case G_IMAGE:
        prepare_bitblk(index);
        o.ob_spec = reinterpret_cast<uintptr_t>(&RSC_BITBLK[index]);
        break;
    default:
        break;
    }
}

void acc_prepare_trees() {
    for (int16_t t = 0; t < RSC_TREE_COUNT; ++t)
        *TREE_ADDRESSES[t] = &RSC_OBJECTS[RSC_TREE_INDEX[t]];
    for (int16_t i = 0; i < RSC_OBJECT_COUNT; ++i)
        prepare_object(i);
    acc_transform_images(INFOTREE);
}

void acc_transform_images(OBJECT* tree) {
    for (int32_t i = 0; i <= tree[ROOT].ob_tail; ++i) {
        if ((tree[i].ob_type & 0xFF) != G_IMAGE)
            continue;
        BITBLK* blk = ob_bitblk(tree[i]);
        MFDB image = {};
        image.fd_addr = blk->bi_pdata;
        image.fd_w = int16_t(blk->bi_wb * 8);
        image.fd_h = blk->bi_hl;
        image.fd_wdwidth = int16_t(blk->bi_wb / 2);
        image.fd_stand = 0;
        image.fd_nplanes = 1;
        vr_trnfm(acc_vdi_handle, &image, &image);
    }
}
