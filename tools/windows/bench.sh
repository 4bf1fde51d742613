#!/usr/bin/env bash
# The export of the benchmark's large SQLite database (default 200,000 repairs, 50,000
# clients) by the Linux headless runner and by the Windows one under Wine, in
# alternating rounds; prints the medians and their ratio. Not a test: Wine's cost is
# a figure to write down, not a target.
#   tools/windows/bench.sh [--repairs N] [--clients N] [--rounds N]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
repairs=200000 clients=50000 rounds=3
while [ $# -gt 0 ]; do
    case $1 in
        --repairs) repairs=$2; shift 2 ;;
        --clients) clients=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
FIXORA_WINDOWS_DEPS=$(tools/windows/deps.sh | tail -n 1)
export FIXORA_WINDOWS_DEPS
# shellcheck source=wine-env.sh
. tools/windows/wine-env.sh
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }
work=$(mktemp -d)
trap 'rm -rf "$work"; wineserver -k 2>/dev/null || true' EXIT

mkdir -p "$work/druv" "$work/out"
"$root/build/generate-druv" --sqlite "$work/druv/bench.db" --repairs "$repairs" --clients "$clients" >/dev/null
printf '[db_0]\r\ndescription=bench\r\ndatabase=bench.db\r\nengine=SQLite\r\ndbfile=bench.db\r\n' >"$work/druv/config.ini"

seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null || { echo "the export failed: $*" >&2; exit 1; }
    end=$(date +%s.%N)
    awk "BEGIN {printf \"%.2f\", $end - $start}"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
linux_times=() windows_times=()
for ((round = 1; round <= rounds; round++)); do
    linux_times+=("$(cd "$work/out" && seconds "$root/build/headless-export" "$work/druv" "bench: bench.db")")
    windows_times+=("$(cd "$work/out" && seconds wine "$root/build-windows/package/headless-export.exe" \
        "$(windows_path "$work/druv")" "bench: bench.db")")
done
linux=$(printf '%s\n' "${linux_times[@]}" | median)
windows=$(printf '%s\n' "${windows_times[@]}" | median)
echo "repairs $repairs, clients $clients, $rounds rounds; load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Linux export:          $linux s (rounds: ${linux_times[*]})"
echo "Windows under Wine:    $windows s (rounds: ${windows_times[*]})"
echo "import file:           $(stat -c %s "$work/out/fixora-online-import.xml") bytes"
echo "Wine / Linux:          $(awk "BEGIN {printf \"%.2f\", $windows / $linux}")"
