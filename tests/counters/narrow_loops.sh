#!/usr/bin/env bash
# Fails for a loop whose counter is narrower than the bound it runs up to (an int16_t counter
# below a size_t or an int never passes 32767), as clang-tidy finds it with the types known:
# every source of the tree the build compiles. Usage: narrow_loops.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build_dir=$(cd "$2" && pwd)
tidy=$(command -v clang-tidy || true)
[[ -n $tidy ]] || { echo "narrow_loops: clang-tidy is not installed" >&2; exit 1; }
python3 -B - "$build_dir/compile_commands.json" "$source_dir" > "$build_dir/narrow_loops.files" <<'PY'
import json, os, sys
root = sys.argv[2] + os.sep
files = {e["file"] for e in json.load(open(sys.argv[1]))}
print("\n".join(sorted(f for f in files
                       if f.startswith(root) and not f.startswith(root + "build" + os.sep))))
PY
# -j of the machine; each clang-tidy reads one source with its headers.
xargs -P "$(nproc)" -n 4 "$tidy" -p "$build_dir" --quiet \
    --checks='-*,bugprone-too-small-loop-variable' --warnings-as-errors='*' \
    --header-filter="^$source_dir/(cardfile|office|shell|support|gem|host|exchange|app)/" \
    < "$build_dir/narrow_loops.files" 2> "$build_dir/narrow_loops.log"
