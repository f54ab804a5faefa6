#!/usr/bin/env bash
# The card folder taken away while the card window is open: the next edit's write fails, the
# user is shown an alert, and no file of the set appears again: vanishing_set.sh ORVA
set -uo pipefail

orva=$(realpath "$1")
work=$(mktemp -d)
trap 'exec 3>&-; kill "$pid" 2> /dev/null; rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir data
mkfifo lines
timeout 60 "$orva" --script - --data data --clock 1986-09-01T09:00 < lines > out.txt 2> err.txt &
pid=$!
exec 3> lines

# Waits (at most 10 s) until the program has run every line sent so far.
sent=0
settle() {
  sent=$((sent + 1))
  echo "dump step$sent.json" >&3
  for _ in $(seq 100); do
    [[ -s step$sent.json ]] && return 0
    sleep 0.1
  done
  echo "the program did not get to step $sent"; cat err.txt; exit 1
}

cat >&3 <<'LINES'
wait 1s
menu Desk Cardfile
fsel C:\PLANOX\CARDFILE\STANDARD.DTA
button Create
menu Card "New card"
type Anna
key Return
wait 200ms
menu Card "New card"
type Bert
key Return
wait 200ms
LINES
settle
folder=data/C/PLANOX/CARDFILE
[[ -f $folder/STANDARD.DTA ]] || { echo "the set was not made"; exit 1; }
rm -rf "$folder"

# Line 1 of the card in front typed; a click on the card behind ends the edit and writes it.
cat >&3 <<'LINES'
key Return
type lost line
click 120 281
wait 500ms
expect-text "cannot be found"
LINES
settle
echo "quit" >&3
exec 3>&-
wait "$pid"
status=$?
[[ $status -eq 0 ]] || { echo "the run ended with status $status:"; cat err.txt; exit 1; }
[[ ! -e $folder ]] || { echo "files of the removed set appeared again:"; ls -R "$folder"; exit 1; }
