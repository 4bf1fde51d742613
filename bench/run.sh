#!/usr/bin/env bash
# Export benchmark: the full export through the headless runner against the floor
# of any exporter, for SQLite and for a private MariaDB server: the database's own
# client printing the same seven queries into a file, and a write of the import file's
# size, plain (dd) and durable (dd, fsync, renamed over an earlier file of the same
# size, folder synced) as the export replaces its earlier file. The export writes its
# file in a thread of its own beside the read, so its limit is the longer of the client
# and the durable write. Also mysqldump --xml --quick, the export's tail (last write of
# the file to the exit, from one traced run), and at a large database the export's peak
# resident memory and its seconds per repair. See the usage text below.
set -euo pipefail

invocation="bench/run.sh $*"
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)

usage() {
    cat <<'USAGE'
usage: bench/run.sh [options]
  --build DIR        build directory with headless-export and generate-druv (default: build/)
  --work DIR         scratch folder, removed at the end unless --keep (default: /tmp/fixora-bench)
  --rounds N         timed rounds, alternating export and floors; medians are reported (default: 5)
  --repairs LIST     repairs of the timed databases, e.g. "200000 800000" (the default);
                     clients = repairs / 4
  --large N          repairs of the large run: peak memory and seconds per repair against
                     the first timed database (default: 1000000; clients = repairs / 4)
  --large-rounds N   exports of the large database, alternating engines (default: 3)
  --engines LIST     "SQLite MySQL", "SQLite" or "MySQL" (default: both)
  --no-large         skip the large run
  --callgrind        instead of timing: count the instructions of each engine's export
                     (valgrind --tool=callgrind, the export function only) and list where
                     they go; use a smaller database, e.g. --repairs 20000
  --keep             keep the scratch folder (databases, outputs, times, callgrind files)
USAGE
    exit 2
}

build=$repo/build
work=/tmp/fixora-bench
rounds=5
sizes="200000 800000"
large=1000000
large_rounds=3
engines="SQLite MySQL"
run_large=1
callgrind=0
keep=0
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$(cd "$2" && pwd); shift 2 ;;
        --work) work=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --repairs) sizes=$2; shift 2 ;;
        --large) large=$2; shift 2 ;;
        --large-rounds) large_rounds=$2; shift 2 ;;
        --engines) engines=$2; shift 2 ;;
        --no-large) run_large=0; shift ;;
        --callgrind) callgrind=1; shift ;;
        --keep) keep=1; shift ;;
        *) usage ;;
    esac
done

headless=$build/headless-export
generator=$build/generate-druv
for tool in "$headless" "$generator"; do
    [ -x "$tool" ] || { echo "missing $tool: build first (cmake --build $build)" >&2; exit 1; }
done
for tool in sqlite3 dd /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing $tool (tools/setup.sh installs it)" >&2; exit 1; }
done
if [ $callgrind = 1 ]; then
    for tool in valgrind callgrind_annotate; do
        command -v "$tool" >/dev/null || { echo "missing $tool (tools/setup.sh installs it)" >&2; exit 1; }
    done
fi
uses_mysql=0
case " $engines " in *" MySQL "*) uses_mysql=1 ;; esac
if [ $uses_mysql = 1 ]; then
    for tool in mariadb mysqldump mariadbd; do
        command -v "$tool" >/dev/null || { echo "missing $tool (tools/setup.sh installs it)" >&2; exit 1; }
    done
fi

say() { echo "== $*" >&2; }

# ---- the seven queries, as the code has them ----------------------------------

queries=$here/queries.sql
# All string literals of the sections and the status grid, adjacent ones joined,
# so a query split over several literals reads as one text.
literals=$(for f in "$repo"/export/*.cpp "$repo"/mapping/*.cpp; do
    grep -o '"[^"]*"' "$f" | sed 's/^"//; s/"$//' | tr -d '\n'
done)
query_count=0
while IFS= read -r query; do
    case "$query" in --* | '') continue ;; esac
    grep -qF -- "${query%;}" <<<"$literals" ||
        { echo "bench/queries.sql no longer matches the code: ${query%;}" >&2; exit 1; }
    query_count=$((query_count + 1))
done <"$queries"
[ "$query_count" = 7 ] || { echo "bench/queries.sql must hold the seven queries" >&2; exit 1; }

# ---- scratch folder, private server --------------------------------------------

# Only a folder this script made is ever emptied.
if [ -e "$work" ] && [ ! -e "$work/.fixora-bench" ] && [ -n "$(ls -A "$work" 2>/dev/null)" ]; then
    echo "$work exists and was not made by bench/run.sh; choose another --work" >&2
    exit 1
fi
rm -rf "$work"
mkdir -p "$work/druv" "$work/out" "$work/times"
touch "$work/.fixora-bench"
druv=$work/druv
out=$work/out
times=$work/times
state=$work/mariadb.state

cleanup() {
    if [ -f "$state" ]; then "$repo/tests/mariadb/server.sh" stop "$state" || true; fi
    if [ $keep = 0 ]; then rm -rf "$work"; fi
}
trap cleanup EXIT

if [ $uses_mysql = 1 ]; then
    say "starting a private MariaDB server"
    "$repo/tests/mariadb/server.sh" start "$state" "$repo/tests/fixtures"
    # shellcheck disable=SC1090
    . "$state"
    umask 077
    # The admin loads over the socket; the reader connects like the export, over TCP.
    printf '[client]\nsocket=%s\nuser=%s\npassword=%s\ndefault-character-set=utf8mb4\nlocal-infile=1\n' \
        "$MARIADB_SOCKET" "$MARIADB_ADMIN_USER" "$MARIADB_ADMIN_PASSWORD" >"$work/admin.cnf"
    printf '[client]\nhost=%s\nport=%s\nprotocol=tcp\nuser=%s\npassword=%s\ndefault-character-set=utf8mb4\n' \
        "$MARIADB_HOST" "$MARIADB_PORT" "$MARIADB_USER" "$MARIADB_PASSWORD" >"$work/reader.cnf"
    umask 022
fi

# ---- databases -------------------------------------------------------------------

config_index=0
: >"$druv/config.ini"

# generate NAME REPAIRS CLIENTS: the SQLite file NAME.db and, with MySQL, database druv_NAME.
generate() {
    local name=$1 n_repairs=$2 n_clients=$3 tsv=()
    if [ $uses_mysql = 1 ]; then
        mkdir -p "$work/tsv"
        tsv=(--tsv "$work/tsv")
    fi
    say "generating $name: $n_clients clients, $n_repairs repairs"
    "$generator" --sqlite "$druv/$name.db" "${tsv[@]}" --repairs "$n_repairs" --clients "$n_clients"
    printf '[db_%s]\ndescription=bench SQLite %s\ndatabase=%s.db\nengine=SQLite\ndbfile=%s.db\n\n' \
        $config_index "$name" "$name" "$name" >>"$druv/config.ini"
    config_index=$((config_index + 1))
    if [ $uses_mysql = 1 ]; then
        say "loading $name into MariaDB"
        {
            echo "CREATE DATABASE druv_$name CHARACTER SET utf8mb4;"
            echo "USE druv_$name;"
            cat "$repo/tests/fixtures/druv_schema.sql"
            for table in version statusesconf users clients typesconf fieldsconf hardware repairs; do
                echo "LOAD DATA LOCAL INFILE '$work/tsv/$table.tsv' INTO TABLE $table CHARACTER SET utf8mb4;"
            done
        } | mariadb --defaults-file="$work/admin.cnf" --show-warnings
        rm -rf "$work/tsv"
        printf '[db_%s]\ndescription=bench MySQL %s\ndatabase=druv_%s\nengine=MySQL\nhostname=%s\nport=%s\nusername=%s\npassword=%s\n\n' \
            $config_index "$name" "$name" "$MARIADB_HOST" "$MARIADB_PORT" "$MARIADB_USER" "$MARIADB_PASSWORD" \
            >>"$druv/config.ini"
        config_index=$((config_index + 1))
    fi
}

# The rows the seven queries return.
row_count() {
    sqlite3 "$druv/$1.db" "select (select count(*) from statusesconf) + (select min(count(*), 1) from version)
        + (select count(*) from users) + (select count(*) from clients) + (select count(*) from typesconf)
        + (select count(*) from fieldsconf)
        + (select count(*) from repairs left join hardware on (hardware.iId = repairs.iHardwareId))"
}

entry() { # entry ENGINE NAME: the runner's database entry
    if [ "$1" = SQLite ]; then echo "bench SQLite $2: $2.db"; else echo "bench MySQL $2: druv_$2"; fi
}

# ---- the measured commands -----------------------------------------------------
# Each writes into $out; its earlier output is removed (or, where the command replaces
# an earlier file, kept) and the disk synced before the clock starts, so no command
# pays for another's write-back.

import_file=$out/fixora-online-import.xml

fresh() {
    rm -f "$@"
    sync
}

# measure LABEL COMMAND...: wall time in nanoseconds appended to $times/LABEL,
# peak resident memory in KiB to $times/LABEL.rss, user + system CPU seconds to
# $times/LABEL.cpu. Redirections of the call apply to the command.
measure() {
    local label=$1 start end status=0 rss user system
    shift
    start=$(date +%s%N)
    /usr/bin/time -f '%M %U %S' -o "$times/time.last" "$@" || status=$?
    end=$(date +%s%N)
    [ $status = 0 ] || return $status
    echo $((end - start)) >>"$times/$label"
    read -r rss user system <"$times/time.last"
    echo "$rss" >>"$times/$label.rss"
    awk -v u="$user" -v s="$system" 'BEGIN { print u + s }' >>"$times/$label.cpu"
}

# The export replaces the import file of the run before, as an operator's second
# export does (the first run of a database has none).
export_run() { # ENGINE NAME
    fresh
    (cd "$out" && measure "export.$1.$2" "$headless" "$druv" "$(entry "$1" "$2")" >"$work/export.log") ||
        { cat "$work/export.log" >&2; echo "the export failed" >&2; exit 1; }
}

queries_run() { # ENGINE NAME
    fresh "$out/queries.txt"
    if [ "$1" = SQLite ]; then
        measure "queries.$1" sqlite3 "$druv/$2.db" <"$queries" >"$out/queries.txt"
    else
        measure "queries.$1" mariadb --defaults-file="$work/reader.cnf" --quick --batch "druv_$2" \
            <"$queries" >"$out/queries.txt"
    fi
}

dd_run() { # ENGINE SIZE
    fresh "$out/dd.bin"
    measure "dd.$1" dd if=/dev/zero of="$out/dd.bin" bs=1M count="$2" iflag=count_bytes status=none
}

# The same bytes made durable the way the export makes its file durable: written,
# synced, renamed over the earlier file of the same size, the folder synced.
durable_run() { # ENGINE SIZE
    fresh "$out/durable.new"
    if [ ! -f "$out/durable.bin" ]; then
        dd if=/dev/zero of="$out/durable.bin" bs=1M count="$2" iflag=count_bytes status=none
        sync
    fi
    # shellcheck disable=SC2016
    measure "durable.$1" sh -c 'dd if=/dev/zero of="$1/durable.new" bs=1M count="$2" iflag=count_bytes \
        conv=fsync status=none && mv -f "$1/durable.new" "$1/durable.bin" && sync "$1"' sh "$out" "$2"
}

dump_run() { # NAME
    fresh "$out/dump.xml"
    measure "dump.MySQL" mysqldump --defaults-file="$work/reader.cnf" --xml --quick --single-transaction \
        "druv_$1" version users clients typesconf fieldsconf repairs hardware statusesconf >"$out/dump.xml"
}

# The export once more under strace, which notes the moment of each write of the import
# file and of the exit: the tail is the time from the last write to the exit (the sync,
# naming and replacement that follow the last row). Only the file system calls stop.
tail_run() { # ENGINE NAME
    fresh
    (cd "$out" && strace -f -q --seccomp-bpf -ttt -T -y -o "$work/trace.$1" \
        -e trace=write,fsync,fdatasync,sync_file_range,linkat,rename,renameat,renameat2,exit_group \
        "$headless" "$druv" "$(entry "$1" "$2")" >"$work/export.log") ||
        { cat "$work/export.log" >&2; echo "the traced export failed" >&2; exit 1; }
    # Seconds from the last write into $out to the end of the process, then the time in
    # the file's fsync and in the rename onto the import file's name.
    # A call that another thread interrupts in the trace ends on its "resumed" line.
    awk -v out="$out/" '
        function took() { v = $NF; gsub(/[<>]/, "", v); return v }
        index($0, "write(") && index($0, "<" out) { last = $2 }
        / \+\+\+ exited with / { end = $2 }
        index($0, " fsync(") && index($0, "<" out) { if (/unfinished/) f[$1] = 1; else fsync += took() }
        /<\.\.\. fsync resumed>/ && f[$1] { f[$1] = 0; fsync += took() }
        /rename[a-z0-9]*\(/ && index($0, "fixora-online-import.xml\"") {
            if (/unfinished/) r[$1] = 1; else rename += took()
        }
        /<\.\.\. rename[a-z0-9]* resumed>/ && r[$1] { r[$1] = 0; rename += took() }
        END { printf "%.3f %.3f %.3f\n", end - last, fsync, rename }' "$work/trace.$1" >"$times/tail.$1"
}

median() { # FILE: the median of its numbers
    sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
seconds() { awk -v ns="$1" 'BEGIN { printf "%.3f", ns / 1e9 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }
verdict() { awk -v v="$1" -v limit="$2" 'BEGIN { print (v <= limit) ? "met" : "NOT MET" }'; }

# ---- timed comparison ------------------------------------------------------------

# The targets, each a ratio of medians.
overlap_limit=1.05   # export / max(shell, durable write)
dump_limit=0.60      # MySQL export / mysqldump --xml --quick
rss_limit_kib=51200  # peak resident memory of the large export
flat_limit=1.10      # seconds per repair, large database / first timed database

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
first_size=${sizes%% *}

if [ $callgrind = 1 ]; then
    generate main "$first_size" $((first_size / 4))
    rows=$(row_count main)
    # Only the export itself is counted, not the program's start or the connect step:
    # the PerformExport overload that takes the run's moment, which the other one calls.
    # The writer thread's system calls are the file's, not the export's instructions.
    export_function='fixora::PerformExport(*std::allocator<char> > const&, std::function<void ()> const&)'
    echo
    echo "Instructions of the export (callgrind): $((first_size / 4)) clients, $first_size repairs ($rows rows)"
    echo "command: $invocation"
    for engine in $engines; do
        say "callgrind: $engine export"
        (cd "$out" && valgrind --tool=callgrind --toggle-collect="$export_function" \
            --callgrind-out-file="$work/callgrind.$engine.out" "$headless" "$druv" "$(entry "$engine" main)" \
            >"$work/export.log" 2>"$work/callgrind.$engine.log") ||
            { cat "$work/export.log" "$work/callgrind.$engine.log" >&2; exit 1; }
        total=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/callgrind.$engine.log")
        echo
        echo "$engine: $total instructions, $((total / (first_size > 0 ? first_size : 1))) per repair;" \
            "import file $(mib "$(stat -c %s "$import_file")") MiB. Where they go (self cost):"
        callgrind_annotate "$work/callgrind.$engine.out" 2>/dev/null | sed -n '/file:function/,$p' | sed -n '3,22p' |
            sed -E 's/std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >/std::string/g;
                    s/std::basic_string_view<char, std::char_traits<char> >/std::string_view/g' | cut -c1-150
    done
    exit 0
fi

# timed REPAIRS: alternating rounds at one database, then its table and targets.
declare -A first_export
timed() {
    local n_repairs=$1 n_clients=$(($1 / 4)) name="r$1" rows engine round step shift_by steps
    local -A size client_size
    generate "$name" "$n_repairs" "$n_clients"
    rows=$(row_count "$name")
    # A first, untimed run of each engine warms the caches and gives the file size.
    for engine in $engines; do
        say "warm-up: $engine export, $n_repairs repairs"
        export_run "$engine" "$name"
        size[$engine]=$(stat -c %s "$import_file")
        cp "$import_file" "$work/first.$engine.xml"
        queries_run "$engine" "$name"
        client_size[$engine]=$(stat -c %s "$out/queries.txt")
        if [ "$engine" = MySQL ]; then dump_run "$name"; fi
    done
    rm -f "$times"/*
    local same_bytes=""
    if [ $uses_mysql = 1 ] && [ "$engines" != MySQL ] && [ "$engines" != SQLite ]; then
        # Hidden equipment types carry the moment of the run; everything else must agree.
        local moment='s/<deleted_at>[0-9]\{4\}-[0-9-]* [0-9:]*<\/deleted_at>/<deleted_at>MOMENT<\/deleted_at>/'
        if cmp -s <(sed "$moment" "$work/first.SQLite.xml") <(sed "$moment" "$work/first.MySQL.xml"); then
            same_bytes="SQLite and MySQL import files are identical apart from the run's moment"
        else
            same_bytes="WARNING: the SQLite and MySQL import files differ"
        fi
    fi
    rm -f "$work"/first.*.xml

    for round in $(seq 1 "$rounds"); do
        for engine in $engines; do
            say "round $round/$rounds: $engine, $n_repairs repairs"
            # The order turns every round, so no command always runs on the warmer machine.
            steps=(export queries write durable)
            [ "$engine" = MySQL ] && steps+=(dump)
            shift_by=$(((round - 1) % ${#steps[@]}))
            steps=("${steps[@]:shift_by}" "${steps[@]:0:shift_by}")
            for step in "${steps[@]}"; do
                case $step in
                    export) export_run "$engine" "$name" ;;
                    queries) queries_run "$engine" "$name" ;;
                    write) dd_run "$engine" "${size[$engine]}" ;;
                    durable) durable_run "$engine" "${size[$engine]}" ;;
                    dump) dump_run "$name" ;;
                esac
            done
        done
    done
    local tail_note=""
    if [ "$n_repairs" != "$first_size" ]; then
        tail_note="(measured at the first database only)"
    elif command -v strace >/dev/null; then
        for engine in $engines; do
            say "traced export for the tail: $engine"
            tail_run "$engine" "$name"
        done
    else
        tail_note="(no strace: the tail is not measured)"
    fi

    # Per round, floor = queries + plain write, durable floor = queries + durable write, and
    # the limit of an export whose reading and writing overlap = max(queries, durable write);
    # the medians are taken over rounds.
    for engine in $engines; do
        paste "$times/queries.$engine" "$times/dd.$engine" "$times/durable.$engine" | awk -v f="$times/floor.$engine" \
            -v d="$times/durable_floor.$engine" -v o="$times/overlap.$engine" '{
                printf "%d\n", $1 + $2 >f; printf "%d\n", $1 + $3 >d; printf "%d\n", ($1 > $3) ? $1 : $3 >o }'
    done

    echo
    echo "Export benchmark: $n_clients clients, $n_repairs repairs ($rows rows in the seven queries), $rounds rounds, medians"
    echo "command: $invocation"
    echo "load average (1, 5, 15 min) before: $load_before, now: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
    echo "shell: the database's client running the seven queries into a file; write: dd of the import file's size;"
    echo "durable: the same written, fsync'd, renamed over an earlier file of that size, folder synced"
    printf '%-7s %9s %9s %9s %9s %9s %9s %11s %11s %9s %10s %11s %11s\n' engine export_s CPU_s shell_s shell_CPU \
        write_s durable_s export/floor export/dfloor export/max rows/s import_MiB export_RSS
    local e q r f df o m tail_s fsync_s rename_s share
    for engine in $engines; do
        e=$(median "$times/export.$engine.$name")
        q=$(median "$times/queries.$engine")
        r=$(median "$times/export.$engine.$name.rss")
        f=$(median "$times/floor.$engine")
        df=$(median "$times/durable_floor.$engine")
        o=$(median "$times/overlap.$engine")
        [ "$n_repairs" = "$first_size" ] && first_export[$engine]=$e
        printf '%-7s %9s %9s %9s %9s %9s %9s %11s %11s %9s %10s %11s %7s KiB\n' "$engine" "$(seconds "$e")" \
            "$(median "$times/export.$engine.$name.cpu")" "$(seconds "$q")" "$(median "$times/queries.$engine.cpu")" \
            "$(seconds "$(median "$times/dd.$engine")")" "$(seconds "$(median "$times/durable.$engine")")" \
            "$(ratio "$e" "$f")" "$(ratio "$e" "$df")" "$(ratio "$e" "$o")" \
            "$(awk -v n="$rows" -v ns="$e" 'BEGIN { printf "%.0f", n / (ns / 1e9) }')" "$(mib "${size[$engine]}")" "$r"
        echo "target $engine export/max(shell, durable write) <= $overlap_limit:" \
            "$(ratio "$e" "$o") $(verdict "$(ratio "$e" "$o")" "$overlap_limit");" \
            "export/shell $(ratio "$e" "$q") (where the durable write is the longer, the shell alone)"
        if [ -f "$times/tail.$engine" ]; then
            read -r tail_s fsync_s rename_s <"$times/tail.$engine"
            share=$(awk -v t="$tail_s" -v ns="$e" 'BEGIN { printf "%.3f", t / (ns / 1e9) }')
            echo "$engine tail (one traced run): last write of the file to the exit $tail_s s," \
                "$(awk -v s="$share" 'BEGIN { printf "%.1f", s * 100 }') % of the export (fsync $fsync_s s," \
                "rename $rename_s s)"
        else
            echo "$engine tail: $tail_note"
        fi
        if [ "$engine" = MySQL ]; then
            m=$(median "$times/dump.MySQL")
            echo "mysqldump --xml --quick: $(seconds "$m") s, $(mib "$(stat -c %s "$out/dump.xml")") MiB;" \
                "target export/mysqldump <= $dump_limit: $(ratio "$e" "$m") $(verdict "$(ratio "$e" "$m")" "$dump_limit")"
        fi
    done
    for engine in $engines; do
        echo "$engine client output of the seven queries: $(mib "${client_size[$engine]}") MiB;" \
            "import file / client output: $(ratio "${size[$engine]}" "${client_size[$engine]}")"
    done
    if [ -n "$same_bytes" ]; then echo "$same_bytes"; fi
    rm -f "$out"/* "$druv/$name.db"
}

for n in $sizes; do timed "$n"; done

# ---- the large database: peak memory and flat cost ------------------------------------

if [ $run_large = 1 ]; then
    generate large "$large" $((large / 4))
    rm -f "$times"/*
    for round in $(seq 1 "$large_rounds"); do
        for engine in $engines; do
            say "large: $engine, $round/$large_rounds"
            export_run "$engine" large
        done
    done
    echo
    echo "The large database: $((large / 4)) clients, $large repairs, $large_rounds exports per engine" \
        "(import file $(mib "$(stat -c %s "$import_file")") MiB); load average now $(cut -d' ' -f1-3 /proc/loadavg)" \
        "on $(nproc) cores"
    for engine in $engines; do
        e=$(median "$times/export.$engine.large")
        peak=$(sort -n "$times/export.$engine.large.rss" | tail -n 1)
        per_large=$(awk -v ns="$e" -v n="$large" 'BEGIN { printf "%.3f", ns / n / 1000 }')
        per_first=$(awk -v ns="${first_export[$engine]}" -v n="$first_size" 'BEGIN { printf "%.3f", ns / n / 1000 }')
        flat=$(ratio "$per_large" "$per_first")
        echo "$engine: export $(seconds "$e") s, $per_large µs per repair ($per_first at $first_size repairs):" \
            "target large/first <= $flat_limit: $flat $(verdict "$flat" "$flat_limit");" \
            "peak resident memory $peak KiB: target <= $rss_limit_kib KiB $(verdict "$peak" "$rss_limit_kib")"
    done
    rm -f "$import_file"
fi
