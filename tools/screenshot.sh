#!/usr/bin/env bash
# Renders the main window at each step of a demo run into docs/, for the README:
#   docs/step-1-browse.png    after "Przeglądaj"
#   docs/step-2-entry.png     the demo entry chosen
#   docs/step-3-connect.png   after "Polącz": the status grid
#   docs/step-4-status.png    the status chooser, opened by a double-click on a grid row
#   docs/main-window.png      after "Dalej": the export's log
#   tools/screenshot.sh [BUILD_DIR]      (default: build/, built first by tools/build.sh)
# The pictures are the same on every run and every machine: the demo folder is copied to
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
for picture in step-1-browse:browse step-2-entry:entry step-3-connect:connect \
    step-4-status:status main-window:export; do
    QT_QPA_PLATFORM=offscreen "$build/main-window-screenshot" "$demo/DRUV" \
        "Demo serwis (SQLite): druv.db" "$root/docs/${picture%%:*}.png" "${picture#*:}"
    echo "wrote docs/${picture%%:*}.png"
done
