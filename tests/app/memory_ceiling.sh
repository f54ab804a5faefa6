#!/usr/bin/env bash
# A command that would need more memory than a command may take stops with a message and
# status 1, and leaves no set and no work folder behind: memory_ceiling.sh ORVA. The input is
# a sparse file of 3 GiB, read whole by the import.
set -uo pipefail
orva=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
truncate -s 3G "$work/huge.csv"
mkdir "$work/set"
timeout 120 "$orva" cards import "$work/huge.csv" "$work/set/CARDS" > "$work/out" 2> "$work/err"
status=$?
failed=0
[[ $status -eq 1 ]] || { echo "status $status, not 1"; failed=1; }
grep -q "^orva: out of memory: the run needs more than the 2048 MiB a command may take" \
  "$work/err" || { echo "no message of the ceiling:"; cat "$work/err"; failed=1; }
left=$(ls -A "$work/set")
[[ -z $left ]] || { echo "left beside the set: $left"; failed=1; }
exit $failed
