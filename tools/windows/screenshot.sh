#!/usr/bin/env bash
# Pictures of the Windows build's main window under Wine, after tools/windows/build.sh:
#   docs/main-window-wine.png        after an export of the demo folder, rendered offscreen
#                                    (as tools/screenshot.sh does for the Linux build)
#   docs/main-window-wine-xvfb.png   the packaged wizard as it opens, in a real window of
#                                    the windows platform plugin on a virtual X screen
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
# shellcheck source=deps-folders.sh
. tools/windows/deps-folders.sh
windows_deps
# shellcheck source=wine-env.sh
. tools/windows/wine-env.sh
export LC_ALL=C.UTF-8
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }
work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
    wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

cd "$work"
QT_QPA_PLATFORM=offscreen "$root/tools/windows/wine-run.sh" "$root/build-windows/main-window-screenshot.exe" \
    "$(windows_path "$root/build-windows/demo/druv")" "Demo serwis (SQLite): druv.db" \
    "$(windows_path "$root/docs/main-window-wine.png")"
echo "wrote docs/main-window-wine.png"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 800x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 2
DISPLAY=$display wine "$root/build-windows/package/fixora-druv-export.exe" >/dev/null 2>&1 &
wizard=$!
sleep "${FIXORA_SCREENSHOT_WAIT:-15}"
# The window is centred on a black screen: keep only the window.
import -display "$display" -window root -trim +repage "$root/docs/main-window-wine-xvfb.png"
kill "$wizard" 2>/dev/null || true
echo "wrote docs/main-window-wine-xvfb.png"
