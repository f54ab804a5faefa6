// Preparation of the built-in trees for the screen at hand; runs once at each start-up,
// after the virtual workstation is open and before any window exists.
#pragma once

#include "gem/gem.h"

// Sets the six tree addresses, turns every stored index into its address and every coordinate
// into pixels (rsrc_obfix), adapts the colours to acc_planes, then converts INFOTREE's image.
// It starts from the stored form that acc_reset_trees puts in place; running it again without
// that reset would read addresses as indices.
void acc_prepare_trees();
// Converts in place, with vr_trnfm on acc_vdi_handle, every G_IMAGE among tree's root and its
// children.
void acc_transform_images(OBJECT* tree);

// The colour word a text's te_color or a box's ob_spec gets on a screen of planes colour planes:
// below 3 planes texts become black and white (light blue stays) and boxes lose their fill
// colour; every box colour word gets bit 8.
int16_t acc_text_colour(int16_t colour, int16_t planes);
int16_t acc_box_colour(int16_t colour, int16_t planes);
