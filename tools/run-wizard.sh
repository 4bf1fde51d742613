#!/usr/bin/env bash
# Everything from a fresh Debian 12 machine: install, build, start the wizard.
# The working directory stays the caller's: the import file is written there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh"
exec "$root/build/fixora-druv-export" "$@"
