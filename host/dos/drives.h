// The drive map: each mapped drive letter is a host folder; one drive is current. A drive's
// current directory is always its root: nothing the program runs changes it (the accessory
// asks for it and never sets it). Letters are upper case, 'A'..'Z'.
#pragma once

#include <string>
#include <vector>

namespace host::dos {

struct Drive {
    std::string root; // the host folder, absolute and free of symbolic links
    // Written data reaches the disk when its handle is closed. Off only for a drive that
    // holds a throwaway copy, whose user brings the files it keeps to the disk itself.
    bool sync_at_close = true;
};

void drives_reset(); // no drive mapped, C current

// Maps letter to the host folder root (absolute, resolved); replaces an earlier mapping.
void drive_map(char letter, std::string root);
// The drive of that letter (either case), or nullptr when it is not mapped.
Drive* drive_find(char letter);
std::vector<char> drive_letters(); // the mapped letters, sorted

void drive_set_current(char letter); // a mapped letter
char drive_current();

} // namespace host::dos
