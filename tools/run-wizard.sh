#!/usr/bin/env bash
# Everything from a fresh Debian 12 machine: install, build, start the wizard.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
if [ -x build/fixora-druv-export ]; then
    exec build/fixora-druv-export
fi
# Until the windows exist: the same steps without them, on the demo DRUV folder.
build/headless-export build/demo/druv "Demo serwis (SQLite): druv.db"
