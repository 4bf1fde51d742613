#!/usr/bin/env bash
# Checks a .deb from tools/package-linux.sh: the programs, the menu entry and the icon
# are in it, the programs start and tell their version, and it depends on the libraries
# and Qt plugins the programs load.
set -euo pipefail
deb=$1
failed=0
fail() { echo "FAILED: $*"; failed=1; }
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/fixora-druv-export ./usr/bin/headless-export \
    ./usr/share/applications/fixora-druv-export.desktop \
    ./usr/share/icons/hicolor/64x64/apps/fixora-druv-export.png; do
    grep -qx "$path" <<<"$contents" || fail "$deb lacks $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libmariadb3 libsqlite3-0 qt6-qpa-plugins; do
    grep -q "$package" <<<"$depends" || fail "$deb does not depend on $package: $depends"
done
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
version=$(dpkg-deb -f "$deb" Version)
for program in fixora-druv-export headless-export; do
    actual=$("$root/usr/bin/$program" --version)
    [ "$actual" = "$program $version" ] || fail "$program --version says \"$actual\""
done
[ "$failed" = 0 ] && echo "Linux package: $(basename "$deb") checked"
exit "$failed"
