#!/usr/bin/env bash
# Start-up removes the day files of the month three months back, all 31 day names of it with
# their temporary copies, and leaves every other file: startup_cleanup.sh ORVA
set -euo pipefail

orva=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 1s\n' > "$work/start.orva"

# start-up date, the month whose files go (MM, YY), the files that stay
check() {
  local clock=$1 gone_month=$2 gone_year=$3
  shift 3
  rm -rf "$work/data" "$work/cwd"
  mkdir -p "$work/data/C/PLANOX/TIMFILE" "$work/cwd"
  local dir=$work/data/C/PLANOX/TIMFILE
  for day in 01 15 28 30 31; do
    echo page > "$dir/00$day$gone_month$gone_year"
  done
  # what an interrupted store leaves beside a day file goes with it
  echo page > "$dir/0015$gone_month$gone_year.TMP"
  for name in "$@"; do
    echo page > "$dir/$name"
  done
  (cd "$work/cwd" && "$orva" --headless --script "$work/start.orva" --data "$work/data" \
    --clock "$clock")
  local left
  left=$(cd "$dir" && ls | sort | tr '\n' ' ')
  local want
  want=$(printf '%s\n' "$@" | sort | tr '\n' ' ')
  if [[ $left != "$want" ]]; then
    echo "started $clock: left '$left', expected '$want'" >&2
    exit 1
  fi
}

check 1987-01-15T09:00 10 86 00150986 00150986.TMP 00011186 00311286 00000100
check 1988-03-01T09:00 12 87 00291187 00010188
check 1986-04-30T09:00 01 86 00311285 00010286 00000100
echo "startup_cleanup: ok"
