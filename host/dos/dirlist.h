// Directory listing for the item selector, over the same drive map and names as the DOS
// services (it is no DOS call and is not counted by the fault injector).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::dos {

struct DirEntry {
    std::string name; // DOS form: upper case 8.3
    bool is_dir;
};

// Lists a DOS directory such as "C:\PLANOX\CARDFILE" (or "C:\" for the root): its folders and
// the files matching the DOS wildcard pattern ("*.DTA", "*.*"); 0, or the DOS error code.
int16_t list_dir(std::string_view dos_dir, std::string_view pattern, std::vector<DirEntry>& out);
std::vector<char> mapped_drives(); // letters, sorted

} // namespace host::dos
