#!/usr/bin/env bash
# Runs one headless script as a test: run_script.sh ORVA ORVA_TESTACC SCRIPT.orva
#
# Leading comment lines of the script may say:
#   # orva: OPTIONS      the program's options; --program testacc picks the test accessory
#   # status: N          the exit status the run must end with (default 0)
#   # stderr: TEXT       text the run's standard error must contain
# The run gets a fresh --data folder and a fresh working directory. Afterwards every file
# under NAME.expect/ must equal the file of the same relative path in the data folder, and
# NAME.check (sh or python3) runs with the data folder and the working directory and must
# exit 0; Python checks fail through checking.require, never assert, so they hold under -O.
set -euo pipefail

orva=$(realpath "$1")
testacc=$(realpath "$2")
script=$(realpath "$3")
scripts=$(dirname "$(realpath "$0")")
base=${script%.orva}

program=$orva
options=()
want_status=0
want_stderr=()
while IFS= read -r line; do
  case $line in
    "# orva:"*)
      read -r -a words <<< "${line#"# orva:"}"
      for ((i = 0; i < ${#words[@]}; i++)); do
        if [[ ${words[i]} == --program ]]; then
          i=$((i + 1))
          case ${words[i]:-} in
            testacc) program=$testacc ;;
            orva) program=$orva ;;
            *) echo "$script: unknown --program '${words[i]:-}'" >&2; exit 1 ;;
          esac
        else
          options+=("${words[i]}")
        fi
      done ;;
    "# status:"*) want_status=$(echo "${line#"# status:"}" | tr -d ' ') ;;
    "# stderr:"*) want_stderr+=("${line#"# stderr: "}") ;;
    "#"*) ;;
    *) break ;;
  esac
done < "$script"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data" "$work/cwd"

status=0
(cd "$work/cwd" && "$program" --headless --script "$script" --data "$work/data" \
  ${options[@]+"${options[@]}"}) 2> "$work/stderr" || status=$?
cat "$work/stderr" >&2

failed=0
if [[ $status != "$want_status" ]]; then
  echo "$script: ended with status $status, expected $want_status" >&2
  failed=1
fi
for text in ${want_stderr[@]+"${want_stderr[@]}"}; do
  if ! grep -qF -- "$text" "$work/stderr"; then
    echo "$script: standard error lacks '$text'" >&2
    failed=1
  fi
done

if [[ -d $base.expect ]]; then
  while IFS= read -r -d '' file; do
    rel=${file#"$base.expect/"}
    if [[ ! -f $work/data/$rel ]]; then
      echo "$script: the run left no $rel" >&2
      failed=1
    elif ! cmp -s "$file" "$work/data/$rel"; then
      echo "$script: $rel differs from the expected file:" >&2
      cmp "$file" "$work/data/$rel" >&2 || true
      failed=1
    fi
  done < <(find "$base.expect" -type f -print0 | sort -z)
fi

if [[ -e $base.check ]]; then
  if [[ $(head -n 1 "$base.check") == *python* ]]; then
    # The checks share checking.py beside this file, and leave no bytecode cache in the tree.
    check=(env "PYTHONPATH=$scripts${PYTHONPATH:+:$PYTHONPATH}" PYTHONDONTWRITEBYTECODE=1
           python3 "$base.check")
  else
    check=(sh "$base.check")
  fi
  if ! "${check[@]}" "$work/data" "$work/cwd"; then
    echo "$script: $(basename "$base.check") failed" >&2
    failed=1
  fi
fi

exit $failed
