#!/usr/bin/env bash
# Renders the main window after an export of the demo DRUV folder into docs/main-window.png.
#   tools/screenshot.sh [BUILD_DIR]      (default: build/, built first by tools/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
[ $# -ge 1 ] || tools/build.sh
build=$(cd "$build" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The export's file goes into the working directory; keep it out of the tree.
cd "$work"
QT_QPA_PLATFORM=offscreen "$build/main-window-screenshot" "$build/demo/druv" \
    "Demo serwis (SQLite): druv.db" "$root/docs/main-window.png"
echo "wrote docs/main-window.png"
