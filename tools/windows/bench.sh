#!/usr/bin/env bash
# The export of the benchmark's large SQLite database (default 200,000 repairs, 50,000
# clients) against the durable floor of each system, in one run with alternating rounds:
# - Windows: the packaged headless-export.exe under Wine, and a write of the import
#   file's size made durable as the export makes its file durable (WriteFile of 1 MiB
#   at a time, FlushFileBuffers, MoveFileExW over an earlier file of the same size with
#   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) by build-windows/durable-write.exe
#   under Wine;
# - Linux: build/headless-export, and dd of the same size with conv=fsync, renamed over
#   an earlier file of that size, the folder synced (as bench/run.sh does).
# Prints the medians and the ratios export / durable write of both systems: a Windows
# ratio far above the Linux one is a finding. Not a test.
#   tools/windows/bench.sh [--repairs N] [--clients N] [--rounds N] [--forms]
#                          [--windows-export EXE]...
# --forms also times other forms of the Windows durable write (larger writes,
# FILE_FLAG_WRITE_THROUGH, overlapped writes, a flush behind the writes every 8 MiB) in
# the same rounds. --windows-export adds
# another Windows export program to the rounds (e.g. a variant of the runner, placed in
# build-windows/package/ beside the DLLs). At the end the prefix's wineserver is stopped:
# give the run a prefix of its own with FIXORA_WINEPREFIX=DIR when other Wine programs
# use the default one.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
repairs=200000 clients=50000 rounds=5 forms=0 variants=()
invocation="tools/windows/bench.sh $*"
while [ $# -gt 0 ]; do
    case $1 in
        --repairs) repairs=$2; shift 2 ;;
        --clients) clients=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --forms) forms=1; shift ;;
        --windows-export) variants+=("$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"); shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
windows_export=$root/build-windows/package/headless-export.exe
durable_write=$root/build-windows/durable-write.exe
for tool in "$root/build/headless-export" "$root/build/generate-druv" "$windows_export" "$durable_write" \
    "${variants[@]}"; do
    [ -e "$tool" ] || { echo "missing $tool: build first (tools/build.sh, tools/windows/build.sh)" >&2; exit 1; }
done
# shellcheck source=deps-folders.sh
. tools/windows/deps-folders.sh
windows_deps
# shellcheck source=wine-env.sh
. tools/windows/wine-env.sh
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }
work=$(mktemp -d)
trap 'rm -rf "$work"; wineserver -k 2>/dev/null || true' EXIT

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
mkdir -p "$work/druv" "$work/linux" "$work/windows" "$work/times"
"$root/build/generate-druv" --sqlite "$work/druv/bench.db" --repairs "$repairs" --clients "$clients" >/dev/null
printf '[db_0]\r\ndescription=bench\r\ndatabase=bench.db\r\nengine=SQLite\r\ndbfile=bench.db\r\n' >"$work/druv/config.ini"
times=$work/times
retried=0

# measure LABEL COMMAND...: the wall time in nanoseconds is appended to $times/LABEL,
# user + system CPU seconds to $times/LABEL.cpu, the command's standard output to
# $times/LABEL.out. The disk is synced first, so that no command pays for another's
# write-back.
measure() {
    local label=$1 start end user system status=0
    shift
    sync
    start=$(date +%s%N)
    /usr/bin/time -q -f '%U %S' -o "$times/time.last" "$@" >>"$times/$label.out" || status=$?
    end=$(date +%s%N)
    if [ $status != 0 ]; then
        # A Wine program now and then ends at its start on a busy machine: that round of
        # the step is run once more, and the report says so.
        [ "$retried" = 0 ] || { echo "failed again (status $status): $label" >&2; exit 1; }
        echo "failed (status $status), run once more: $label" | tee -a "$times/failures" >&2
        retried=1 measure "$label" "$@"
        return
    fi
    echo $((end - start)) >>"$times/$label"
    read -r user system <"$times/time.last"
    awk -v u="$user" -v s="$system" 'BEGIN { print u + s }' >>"$times/$label.cpu"
}

# Each export replaces the import file of the run before, as an operator's second
# export does.
linux_export() { (cd "$work/linux" && "$root/build/headless-export" "$work/druv" "bench: bench.db"); }
windows_export() { # EXE
    (cd "$work/windows" && wine "$1" "$(windows_path "$work/druv")" "bench: bench.db")
}
linux_durable() {
    dd if=/dev/zero of="$work/linux/durable.new" bs=1M count="$size" iflag=count_bytes conv=fsync status=none &&
        mv -f "$work/linux/durable.new" "$work/linux/durable.bin" && sync "$work/linux"
}
# The cost of starting a Windows program under Wine: an empty durable write.
windows_start() { wine "$durable_write" "$(windows_path "$work/windows/empty.bin")" 0; }
windows_durable() { # OPTIONS...
    wine "$durable_write" "$(windows_path "$work/windows/durable.bin")" "$size" "$@"
}

export root work size durable_write
export -f linux_export windows_export linux_durable windows_start windows_durable windows_path

# The steps of a round: label, then the command (a function, run by bash under time).
steps=(linux.export linux.durable windows.export windows.durable)
declare -A command=(
    [linux.export]=linux_export
    [linux.durable]=linux_durable
    [windows.export]="windows_export $windows_export"
    [windows.durable]=windows_durable
    [windows.start]=windows_start
)
steps+=(windows.start)
if [ $forms = 1 ]; then
    command[windows.durable.chunk8M]="windows_durable --chunk 8388608"
    command[windows.durable.chunk64M]="windows_durable --chunk 67108864"
    command[windows.durable.write-through]="windows_durable --write-through"
    command[windows.durable.write-through.chunk8M]="windows_durable --write-through --chunk 8388608"
    command[windows.durable.overlapped4]="windows_durable --overlapped 4"
    command[windows.durable.flush-every8M]="windows_durable --flush-every 8388608"
    steps+=(windows.durable.chunk8M windows.durable.chunk64M windows.durable.write-through
        windows.durable.write-through.chunk8M windows.durable.overlapped4 windows.durable.flush-every8M)
fi
for i in "${!variants[@]}"; do
    command[windows.variant$i]="windows_export ${variants[$i]}"
    steps+=("windows.variant$i")
done

# A first, untimed export of each system gives the size and the earlier files to replace.
linux_export >/dev/null
windows_export "$windows_export" >/dev/null
for exe in "${variants[@]}"; do windows_export "$exe" >/dev/null; done
size=$(stat -c %s "$work/linux/fixora-online-import.xml")
cmp -s <(sed 's/<deleted_at>[^<]*</</' "$work/linux/fixora-online-import.xml") \
    <(sed 's/<deleted_at>[^<]*</</' "$work/windows/fixora-online-import.xml") ||
    echo "WARNING: the Linux and Windows import files differ" >&2
dd if=/dev/zero of="$work/linux/durable.bin" bs=1M count="$size" iflag=count_bytes status=none
cp "$work/linux/durable.bin" "$work/windows/durable.bin"

for ((round = 1; round <= rounds; round++)); do
    echo "== round $round/$rounds" >&2
    # A new order every round: the page cache a command finds depends on the command
    # before it, so no command may always follow the same one.
    mapfile -t order < <(printf '%s\n' "${steps[@]}" | shuf)
    for step in "${order[@]}"; do
        # shellcheck disable=SC2086 # the command's words
        measure "$step" bash -c '"$@"' bash ${command[$step]} >/dev/null
    done
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
seconds() { awk -v ns="$(median "$times/$1")" 'BEGIN { printf "%.3f", ns / 1e9 }'; }
rounds_of() { awk '{ printf "%s%.2f", (NR > 1 ? " " : ""), $1 / 1e9 }' "$times/$1"; }
ratio() { awk -v a="$(median "$times/$1")" -v b="$(median "$times/$2")" 'BEGIN { printf "%.2f", a / b }'; }
# The median of each phase that durable-write prints (write, flush, close, move).
phases() {
    local phase
    for phase in write flush close move; do
        printf '%s %s s ' "$phase" "$(awk -v p="$phase" '{ for (i = 1; i < NF; i++) if ($i == p) print $(i + 1) }' \
            "$times/$1.out" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
    done
}

echo
echo "Windows export under Wine against its durable floor: $clients clients, $repairs repairs, $rounds rounds, medians"
echo "command: $invocation"
echo "load average (1, 5, 15 min) before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
echo "import file: $size bytes"
printf '%-38s %7s %7s   %s\n' step wall_s CPU_s "wall of each round"
for step in "${steps[@]}"; do
    printf '%-38s %7s %7s   %s\n' "$step" "$(seconds "$step")" "$(median "$times/$step.cpu")" "$(rounds_of "$step")"
done
for step in "${steps[@]}"; do
    case $step in windows.durable*) echo "$step phases (inside, medians): $(phases "$step")" ;; esac
done
echo "a Windows program's start under Wine (durable-write of 0 bytes): $(seconds windows.start) s"
windows_ratio=$(ratio windows.export windows.durable)
linux_ratio=$(ratio linux.export linux.durable)
echo "Windows export / Windows durable write: $windows_ratio"
echo "Linux export / Linux durable write:     $linux_ratio"
echo "Windows ratio / Linux ratio:            $(awk -v w="$windows_ratio" -v l="$linux_ratio" 'BEGIN { printf "%.2f", w / l }')"
echo "Windows export / Linux export:          $(ratio windows.export linux.export)"
[ ! -f "$times/failures" ] || sed 's/^/note: /' "$times/failures"
for i in "${!variants[@]}"; do
    echo "variant $i (${variants[$i]}) / Windows export: $(ratio "windows.variant$i" windows.export)"
done
