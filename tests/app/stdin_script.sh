#!/bin/sh
# --script - reads the commands from standard input; a failing line there is named "stdin".
set -u
program=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
printf 'wait 1s\nexpect-text Desk\n' | "$program" --script - --data "$data" || exit 1
err=$(printf 'wait 1s\nexpect-text Nowhere\n' | "$program" --script - --data "$data" 2>&1)
test $? -eq 1 || { echo "a failing line did not end with status 1"; exit 1; }
case $err in
  *"stdin:2: the text 'Nowhere' is not on the screen"*) ;;
  *) echo "unexpected message: $err"; exit 1 ;;
esac
