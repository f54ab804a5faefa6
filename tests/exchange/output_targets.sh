#!/usr/bin/env bash
# Every writer of the commands onto every kind of target, as one table: standard output into
# a pipe, a file, the always-full device; --output onto a file through a symbolic link, a FIFO
# read by another process, the full device. Each must give the same bytes as into the pipe, or
# end with status 1 and the reason; a link stays a link, a FIFO a FIFO and a device a device.
# output_targets.sh ORVA
set -uo pipefail

orva=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Several hundred cards, so that every export is larger than any buffer of stdio.
{
  echo 'title,line1,line2,line3,line4,line5,line6,line7'
  for i in $(seq 1 400); do echo "Card $i,Tel work 0711 $i,line two,,,,,"; done
} > cards.csv
mkdir set vdir
"$orva" cards import cards.csv set/STANDARD > /dev/null || { echo "cannot make the set"; exit 1; }
cat > days.ics << 'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//output test//EN
BEGIN:VEVENT
UID:dentist@output-test
DTSTAMP:20270101T000000Z
DTSTART:20270104T090000
SUMMARY:Dentist
END:VEVENT
END:VCALENDAR
ICS
days=(--data data --clock 2027-01-04T08:00)
"$orva" days import days.ics "${days[@]}" > /dev/null || { echo "cannot make the day files"; exit 1; }

# The full device: a node of its own where this process may make one, so that a writer that
# replaced it would replace nothing of the computer's.
full=/dev/full
mknod full c 1 7 2> /dev/null && full=$work/full

# name | the command's words; --output TARGET is added for those that take it
writers=(
  "cards export csv|cards export set/STANDARD --format csv"
  "cards export vcard|cards export set/STANDARD --format vcard --data data"
  "cards export vcard3|cards export set/STANDARD --format vcard3 --data data"
  "cards export json|cards export set/STANDARD --format json"
  "days export|days export ${days[*]}"
  "days list|days list 2027-01-04 ${days[*]}"
  "cards check|cards check set/STANDARD"
  "cards import|cards import --skip-existing cards.csv set/STANDARD"
  "sync --dry-run|sync --contacts vdir --dry-run ${days[*]}"
  "help|--help"
)
# The export's time stamp is the only line that may differ from one run to the next.
same() { diff <(grep -v '^DTSTAMP:' "$1") <(grep -v '^DTSTAMP:' "$2") > /dev/null; }

for writer in "${writers[@]}"; do
  IFS='|' read -r name words <<< "$writer"
  read -ra args <<< "$words"
  "$orva" "${args[@]}" 2> err | cat > piped
  [[ ${PIPESTATUS[0]} -eq 0 && -s piped ]] || { fail "$name into a pipe: $(cat err)"; continue; }

  "$orva" "${args[@]}" > file 2> err
  [[ $? -eq 0 ]] && same piped file || fail "$name into a file: $(cat err)"

  "$orva" "${args[@]}" > "$full" 2> err
  status=$?
  [[ $status -eq 1 && $(cat err) == *"No space left on device"* ]] ||
    fail "$name onto the full device: status $status, $(cat err)"

  [[ $name == "cards export"* || $name == "days export" ]] || continue
  echo old > target && chmod 600 target && ln -sf target link
  "$orva" "${args[@]}" --output link 2> err
  [[ $? -eq 0 && -L link && $(readlink link) == target ]] || fail "$name --output link: $(cat err)"
  same piped target || fail "$name --output link: the file it names is not the output"
  [[ $(stat -c %a target) == 600 ]] || fail "$name --output link: the file lost its permissions"

  rm -f fifo && mkfifo fifo
  timeout 20 cat fifo > read &
  reader=$!
  "$orva" "${args[@]}" --output fifo 2> err
  status=$?
  wait $reader
  [[ $status -eq 0 && -p fifo ]] && same piped read || fail "$name --output fifo: $(cat err)"

  "$orva" "${args[@]}" --output "$full" 2> err
  status=$?
  [[ $status -eq 1 && $(cat err) == *"cannot write $full: No space left on device"* ]] ||
    fail "$name --output the full device: status $status, $(cat err)"
  [[ -c $full ]] || { fail "$name --output replaced the full device"; exit 1; }
done
# A folder of vCards where a card's file is a FIFO: refused, nothing changed, no hang.
"$orva" cards export set/STANDARD --data data --output cards/ || fail "cards export --output cards/"
victim=$(ls cards | head -n 1)
rm "cards/$victim" && mkfifo "cards/$victim"
timeout 20 "$orva" cards export set/STANDARD --data data --output cards/ 2> err
status=$?
[[ $status -eq 1 && $(cat err) == *"$victim: it is no regular file"* && -p cards/$victim ]] ||
  fail "cards export onto a folder holding a FIFO: status $status, $(cat err)"

ls ./*.orva-* 2> /dev/null && fail "a temporary file was left behind"
exit $((failures > 0))
