#!/usr/bin/env bash
# Unpacks the built package into a temporary root and runs the program from there, as an installed program runs:
# it must find its program folder at ../share/veskaro and create its database in a fresh XDG_DATA_HOME, without a
# display. Usage: run-unpacked.sh <folder of the package> <version>
set -euo pipefail
deb="$1/veskaro_$2_amd64.deb"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -f "$deb" ] || fail "no package at $deb"
dpkg-deb -x "$deb" "$root/install"
echo "== contents"
dpkg-deb -c "$deb" | awk '{print $6}'

for file in usr/bin/veskaro usr/share/veskaro/image/main.jpg usr/share/veskaro/normal/送达回执.docx \
            usr/share/veskaro/Veskaro2014.pdf usr/share/applications/org.example.Veskaro.desktop \
            usr/share/metainfo/org.example.Veskaro.metainfo.xml usr/share/icons/hicolor/48x48/apps/veskaro.png \
            usr/share/icons/hicolor/128x128/apps/veskaro.png usr/share/icons/hicolor/256x256/apps/veskaro.png \
            usr/share/doc/veskaro/copyright usr/share/doc/veskaro/changelog.gz; do
  [ -e "$root/install/$file" ] || fail "the package lacks /$file"
done

echo "== control"
dpkg-deb -f "$deb" Depends Recommends
depends="$(dpkg-deb -f "$deb" Depends)"
# The linked libraries come from dpkg-shlibdeps; what the program loads at run time must be named by hand.
for package in libqt6widgets6 libzip4 libpugixml1v5 libmdb3 libsqlite3-0 libpq5 qt6-qpa-plugins qt6-translations-l10n \
               fonts-arphic-uming fonts-arphic-ukai fonts-wqy-microhei xdg-utils; do
  grep -q "$package" <<<"$depends" || fail "Depends lacks $package"
done
if grep -q libreoffice <<<"$depends"; then fail "LibreOffice is a recommendation, not a dependency"; fi

program="$root/install/usr/bin/veskaro"
export XDG_DATA_HOME="$root/data" QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY

echo "== --version"
"$program" --version | tee "$root/out"
grep -qx "veskaro $2" "$root/out" || fail "--version does not print the version"
echo "== --help"
"$program" --help | tee "$root/out"
for option in --import --ini --check --version --help; do
  grep -q -- "$option" "$root/out" || fail "--help does not list $option"
done

echo "== --check"
"$program" --check | tee "$root/out"
grep -q "程序文件夹：$root/install/usr/share/veskaro\$" "$root/out" || fail "the program folder is not ../share/veskaro"
[ -s "$XDG_DATA_HOME/veskaro/data/cy.mdb" ] || fail "no database in \$XDG_DATA_HOME/veskaro/data"
[ "$(stat -c %a "$XDG_DATA_HOME/veskaro")" = 700 ] || fail "the data folder is readable by others"
# A second run opens the database it made.
"$program" --check >/dev/null || fail "the second run does not open the database of the first"

echo "== a program folder with a file missing"
rm "$root/install/usr/share/veskaro/normal/送达回执.docx"
if "$program" --check 2>"$root/err"; then fail "--check passed without normal/送达回执.docx"; fi
grep -q "送达回执.docx" "$root/err" || fail "--check does not name the missing file"
echo "ok"
