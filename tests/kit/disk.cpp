// Drive folders as values: read whole, written whole.
#include "tests/kit/disk.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kit {

namespace fs = std::filesystem;

Files disk_read(const fs::path& root) {
    Files files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file())
            continue;
        std::ifstream in(e.path(), std::ios::binary);
        files[fs::relative(e.path(), root).generic_string()] = {std::istreambuf_iterator<char>(in),
                                                                std::istreambuf_iterator<char>()};
    }
    return files;
}

void disk_write(const fs::path& root, const Files& files) {
    fs::remove_all(root);
    fs::create_directories(root);
    for (const auto& [relative, bytes] : files) {
        fs::path file = root / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
}

std::string disk_relative(std::string_view dos_path) {
    std::string relative(dos_path.substr(dos_path.find('\\') + 1));
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    return relative;
}

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "orva-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

} // namespace kit
