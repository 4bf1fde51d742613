#!/usr/bin/env bash
# Everything from a fresh Debian 12 machine: install, build, start the wizard.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/build.sh
exec build/fixora-druv-export
