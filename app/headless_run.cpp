// The headless run over a script file or standard input.
#include "app/headless_run.h"

#include "host/front/headless/headless.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace app {

struct Script {
    bool from_stdin = false;
    std::ifstream file;
    std::string name;
};

void ScriptClose::operator()(Script* script) const {
    delete script;
}

ScriptHandle script_open(const Options& o) {
    ScriptHandle script(new Script);
    if (o.script == "-") {
        script->from_stdin = true;
        script->name = "stdin";
        return script;
    }
    script->name = o.script;
    // A folder opens as a file here but reads as nothing, which would run no line at all.
    std::error_code ec;
    bool folder = std::filesystem::is_directory(o.script, ec);
    if (!folder)
        script->file.open(o.script, std::ios::binary);
    if (!folder && script->file)
        return script;
    std::fprintf(stderr, "orva: cannot read the script %s: %s\n", o.script.c_str(),
                 folder ? "it is a folder" : std::strerror(errno));
    return nullptr;
}

int script_run(Script& script, const std::function<int(host::front::Frontend&)>& run_front) {
    host::front::HeadlessFrontend fe(script.from_stdin ? std::cin : script.file, script.name);
    return run_front(fe);
}

} // namespace app
