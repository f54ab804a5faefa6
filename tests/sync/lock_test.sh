#!/usr/bin/env bash
# The data lock between real processes. A running program keeps cards import, cards repair
# and sync out, and names itself, while its accessory has a window open; waiting with no
# window open, or for the answer to an alarm's alert, it lets them run, and an appointment
# imported meanwhile rings at its time. Once the program has ended, or was killed, they go
# through; a second program is refused.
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
clock=1986-09-01T09:00
set_path=$work/data/C/PLANOX/CARDFILE/STANDARD.DTA
printf 'title,line1,line2,line3,line4,line5,line6,line7\nAnn,,,,,,,\n' > "$work/cards.csv"
printf 'title,line1,line2,line3,line4,line5,line6,line7\nBob,,,,,,,\n' > "$work/more.csv"
cat > "$work/dentist.ics" << 'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//lock test//EN
BEGIN:VEVENT
UID:dentist@lock.test
DTSTAMP:19860901T000000Z
DTSTART:19860901T093000
SUMMARY:Dentist
BEGIN:VALARM
ACTION:DISPLAY
DESCRIPTION:Dentist
TRIGGER:-PT15M
END:VALARM
END:VEVENT
END:VCALENDAR
ICS
fail() { echo "lock_test: $*" >&2; exit 1; }

# Starts the program reading its script from a pipe, so it runs until the pipe closes, and
# waits (bounded) until its lock file names it.
start_program() {
  rm -f "$work/script"
  mkfifo "$work/script"
  "$orva" --headless --script - --data "$work/data" --clock "$clock" < "$work/script" \
    2> "$work/program.err" &
  holder=$!
  exec 3> "$work/script"
  for _ in $(seq 100); do
    grep -qs "^$holder " "$work/data/C/orva.lock" && return 0
    sleep 0.05
  done
  fail "the program took no lock"
}

# Hands the program script lines, then waits (bounded) until it has run them: the dump that
# follows them is there.
run_lines() {
  rm -f "$work/done.json"
  printf '%s\n' "$@" "dump $work/done.json" >&3
  for _ in $(seq 200); do
    [[ -s $work/done.json ]] && return 0
    sleep 0.05
  done
  fail "the program did not run: $*"
}

start_program
# Past the start-up, waiting with no window open: the commands go through.
run_lines "wait 2s"
"$orva" cards import "$work/cards.csv" "$set_path" > /dev/null || fail "import beside an idle program"
"$orva" days import "$work/dentist.ics" --data "$work/data" --clock "$clock" > /dev/null ||
  fail "days import beside an idle program"

# With the card window open they are kept out.
run_lines "menu Desk Cardfile" "wait 1s"
status=0
"$orva" cards import "$work/more.csv" "$set_path" 2> "$work/err" || status=$?
[[ $status == 1 ]] || fail "import beside the card window ended with $status"
grep -q "is in use by orva --headless (pid $holder)" "$work/err" || fail "$(cat "$work/err")"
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

# The card window shows the card imported while it was closed; the appointment imported
# then rings at its alarm time.
run_lines "expect-text Ann" "click 24 71" "wait 1s"
"$orva" cards import "$work/more.csv" "$set_path" > /dev/null || fail "import after the window closed"
run_lines "wait 20m" 'expect-text "Dentist"'
# While the alarm's alert waits to be answered the commands run too; what they bring to
# today's page stays when the office marks the alarm as given, and rings in its turn.
sed -e 's/dentist@/lunch@/; s/T093000/T120000/; s/Dentist/Lunch/g' "$work/dentist.ics" > "$work/lunch.ics"
"$orva" days import "$work/lunch.ics" --data "$work/data" --clock "$clock" > /dev/null ||
  fail "days import beside an alarm's alert"
run_lines "button OK" "wait 3h" 'expect-text "Lunch"' "button OK" "wait 1s" "menu Desk Cardfile" \
  "wait 1s" "expect-text Bob"
page=$("$orva" days list 1986-09-01 --data "$work/data" --clock "$clock")
grep -q "Dentist" <<< "$page" && grep -q "Lunch" <<< "$page" || fail "today's page: $page"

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
