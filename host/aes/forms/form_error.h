// form_error (declared in gem/aes.h): GEM's alert for a DOS error code, in our own words.
#pragma once

#include <cstdint>
#include <string>

namespace host::aes {

// The alert string form_error shows for a DOS error code; empty for codes above 63, which
// show nothing.
std::string form_error_text(int16_t dos_error);

} // namespace host::aes
