#!/usr/bin/env bash
# The WebAssembly build's speed against the native one's on the same work:
#   bench/web/headless_ratio.sh NATIVE_ORVA WEB_ORVA_SH [CLICKS]
# NATIVE_ORVA is build/release/app/orva, WEB_ORVA_SH build/web/node/orva.sh of the preset web.
# Both run one headless script that opens the card file and then opens and closes the Desk
# menu CLICKS times (default 3000), each a redraw of the menu and of what it covered; the time
# of the same script without the clicks is taken off. Prints each build's time per click and
# the ratio.
set -euo pipefail

native=$1
web=$2
clicks=${3:-3000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

opening='wait 1s
menu Desk Cardfile
wait 500ms
fsel C:\PLANOX\CARDFILE\STANDARD.DTA
wait 500ms
button Create
wait 500ms'
printf '%s\n' "$opening" > "$work/base.orva"
{
  printf '%s\n' "$opening"
  for ((i = 0; i < clicks; i++)); do
    printf 'click 40 9\nwait 100ms\nclick 300 300\nwait 100ms\n'
  done
} > "$work/clicks.orva"

# Seconds of one run, the best of three.
seconds() {
  local best=
  for _ in 1 2 3; do
    rm -rf "$work/data" && mkdir "$work/data"
    local start end
    start=$(date +%s.%N)
    "$1" --headless --script "$2" --data "$work/data" --mute --clock 1986-09-01T09:00
    end=$(date +%s.%N)
    best=$(echo "$end - $start" | bc -l | awk -v b="$best" '{ print (b == "" || $1 < b) ? $1 : b }')
  done
  echo "$best"
}

per_click() {
  local with without
  with=$(seconds "$1" "$work/clicks.orva")
  without=$(seconds "$1" "$work/base.orva")
  echo "($with - $without) * 1000000 / (2 * $clicks)" | bc -l
}

n=$(per_click "$native")
w=$(per_click "$web")
printf 'native: %.1f us a redraw\nweb (node): %.1f us a redraw\nratio: %.1f\n' "$n" "$w" \
  "$(echo "$w / $n" | bc -l)"
