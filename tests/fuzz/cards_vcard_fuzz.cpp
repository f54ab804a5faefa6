// Fuzz target: a vCard file -> orva cards import, into a set of two cards; cards_import_run.h
// says what the input is and what is checked.
#include "cards_import_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::cards_import_one(exchange::CardFormat::Vcard, data, size);
    return 0;
}
