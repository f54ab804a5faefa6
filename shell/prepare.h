// Preparation of the built-in trees for the screen at hand; runs exactly once at start-up.
#pragma once

#include "gem/gem.h"

void acc_prepare_trees();
void acc_transform_images(OBJECT* tree);
