// The headless run: its script, opened before anything else is set up so that a bad one
// changes nothing, then run in the headless front end (headless_run.cpp). The browser's
// program has no headless run (headless_none.cpp).
#pragma once

#include "app/options.h"
#include "host/front/loop/frontend.h"

#include <functional>
#include <memory>

namespace app {

struct Script;
struct ScriptClose {
    void operator()(Script* script) const;
};
using ScriptHandle = std::unique_ptr<Script, ScriptClose>;

// The script o names, open; nullptr when it cannot be read, with the reason on stderr.
ScriptHandle script_open(const Options& o);

// Runs script in the headless front end through run_front; the program's exit status.
int script_run(Script& script, const std::function<int(host::front::Frontend&)>& run_front);

} // namespace app
