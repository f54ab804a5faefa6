// The messages for DOS error codes. The codes that GEM explains each have their text; the
// disk-full code is ours (a short write). Every other code up to 63 is named by its number.
#include "host/aes/forms/form_error.h"

#include "gem/aes.h"
#include "support/dos/dos.h"

#include <array>

namespace host::aes {
namespace {

constexpr int16_t kLastDosError = 63;

struct ErrorText {
    int16_t code;
    const char* alert;
};

constexpr std::array kErrorTexts = {
    // Opening: the name leads nowhere.
    ErrorText{2, "[2][The folder or document you|asked for cannot be found.|"
                 "Check its name and try again.][  OK  ]"},
    ErrorText{3, "[2][The folder or document you|asked for cannot be found.|"
                 "Check its name and try again.][  OK  ]"},
    ErrorText{18, "[2][The folder or document you|asked for cannot be found.|"
                  "Check its name and try again.][  OK  ]"},
    // Too many files open at once.
    ErrorText{4, "[1][There is no room to open|another document. Close the|"
                 "ones you do not need.][  OK  ]"},
    // Access denied.
    ErrorText{5, "[1][An item of this name is|already in the folder, or|"
                 "the item can only be read.][  OK  ]"},
    // Memory.
    ErrorText{8, "[1][There is not enough memory|to run this application.][  OK  ]"},
    ErrorText{10, "[1][There is not enough memory|to run this application.][  OK  ]"},
    ErrorText{11, "[1][There is not enough memory|to run this application.][  OK  ]"},
    ErrorText{15, "[1][This drive does not exist.|Check the drive letter.][ Cancel ]"},
    ErrorText{16, "[1][The folder you are working|in cannot be deleted.][  OK  ]"},
    ErrorText{DOS_DISK_FULL, "[1][The disk is full.|Delete what you do not need|"
                             "or use another disk.][  OK  ]"},
};

} // namespace

std::string form_error_text(int16_t dos_error) {
    if (dos_error > kLastDosError)
        return {};
    for (const ErrorText& e : kErrorTexts)
        if (e.code == dos_error)
            return e.alert;
    return "[3][DOS error #" + std::to_string(dos_error) + ".][ Cancel ]";
}

} // namespace host::aes

int16_t form_error(int16_t doserror) {
    std::string text = host::aes::form_error_text(doserror);
    if (text.empty())
        return 0;
    // The PC answers whether a button other than the first was chosen: these have only one.
    return form_alert(1, text.c_str()) != 1 ? 1 : 0;
}
