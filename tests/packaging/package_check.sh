#!/usr/bin/env bash
# The Debian package of the build: cpack makes orva-desk_*.deb holding the program, its desktop
# entry, icons, manual page and completion, depending on the package of every library the
# program links; apt-get installs it; the installed orva gives its version, runs a headless
# script into the default data folder and lists the day it wrote; the package goes again at the
# end. It installs as root (or through sudo without a password) and skips itself only when it
# cannot, or when orva-desk is installed already and would be lost. One run at a time on this
# computer: the runs of other builds wait for the lock. package_check.sh BUILD_DIR
set -uo pipefail

build=$(realpath "$1")
work=$(mktemp -d)
as_root=()
installed=no
cleanup() {
  [[ $installed == yes ]] && "${as_root[@]}" apt-get purge -y -q orva-desk > /dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [[ $(id -u) -ne 0 ]]; then
  sudo -n true 2> /dev/null || { echo "cannot install packages here: not root, no sudo"; exit 77; }
  as_root=(sudo -n)
fi
lock=/tmp/orva-desk-package-test.lock
[[ -e $lock ]] || : > "$lock"
exec 9< "$lock"
flock -w 900 9 || { echo "another run of this test held its lock for 15 minutes"; exit 1; }
if dpkg-query -W -f='${Status}' orva-desk 2> /dev/null | grep -q "install ok installed"; then
  echo "orva-desk is installed on this computer; the test would replace it"
  exit 77
fi

cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
debs=("$work"/pkg/orva-desk_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "no orva-desk_*.deb: ${debs[*]}"; exit 1; }
deb=${debs[0]}

# The files, and a dependency for each library the program links: the package that holds it
# on this computer.
contents=$(dpkg-deb -c "$deb")
for file in usr/bin/orva usr/share/applications/orva.desktop usr/share/orva/orva-background.desktop \
    usr/share/man/man1/orva.1.gz \
    usr/share/bash-completion/completions/orva usr/share/icons/hicolor/{32x32,48x48,64x64,128x128,256x256}/apps/orva.png; do
  grep -q " \./$file\$" <<< "$contents" || fail "the package has no $file"
done
depends=$(dpkg-deb -f "$deb" Depends)
dpkg-deb -x "$deb" "$work/root"
libraries=$(ldd "$work/root/usr/bin/orva")
while read -r soname; do
  library=$(awk -v name="$soname" '$1 == name && $3 ~ /^\// { print $3 }' <<< "$libraries")
  [[ -n $library ]] || { fail "ldd does not find $soname"; continue; }
  owner=$(dpkg -S "$library" 2> /dev/null || dpkg -S "/usr$library" 2> /dev/null ||
          dpkg -S "$(realpath "$library")" 2> /dev/null)
  package=${owner%%:*}
  [[ -n $package ]] || { fail "no package holds $library"; continue; }
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends ($depends) does not name $package, which holds $library"
done < <(readelf -d "$work/root/usr/bin/orva" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')

installed=yes
if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
    -o DPkg::Lock::Timeout=300 "$deb" > "$work/apt.log" 2>&1; then
  cat "$work/apt.log"
  exit 1
fi
[[ $(dpkg -S /usr/bin/orva 2> /dev/null) == "orva-desk: /usr/bin/orva" ]] ||
  fail "/usr/bin/orva is not orva-desk's"

version=$(dpkg-deb -f "$deb" Version)
[[ $(/usr/bin/orva --version) == "orva $version" ]] || fail "orva --version: $(/usr/bin/orva --version)"
export HOME=$work/home
mkdir -p "$HOME"
cd "$work" || exit 1
cat > planner.orva << 'SCRIPT'
wait 1s
menu Desk Calender
wait 1s
click 288 200
wait 1s
expect-text "Monday,  1.September 1986"
key Tab
type Dentist
button EXIT
SCRIPT
/usr/bin/orva --headless --script planner.orva --clock 1986-09-01T09:00 || fail "the script failed"
[[ -f $HOME/.local/share/orva/C/PLANOX/TIMFILE/00010986 ]] ||
  fail "the script wrote no day file into the default data folder"
listed=$(/usr/bin/orva days list 1986-09-01 --clock 1986-09-01T09:00)
[[ $listed == *Dentist* ]] || fail "orva days list: $listed"
exit $((failures > 0))
