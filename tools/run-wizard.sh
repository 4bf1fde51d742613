#!/usr/bin/env bash
# Everything from a fresh Debian 12 machine: install what the wizard needs (not the
# tests' server or GoogleTest), build it without the tests into build-wizard/, start it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --wizard
cmake -S . -B build-wizard -G Ninja -DFIXORA_BUILD_TESTS=OFF >/dev/null
cmake --build build-wizard -j"$(nproc)" --target fixora-druv-export demo
exec build-wizard/fixora-druv-export
