#!/usr/bin/env bash
# Everything from a fresh Debian 12 machine: install, build, run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
tools/check-style.sh
tools/build.sh -DFIXORA_BUILD_TESTS=ON "$@"

# The core's tests and the kept fuzz inputs once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build of their own (about two minutes on 2 cores).
cmake -S . -B build-sanitize -G Ninja -DFIXORA_SANITIZE=ON -DFIXORA_BUILD_APP=OFF >/dev/null
cmake --build build-sanitize -j"$(nproc)" --target core_tests fuzz_replay_ini fuzz_replay_conversion fuzz_replay_escape
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1
build-sanitize/tests/core_tests --gtest_brief=1
for target in ini conversion escape; do
    build-sanitize/tests/fuzz/fuzz_replay_$target tests/fuzz/seeds/$target tests/fuzz/regressions/$target
done
unset ASAN_OPTIONS UBSAN_OPTIONS

# The import file's writer thread under ThreadSanitizer: the core's tests (the export and
# the writer thread with a slow or failing stand-in) and the fault tests, whose runner
# writes every file through it (about four minutes on 2 cores, the build included). Qt,
# not built with it, is outside what it watches (tools/tsan-suppressions.txt).
export TSAN_OPTIONS="halt_on_error=1 suppressions=$PWD/tools/tsan-suppressions.txt"
cmake -S . -B build-tsan -G Ninja -DFIXORA_SANITIZE_THREADS=ON -DFIXORA_BUILD_TESTS=ON >/dev/null
cmake --build build-tsan -j"$(nproc)" --target core_tests fault_tests headless-export without-tmpfile
build-tsan/tests/core_tests --gtest_brief=1
# Not the config.ini cases: their address-space limit (prlimit --as) leaves ThreadSanitizer's
# shadow memory no room.
QT_QPA_PLATFORM=offscreen build-tsan/tests/faults/fault_tests --gtest_brief=1 \
    --gtest_filter=-Cases/ConfigFaultTest.*
unset TSAN_OPTIONS

# The whole output kept: a Qt Test program's count is its last line.
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --timeout 600 \
    --output-junit suites.xml --test-output-size-passed 1000000)
tools/suite-counts.sh build build/suites.xml >build/suite-counts.tsv

# The Linux package, built without the tests: what it installs and what it depends on.
tools/package-linux.sh >/dev/null
tools/check-linux-package.sh build-package/*.deb

# The Windows package, cross-built and tested under Wine. The first run on a machine
# builds the cached Windows dependencies (Qt takes most of an hour on 2 cores), unless a
# kept archive of them matches (FIXORA_WINDOWS_DEPS_ARCHIVES, which .ci/run sets).
# FIXORA_WINDOWS=0 leaves it out, for a quick run on a developer's machine.
windows_status=0
windows_counts=
if [ "${FIXORA_WINDOWS:-1}" != 0 ]; then
    tools/windows/build.sh
    rm -f build-windows/suite-counts.tsv
    tools/windows/test.sh || windows_status=$?
    windows_counts=build-windows/suite-counts.tsv
fi

echo "== every suite's count"
tools/suite-counts.sh --table build/suite-counts.tsv "$windows_counts"
exit "$windows_status"
