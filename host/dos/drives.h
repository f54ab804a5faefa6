// The drive map: each mapped drive letter is a host folder, with the drive's current
// directory; one drive is current. Letters are upper case, 'A'..'Z'.
#pragma once

#include <string>
#include <vector>

namespace host::dos {

struct Drive {
    std::string root;             // the host folder, absolute and free of symbolic links
    std::vector<std::string> cwd; // the current directory's components in DOS form; empty: root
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
