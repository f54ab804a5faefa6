// What the fuzz targets of the card importers share: one input read as the given format and
// imported into a set of two cards, with every check of the result.
#pragma once

#include "exchange/formats/card_formats.h"

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Input: a flags byte (bit 0 --truncate, bit 1 --strict, bit 2 --skip-existing, bits 3-4 the
// encoding: UTF-8, Latin-1, code page 1252), then the file's bytes. An import that fails must
// leave the set's files as they were, byte for byte; one that is done must leave a consistent set
// with the cards it had and those added, and no work folder. No handle may stay open, and
// nothing outside the drives may change.
void cards_import_one(exchange::CardFormat format, const uint8_t* data, size_t size);

} // namespace fuzz
