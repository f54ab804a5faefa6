// docgen MAN_PAGE COMPLETION: writes orva's manual page and its completion for bash, made from
// the option tables the program reads its command line with. Run at build time.
#include "manual/completion.h"
#include "manual/man_page.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool write_file(const char* path, const std::string& text) {
    std::FILE* f = std::fopen(path, "wb");
    bool written = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f && std::fclose(f) != 0)
        written = false;
    if (!written)
        std::fprintf(stderr, "docgen: cannot write %s: %s\n", path, std::strerror(errno));
    return written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: docgen MAN_PAGE COMPLETION\n");
        return 2;
    }
    app::docs::Manual manual = app::docs::manual_of_program();
    bool written = write_file(argv[1], app::docs::man_page(manual));
    written = write_file(argv[2], app::docs::bash_completion(manual)) && written;
    return written ? 0 : 1;
}
