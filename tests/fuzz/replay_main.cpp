// Replays fuzz inputs without libFuzzer: each argument is a file or a folder, and every file
// of a folder (sorted by name, so runs repeat) goes to LLVMFuzzerTestOneInput once. A fault
// shows as the target's own abort or as a sanitizer report.
#include "tests/kit/drive.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs_of(const fs::path& arg) {
    if (!fs::is_directory(arg))
        return {arg};
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(arg))
        if (e.is_regular_file())
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool replay(const fs::path& file) {
    std::optional<std::string> read = kit::host_file(file);
    if (!read) {
        std::fprintf(stderr, "replay: cannot read %s\n", file.string().c_str());
        return false;
    }
    std::vector<uint8_t> bytes(read->begin(), read->end());
    // An empty vector's data() may be null; libFuzzer always passes an address.
    uint8_t none = 0;
    LLVMFuzzerTestOneInput(bytes.empty() ? &none : bytes.data(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        if (!fs::exists(argv[i])) {
            std::fprintf(stderr, "replay: %s does not exist\n", argv[i]);
            return 2;
        }
        for (const fs::path& file : inputs_of(argv[i])) {
            if (!replay(file))
                return 2;
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    return count > 0 ? 0 : 1;
}
