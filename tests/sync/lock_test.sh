#!/usr/bin/env bash
# The data lock between real processes: a running program keeps cards import, cards repair
# and sync out and is named; once it has ended, or was killed, they go through; a second
# program is refused.
# lock_test.sh ORVA
set -euo pipefail
orva=$1
work=$(mktemp -d)
holder=
cleanup() {
  [[ -n $holder ]] && kill -9 "$holder" 2> /dev/null || true
  exec 3>&- || true
  rm -rf "$work"
}
trap cleanup EXIT
set_path=$work/data/C/PLANOX/CARDFILE/STANDARD.DTA
printf 'title,line1,line2,line3,line4,line5,line6,line7\nAnn,,,,,,,\n' > "$work/cards.csv"
fail() { echo "lock_test: $*" >&2; exit 1; }

# Starts the program reading its script from a pipe, so it runs until the pipe closes, and
# waits (bounded) until its lock file names it.
start_program() {
  rm -f "$work/script"
  mkfifo "$work/script"
  "$orva" --headless --script - --data "$work/data" < "$work/script" 2> "$work/program.err" &
  holder=$!
  exec 3> "$work/script"
  for _ in $(seq 100); do
    grep -qs "^$holder " "$work/data/C/orva.lock" && return 0
    sleep 0.05
  done
  fail "the program took no lock"
}

start_program
status=0
"$orva" cards import "$work/cards.csv" "$set_path" 2> "$work/err" || status=$?
[[ $status == 1 ]] || fail "import beside the program ended with $status"
grep -q "is in use by orva --headless (pid $holder)" "$work/err" || fail "$(cat "$work/err")"
[[ ! -e $set_path ]] || fail "the refused import wrote the set"
status=0
"$orva" cards repair "$set_path" 2> "$work/err" || status=$?
[[ $status == 1 ]] && grep -q "(pid $holder)" "$work/err" || fail "repair: $(cat "$work/err")"
mkdir "$work/contacts"
status=0
"$orva" sync --data "$work/data" --contacts "$work/contacts" 2> "$work/err" || status=$?
[[ $status == 1 ]] && grep -q "(pid $holder)" "$work/err" || fail "sync: $(cat "$work/err")"
status=0
"$orva" --headless --script /dev/null --data "$work/data" 2> "$work/err" || status=$?
[[ $status == 1 ]] && grep -q "(pid $holder)" "$work/err" || fail "second program: $(cat "$work/err")"

exec 3>&-
wait "$holder" || fail "the program failed: $(cat "$work/program.err")"
holder=
"$orva" cards import "$work/cards.csv" "$set_path" > /dev/null || fail "import after the end"

start_program
kill -9 "$holder"
wait "$holder" 2> /dev/null || true
holder=
exec 3>&-
"$orva" cards import "$work/cards.csv" "$set_path" > /dev/null || fail "import after a kill"
