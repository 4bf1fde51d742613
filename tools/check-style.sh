#!/usr/bin/env bash
# The house checks that need no build: every C++ file in the committed .clang-format
# style, every shell script shellcheck clean. Fix a format finding with
#   git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
git ls-files -z '*.sh' | xargs -0 shellcheck -x -P SCRIPTDIR
echo "style: clang-format and shellcheck clean"
