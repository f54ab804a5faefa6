// The drive map. A drive is present exactly when its letter has a host folder; the current
// drive is one of them once the DOS services are configured.
#include "host/dos/drives.h"

#include <array>
#include <optional>

namespace host::dos {
namespace {

constexpr int kDriveCount = 26;

struct State {
    std::array<std::optional<Drive>, kDriveCount> drives;
    char current = 'C';
};

State& state() {
    static State s;
    return s;
}

int drive_index(char letter) {
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a';
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A';
    return -1;
}

} // namespace

void drives_reset() {
    state() = State{};
}

void drive_map(char letter, std::string root) {
    int i = drive_index(letter);
    if (i >= 0)
        state().drives[i] = Drive{std::move(root), {}};
}

Drive* drive_find(char letter) {
    int i = drive_index(letter);
    if (i < 0 || !state().drives[i])
        return nullptr;
    return &*state().drives[i];
}

std::vector<char> drive_letters() {
    std::vector<char> letters;
    for (int i = 0; i < kDriveCount; ++i)
        if (state().drives[i])
            letters.push_back(static_cast<char>('A' + i));
    return letters;
}

void drive_set_current(char letter) {
    int i = drive_index(letter);
    if (i >= 0)
        state().current = static_cast<char>('A' + i);
}

char drive_current() {
    return state().current;
}

} // namespace host::dos
