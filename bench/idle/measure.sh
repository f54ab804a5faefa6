#!/usr/bin/env bash
# The idle cost of the interactive program: the CPU seconds it uses over 30 s in which nobody
# touches it, in a window under Xvfb. The aim is below 1 % of one core.
#
#   bench/idle/measure.sh [ORVA] [SECONDS]     (default build/release/app/orva, 30)
#
# Not part of the tests: it takes half a minute and measures this machine.
set -euo pipefail

orva=${1:-build/release/app/orva}
seconds=${2:-30}
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$orva" "$seconds"
fi

data=$(mktemp -d)
SDL_AUDIODRIVER=dummy "$orva" --data "$data" --mute --clock 1986-09-01T09:00 &
pid=$!
trap 'kill "$pid" 2> /dev/null || true; wait "$pid" 2> /dev/null || true; rm -rf "$data"' EXIT

cpu_ticks() { # user + system time of the whole process, all threads
  awk '{ print $14 + $15 }' "/proc/$pid/stat"
}

sleep 5 # start-up and its first redraws are not idle time
before=$(cpu_ticks)
sleep "$seconds"
after=$(cpu_ticks)
hz=$(getconf CLK_TCK)

awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" 'BEGIN {
  cpu = t / hz; share = 100 * cpu / s
  printf "idle: %.2f CPU seconds in %d s = %.2f %% of one core (aim: below 1 %%)\n", cpu, s, share
  exit share < 1 ? 0 : 1
}'
