#!/usr/bin/env bash
# Everything from a fresh Debian 12 machine: install what the wizard needs (not the
# tests' server or GoogleTest), build it without the tests into build-wizard/, start it.
# The working directory stays the caller's: the import file is written there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" --wizard
cmake -S "$root" -B "$root/build-wizard" -G Ninja -DFIXORA_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build-wizard" -j"$(nproc)" --target fixora-druv-export demo
exec "$root/build-wizard/fixora-druv-export" "$@"
