#!/usr/bin/env bash
# Builds the fuzz targets for libFuzzer (clang, AddressSanitizer and UndefinedBehaviorSanitizer)
# in build/fuzz-run and runs them side by side for the given time, each seeded with its corpus from
# tests/fuzz/corpus.
# Prints, per target, how many inputs it ran, the inputs that were slow, and whether it found a
# crash; exits 1 when one did (a slow input is no crash).
#
#   bench/fuzz/run.sh [SECONDS] [TARGET...]     default 60 seconds, every target
#
# New inputs go to build/fuzz-run/corpus/TARGET, crashes to build/fuzz-run/crashes/TARGET,
# libFuzzer's output to build/fuzz-run/logs/TARGET.log; the source tree is left alone.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-60}
shift || true
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [SECONDS] [TARGET...]" >&2; exit 2; }

build=build/fuzz-run
# The targets' temporary drives see an fsync at every close; memory-backed, that costs nothing.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORVA_FUZZ=ON \
      -DORVA_SDL=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-Wno-unknown-warning-option \
      > /dev/null
if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  # Each NAME_fuzz.cpp that the tree builds (some need modules that may not build yet).
  built=$(cmake --build "$build" --target help)
  targets=()
  for source in tests/fuzz/*_fuzz.cpp; do
    t=$(basename "$source" _fuzz.cpp)
    grep -qx "\.\.\. fuzz_$t" <<< "$built" && targets+=("$t")
  done
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" > "$build/build.log" 2>&1 ||
  { cat "$build/build.log" >&2; exit 1; }

# The targets run side by side, one process each; the summary follows when all have ended.
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/crashes/$t" "$build/logs"
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$t/" "$build/corpus/$t" "tests/fuzz/corpus/$t" \
      > "$build/logs/$t.log" 2>&1 &
done
wait || true

found=0
for t in "${targets[@]}"; do
  log=$build/logs/$t.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  # libFuzzer writes an input that merely took long (slow-unit-*) the same way as a crash; it is
  # named, and the run goes on.
  slow=$(sed -n 's/.*Test unit written to \(.*slow-unit-.*\)/\1/p' "$log")
  artifact=$(sed -n 's/.*Test unit written to //p' "$log" | grep -v 'slow-unit-' | tail -1 || true)
  if [[ -n $slow ]]; then
    echo "$t: $(wc -l <<< "$slow") slow input(s), the last $(tail -1 <<< "$slow")"
  fi
  if [[ -z $artifact ]] && grep -q '^Done [0-9]* runs' "$log"; then
    echo "$t: ${runs:-?} inputs in ${seconds} s, no crash"
  else
    found=1
    echo "$t: CRASH after ${runs:-?} inputs: ${artifact:-see $log}"
    grep -m1 -E '^(==[0-9]+==ERROR|.*runtime error|SUMMARY|[a-z ]+: )' "$log" || true
  fi
done
exit $found
