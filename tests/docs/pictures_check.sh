#!/usr/bin/env bash
# The guide's pictures are what the program shows now: pictures_check.sh ORVA SOURCE_DIR
# runs docs/make-pictures with ORVA into a fresh folder and compares every picture with the
# one committed in docs/pictures/. When the screen changed on purpose, make them again:
#   docs/make-pictures docs/pictures
set -euo pipefail

orva=$1
committed=$2/docs/pictures
made=$(mktemp -d)
trap 'rm -rf "$made"' EXIT

ORVA_BIN=$orva "$2/docs/make-pictures" "$made"

failed=0
names=$(cd "$committed" && ls -- *.png; cd "$made" && ls -- *.png)
for name in $(sort -u <<< "$names"); do
  if [[ ! -f $committed/$name ]]; then
    echo "docs/make-pictures made $name, which docs/pictures/ lacks" >&2
    failed=1
  elif [[ ! -f $made/$name ]]; then
    echo "docs/pictures/$name is no longer made by docs/make-pictures" >&2
    failed=1
  elif ! cmp -s "$committed/$name" "$made/$name"; then
    echo "docs/pictures/$name differs from what the program shows now" >&2
    failed=1
  fi
done
exit $failed
