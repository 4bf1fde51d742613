#!/usr/bin/env bash
# Renders the main window after an export of the demo DRUV folder into docs/main-window.png.
#   tools/screenshot.sh [BUILD_DIR]      (default: build/, built first by tools/build.sh)
# The picture is the same on every run and every machine: the demo folder is copied to
# one fixed path and the export is written beside it, so no build or temporary folder
# name reaches the window or its log.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
[ $# -ge 1 ] || tools/build.sh
build=$(cd "$build" && pwd)
[ -d "$build/demo/druv" ] || { echo "no demo DRUV folder in $build (build the target demo)" >&2; exit 1; }

demo=/tmp/fixora-demo
# One run at a time owns the fixed folder.
exec 9>"$demo.lock"
flock 9
rm -rf "$demo"
trap 'rm -rf "$demo"' EXIT
mkdir -p "$demo"
cp -R "$build/demo/druv" "$demo/DRUV"
# The export's file goes into the working directory, which is the fixed folder too.
cd "$demo"
QT_QPA_PLATFORM=offscreen "$build/main-window-screenshot" "$demo/DRUV" \
    "Demo serwis (SQLite): druv.db" "$root/docs/main-window.png"
echo "wrote docs/main-window.png"
