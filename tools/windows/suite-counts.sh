#!/usr/bin/env bash
# The counts of each suite that ran under Wine beside its count on Linux:
#   tools/windows/suite-counts.sh LINUX_BUILD WINDOWS_BUILD
# Under Wine a suite runs as one or a few processes (GoogleTest shards), each writing
# WINDOWS_BUILD/wine-results/<suite>[.<shard>].xml; on Linux CTest runs each test on its
# own, and the count is the tests the Linux program lists. Skipped under Wine: POSIX
# only (the README lists them).
set -euo pipefail
linux=$1
windows=$2
results=$windows/wine-results
[ -d "$results" ] || { echo "no results under $results" >&2; exit 1; }

# GoogleTest's XML: one <testcase> a test; a skipped one says result="skipped", a
# failed one holds one or more <failure>s. Prints: ran skipped failed.
count() {
    awk '/<testcase /{ran++; failing=0; if ($0 ~ /result="skipped"/) skipped++}
         /<failure /{if (!failing) failed++; failing=1}
         END{print ran + 0, skipped + 0, failed + 0}' "$@"
}

printf '%-24s %8s %8s %8s %8s %8s\n' suite Linux Wine passed skipped failed
suites=$(find "$results" -name '*.xml' -printf '%f\n' | sed -E 's/(\.[0-9]+)?\.xml$//' | sort -u)
for suite in $suites; do
    files=()
    for file in "$results/$suite".xml "$results/$suite".[0-9]*.xml; do
        [ -e "$file" ] && files+=("$file")
    done
    read -r ran skipped failed < <(count "${files[@]}")
    program=$(find "$linux/tests" -maxdepth 2 -type f -name "$suite" -perm -u+x | head -n 1)
    on_linux=-
    if [ -n "$program" ]; then
        on_linux=$("$program" --gtest_list_tests | grep -c '^  ' || true)
    fi
    printf '%-24s %8s %8s %8s %8s %8s\n' "$suite" "$on_linux" "$ran" \
        "$((ran - skipped - failed))" "$skipped" "$failed"
done
