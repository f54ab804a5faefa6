// The browser's program runs no headless scripts: its page starts it in the canvas.
#include "app/headless_run.h"

#include <cstdio>

namespace app {

struct Script {};

void ScriptClose::operator()(Script* script) const {
    delete script;
}

ScriptHandle script_open(const Options&) {
    std::fprintf(stderr, "orva: this build runs no headless scripts\n");
    return nullptr;
}

int script_run(Script&, const std::function<int(host::front::Frontend&)>&) {
    return 1;
}

} // namespace app
