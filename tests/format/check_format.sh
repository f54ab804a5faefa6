#!/usr/bin/env bash
# Fails when a C or C++ file of the tree is not laid out as the checked-in .clang-format says,
# naming each such file. Run `clang-format -i FILE` to lay it out.
set -uo pipefail
top=$1
cd "$top" || { echo "check_format: cannot enter $top" >&2; exit 1; }
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print)
fi
[[ ${#files[@]} -gt 0 ]] || { echo "check_format: no source files found in $top" >&2; exit 1; }
# clang-format names each place that differs as FILE:LINE:COL; one run a batch of files.
printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run --Werror
status=$?
[[ $status -eq 0 ]] || echo "check_format: files above are not in the tree's clang-format style" >&2
exit $((status != 0))
