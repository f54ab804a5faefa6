#!/usr/bin/env bash
# The command-line conventions of the program and of every subcommand, as one table of command
# lines, each with the status it must end with and a piece of what it must print (on standard
# output for status 0, else on standard error): command_lines.sh ORVA
set -uo pipefail

orva=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir folder set
echo 'wait 1s' > wait.orva
printf 'title,line1,line2,line3,line4,line5,line6,line7\r\nAdler,1,,,,,,\r\n' > one.csv
"$orva" cards import one.csv set/STANDARD > /dev/null || { echo "cannot make the set"; exit 1; }
before=$(cd set && ls -l --time-style=full-iso && md5sum ./*)

failures=0
# status | what is printed | the arguments, one word per blank
cases=(
  "0|Usage: orva|-h"
  "0|Usage: orva|--help"
  "0|orva 1.|-V"
  "0|orva 1.|--version"
  "2|unknown option '-x'|-x"
  "2|unknown option '--colour'|--colour"
  "2|--planes wants a value|--planes"
  "2|--mute takes no value|--mute=yes"
  "2|unexpected argument 'stray'|stray"
  "2|cannot read the script folder: it is a folder|--script folder"
  "2|cannot read the script none.orva: No such file or directory|--script none.orva"
  "1|cannot write the sound log /dev/full: No space left on device|--script wait.orva --data data --sound-log /dev/full"
  "0|Usage: orva cards export|cards -h"
  "0|Usage: orva days list|days --help"
  "0|orva 1.|cards -V"
  "0|Usage: orva cards export [OPTION]... SET|cards export -h"
  "0|--from DATE|days export --help"
  "0|orva 1.|days list --version"
  "2|a command is missing|cards"
  "2|'frobnicate' is no command of orva cards|cards frobnicate"
  "2|the command comes before its options|cards --format csv export set/STANDARD"
  "2|unknown option '-o'|cards export set/STANDARD -o x.csv"
  "2|unknown option '--otput'|cards export set/STANDARD --otput=x.csv"
  "2|--output wants a value: FILE|cards export set/STANDARD --output"
  "2|--truncate does not go with this command|cards export set/STANDARD --truncate"
  "2|--data does not go with this command|cards check set/STANDARD --data set"
  "2|wrong number of arguments: orva cards check SET|cards check"
  "2|wrong number of arguments|cards check set/STANDARD set/OTHER"
  "2|there is no card file set -o|cards export -- -o"
  "0|Adler|cards export --output=- set/STANDARD"
  "0|sound: 1 cards|cards check set/STANDARD"
  "2|cannot read folder: it is a folder|cards import --format csv folder set/STANDARD"
  "2|cannot read none.csv: No such file or directory|cards import none.csv set/STANDARD"
  "1|cannot write none/x.csv: No such file or directory|cards export set/STANDARD --output none/x.csv"
  "2|the folder of 'none/STANDARD' does not exist|cards check none/STANDARD"
  "2|the data folder none does not exist|days list --data none"
  "2|the data folder none does not exist|days export --data none"
  "2|the folder none for drive C does not exist|days export --drive C=none"
  "2|--from wants a date|days export --from 2026-13-01"
  "2|--from wants a value: DATE|days export --from"
)
for case in "${cases[@]}"; do
  IFS='|' read -r status text words <<< "$case"
  read -ra args <<< "$words"
  "$orva" "${args[@]}" > out.txt 2> err.txt < /dev/null
  got=$?
  shown=$([[ $status -eq 0 ]] && cat out.txt || cat err.txt)
  if [[ $got -ne $status || $shown != *"$text"* ]]; then
    echo "orva $words: status $got, wanted $status with '$text'; it printed:"
    cat out.txt err.txt
    failures=$((failures + 1))
  fi
done

# None of these made a folder or changed the set.
[[ ! -e none ]] || { echo "a command made the folder none"; failures=$((failures + 1)); }
after=$(cd set && ls -l --time-style=full-iso && md5sum ./*)
[[ $before == "$after" ]] || { echo "the set changed"; failures=$((failures + 1)); }
exit $((failures > 0))
