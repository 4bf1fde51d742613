#!/usr/bin/env bash
# Fuzzes the INI reader, the 32-bit integer conversion with FormatDate, and escape
# with libFuzzer (clang from Debian), each for a bounded time. Not part of CI.
# An input that crashes a target or trips a sanitizer is kept in
# tests/fuzz/regressions/TARGET/, which the ordinary build replays as a test.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    echo "usage: tools/fuzz.sh [SECONDS_PER_TARGET [TARGET...]]    targets: ini conversion escape" >&2
    exit 2
}

declare -A sources=(
    [ini]=source/ini_file.cpp
    [conversion]=export/conversions.cpp
    [escape]=export/conversions.cpp
)

case "${1:-}" in
    -h | --help) usage ;;
esac
seconds=${1:-60}
[[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "not a number of seconds: $seconds" >&2; usage; }
shift $(($# > 0 ? 1 : 0))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ini conversion escape)
for target in "${targets[@]}"; do
    [ -n "${sources[$target]:-}" ] || { echo "unknown target: $target" >&2; usage; }
done

# clang and its libFuzzer runtime, from Debian; only this script needs them.
missing=()
for package in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=()
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# shellcheck disable=SC2054  # the commas belong to clang's one -fsanitize option
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
    -Icommon -Isource -Iexport)
out=build-fuzz
failed=()

for target in "${targets[@]}"; do
    mkdir -p "$out/corpus/$target" "tests/fuzz/regressions/$target"
    # Every layer's code stands on common/.
    clang++ "${flags[@]}" "tests/fuzz/${target}_fuzz.cpp" "${sources[$target]}" common/*.cpp \
        -o "$out/${target}_fuzz"
    echo "== $target: $seconds s"
    # The working corpus grows in build-fuzz/; the seeds and kept cases start it.
    status=0
    "$out/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="tests/fuzz/regressions/$target/" \
        "$out/corpus/$target" "tests/fuzz/seeds/$target" "tests/fuzz/regressions/$target" \
        >"$out/$target.log" 2>&1 || status=$?
    grep -E '^(stat::number_of_executed_units|stat::new_units_added|SUMMARY|==[0-9]+==ERROR)|Done [0-9]+ runs' \
        "$out/$target.log" || true
    [ "$status" -eq 0 ] || failed+=("$target")
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "findings in: ${failed[*]} (inputs in tests/fuzz/regressions/, logs in $out/)" >&2
    exit 1
fi
echo "no findings"
