#!/usr/bin/env bash
# The Windows build under Wine, after tools/windows/build.sh and the Linux build:
#  1. the suites built for Windows, through CTest (the cross-compiling emulator runs them
#     in Wine): the core's, the headless runner's, the fault tests that are not POSIX by
#     nature, the MySQL export's (against the private MariaDB servers, which CTest's
#     fixtures start on Linux; the Windows programs reach them over TCP on 127.0.0.1) and
#     the windows' (Qt Test, offscreen); counted by suite at the end;
#  2. the packaged headless runner (build-windows/package, nothing else on its path)
#     against the Linux one (build/headless-export) on the same databases: the demo
#     folder, the test fixture (also in folders with Polish names), and the private
#     MariaDB server over TCP on 127.0.0.1. The import files must match byte for byte
#     apart from the moment of the export, and the log lines apart from the last
#     line's path, which is a Windows path;
#  3. a second export into the same folder replaces the first file;
#  4. --version of both programs.
#   tools/windows/test.sh --core    only 1., on the build of tools/windows/build.sh --core
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
linux=$root/build
build=$root/build-windows
package=$build/package
# shellcheck source=deps-folders.sh
. tools/windows/deps-folders.sh
if [ "${1:-}" = --core ]; then
    windows_core_deps
    # shellcheck source=wine-env.sh
    . tools/windows/wine-env.sh
    status=0
    (cd build-windows-core && ctest --output-on-failure -j2 --timeout 300) || status=$?
    wineserver -k 2>/dev/null || true
    exit "$status"
fi
windows_deps
# shellcheck source=wine-env.sh
. tools/windows/wine-env.sh
# Wine turns the arguments into UTF-16 by the locale's character set.
export LC_ALL=C.UTF-8

work=$(mktemp -d)
mariadb_state=$work/mariadb.state
cleanup() {
    [ -z "${wal_mount:-}" ] || umount "$wal_mount" || true
    tests/mariadb/server.sh stop "$mariadb_state" || true
    # CTest's fixture stops its server itself, also after failures; not when interrupted.
    tests/mariadb/server.sh stop "$build/tests/mariadb.state" || true
    rm -rf "$work"
    wineserver -k 2>/dev/null || true
}
trap cleanup EXIT

echo "== the suites under Wine: core, headless, faults, MySQL export, windows"
rm -rf "$build/wine-results"
suites_status=0
# The whole output kept: a suite's count is in its last lines.
(cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 --timeout 300 \
    --output-junit suites.xml --test-output-size-passed 1000000) || suites_status=$?
tools/suite-counts.sh "$build" "$build/suites.xml" >"$build/suite-counts.tsv" || suites_status=1

checks=0
failed=0
failures=()
fail() {
    echo "FAILED: $*"
    failed=$((failed + 1))
    failures+=("$checks")
}
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }

# Every "YYYY-MM-DD hh:mm:ss" of the seconds a run took stands for the export's moment.
mask_moment() {
    local file=$1 masked=$2 from=$3 to=$4 second expression=()
    for ((second = from; second <= to; second++)); do
        expression+=(-e "s/$(date -d "@$second" '+%Y-%m-%d %H:%M:%S')/EXPORT-MOMENT/g")
    done
    sed "${expression[@]}" "$file" >"$masked"
}

# $1 case name, $2 DRUV folder, $3 entry, $4 Windows working folder (optional), $5 the
# entry as given to the Windows runner (optional, else $3).
compare() {
    local name=$1 folder=$2 entry=$3 windows_entry=${5:-$3}
    local on_linux=$work/$name/linux on_windows=${4:-$work/$name/windows}
    local out=$work/$name
    checks=$((checks + 1))
    mkdir -p "$on_linux" "$on_windows"
    local start end linux_status=0 windows_status=0
    start=$(date +%s)
    (cd "$on_linux" && "$linux/headless-export" "$folder" "$entry" >"$out/linux.out" 2>"$out/linux.err") ||
        linux_status=$?
    end=$(date +%s)
    mask_moment "$on_linux/fixora-online-import.xml" "$out/linux.xml" "$start" "$end"
    start=$(date +%s)
    (cd "$on_windows" && wine "$package/headless-export.exe" "$(windows_path "$folder")" "$windows_entry" \
        >"$out/windows.out" 2>"$out/windows.err") || windows_status=$?
    end=$(date +%s)
    echo "   $name: Windows runner under Wine $((end - start)) s"
    [ "$linux_status" = 0 ] || fail "$name: the Linux runner exited with $linux_status: $(cat "$out/linux.err")"
    [ "$windows_status" = 0 ] || fail "$name: the Windows runner exited with $windows_status: $(cat "$out/windows.err")"
    [ -e "$on_windows/fixora-online-import.xml" ] || { fail "$name: no import file from Windows"; return; }
    mask_moment "$on_windows/fixora-online-import.xml" "$out/windows.xml" "$start" "$end"
    cmp "$out/linux.xml" "$out/windows.xml" || fail "$name: the import files differ"
    grep -q EXPORT-MOMENT "$out/linux.xml" ||
        fail "$name: the export's moment was not found in the file"

    # The console's lines end in CR LF on Windows.
    tr -d '\r' <"$out/windows.out" >"$out/windows.log"
    tr -d '\r' <"$out/windows.err" >"$out/windows.errlog"
    cmp -s "$out/linux.err" "$out/windows.errlog" || fail "$name: standard error differs"
    diff <(sed '$d' "$out/linux.out") <(sed '$d' "$out/windows.log") || fail "$name: the log lines differ"
    local linux_last windows_last prefix
    linux_last=$(tail -n 1 "$out/linux.out")
    windows_last=$(tail -n 1 "$out/windows.log")
    prefix=${linux_last%"$on_linux/fixora-online-import.xml"}
    [ "$prefix" != "$linux_last" ] || fail "$name: the Linux log's last line has no path: $linux_last"
    [ "$windows_last" = "$prefix$(windows_path "$on_windows")\\fixora-online-import.xml" ] ||
        fail "$name: the last line is \"$windows_last\""
    # Nothing beside the import file: no temporary file left.
    local names=("$on_windows"/* "$on_windows"/.[!.]*)
    names=("${names[@]##*/}")
    [ "${names[*]}" = "fixora-online-import.xml .[!.]*" ] ||
        fail "$name: the working folder holds: ${names[*]}"
}

# A DRUV folder with the test fixture as an SQLite database; config.ini as DRUV writes it.
make_fixture_folder() {
    mkdir -p "$1/dane"
    printf '[db_0]\r\ndescription=Serwis testowy\r\ndatabase=druv.db\r\nengine=SQLite\r\ndbfile=dane\\druv.db\r\n' \
        >"$1/config.ini"
    cat tests/fixtures/druv_schema.sql tests/fixtures/druv_fixture.sql | sqlite3 "$1/dane/druv.db"
}

echo "== the Windows headless runner under Wine against the Linux one"
compare demo "$linux/demo/druv" "Demo serwis (SQLite): druv.db"

make_fixture_folder "$work/fixture-druv"
compare fixture "$work/fixture-druv" "Serwis testowy: druv.db"
# Two runs in a row: the second replaces the first.
compare fixture "$work/fixture-druv" "Serwis testowy: druv.db"

make_fixture_folder "$work/Łódź zażółć/DRUV.Serwis"
mkdir -p "$work/Łukasz/Dokumenty"
compare polish-folders "$work/Łódź zażółć/DRUV.Serwis" "Serwis testowy: druv.db" "$work/Łukasz/Dokumenty"

tests/mariadb/server.sh start "$mariadb_state" "$root/tests/fixtures" >/dev/null
# shellcheck disable=SC1090
. "$mariadb_state"
mkdir -p "$work/mysql-druv"
(umask 077 && printf '[db_0]\r\ndescription=Serwer (MySQL)\r\ndatabase=%s\r\nengine=MySQL\r\nhostname=127.0.0.1\r\nusername=%s\r\npassword=%s\r\nport=%s\r\n' \
    "$MARIADB_DATABASE" "$MARIADB_USER" "$MARIADB_PASSWORD" "$MARIADB_PORT" >"$work/mysql-druv/config.ini")
compare mysql "$work/mysql-druv" "Serwer (MySQL): $MARIADB_DATABASE"

echo "== an export stopped half-way (Ctrl+C in its console, or killed) leaves the earlier file alone"
mkdir -p "$work/big"
"$linux/generate-druv" --sqlite "$work/big/druv.db" --repairs 100000 --clients 20000 >/dev/null
printf '[db_0]\r\ndescription=duzy\r\ndatabase=druv.db\r\nengine=SQLite\r\ndbfile=druv.db\r\n' >"$work/big/config.ini"
for signal in INT KILL; do
    checks=$((checks + 1))
    stopped=$work/stopped-$signal
    mkdir -p "$stopped"
    echo earlier >"$stopped/fixora-online-import.xml"
    (cd "$stopped" && exec wine "$package/headless-export.exe" "$(windows_path "$work/big")" "duzy: druv.db" \
        >/dev/null 2>&1) &
    runner=$!
    parts=()
    # Up to a minute: Wine's start on a busy machine can take most of it.
    for _ in $(seq 1 600); do
        parts=("$stopped"/*.part)
        [ -e "${parts[0]}" ] && break
        sleep 0.1
    done
    [ -e "${parts[0]}" ] || fail "$signal: the export did not start writing"
    kill "-$signal" "$runner" 2>/dev/null || true
    wait "$runner" || true
    # Wine's server closes a killed program's files a moment later.
    for _ in $(seq 1 50); do
        parts=("$stopped"/*.part)
        [ -e "${parts[0]}" ] || break
        sleep 0.1
    done
    names=("$stopped"/*)
    [ "${names[*]##*/}" = fixora-online-import.xml ] || fail "$signal: the folder holds ${names[*]##*/}"
    [ "$(cat "$stopped/fixora-online-import.xml")" = earlier ] || fail "$signal: the earlier file changed"
done

echo "== the import file open in another program that does not share it"
checks=$((checks + 1))
held=$work/held
mkdir -p "$held"
(cd "$held" && wine "$package/headless-export.exe" "$(windows_path "$work/fixture-druv")" \
    "Serwis testowy: druv.db" >/dev/null 2>&1) || fail "held: the first export failed"
cp "$held/fixora-online-import.xml" "$work/held-earlier.xml"
mkfifo "$work/hold.in"
wine "$build/tests/hold_file.exe" "$(windows_path "$held/fixora-online-import.xml")" \
    <"$work/hold.in" >"$work/hold.out" 2>&1 &
holder=$!
exec 7>"$work/hold.in"
for _ in $(seq 1 100); do
    grep -q held "$work/hold.out" && break
    sleep 0.1
done
grep -q held "$work/hold.out" || fail "held: the helper did not take the file: $(cat "$work/hold.out")"
held_status=0
(cd "$held" && wine "$package/headless-export.exe" "$(windows_path "$work/fixture-druv")" \
    "Serwis testowy: druv.db" >"$work/held.log" 2>&1) || held_status=$?
exec 7>&-
wait "$holder" || true
[ "$held_status" = 1 ] || fail "held: the export exited with $held_status, not 1"
grep -q 'jest otwarty w innym programie. Zamknij go w tamtym programie i naciśnij "Dalej" ponownie' \
    "$work/held.log" || fail "held: the log does not name the cause: $(tr -d '\r' <"$work/held.log")"
cmp -s "$held/fixora-online-import.xml" "$work/held-earlier.xml" || fail "held: the earlier file changed"
names=("$held"/*)
[ "${names[*]##*/}" = fixora-online-import.xml ] || fail "held: the folder holds ${names[*]##*/}"

echo "== --version"
for program in fixora-druv-export headless-export; do
    checks=$((checks + 1))
    expected=$("$linux/$program" --version)
    actual=$(wine "$package/$program.exe" --version | tr -d '\r')
    [ "$actual" = "$expected" ] || fail "$program --version: \"$actual\", not \"$expected\""
done

echo "== the read-me opens in Polish in any Notepad"
checks=$((checks + 1))
[ "$(head -c 3 "$package/CZYTAJ-MNIE.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
    fail "CZYTAJ-MNIE.txt has no UTF-8 byte order mark"
grep -q 'Eksport z DRUV' "$package/CZYTAJ-MNIE.txt" || fail "CZYTAJ-MNIE.txt lost its text"
# Made from the README's part for the shop: every heading of it, no Markdown left.
checks=$((checks + 1))
tr -d '\r' <"$package/CZYTAJ-MNIE.txt" >"$work/czytaj-mnie.txt"
while IFS= read -r heading; do
    grep -qxF "${heading#\#\#\# }" "$work/czytaj-mnie.txt" || fail "CZYTAJ-MNIE.txt lacks \"$heading\""
done < <(sed -n '/^## Dla serwisu$/,/^## /p' README.md | grep '^### ')
! grep -nE '\*\*|`|\]\(' "$work/czytaj-mnie.txt" || fail "CZYTAJ-MNIE.txt holds Markdown"

echo "== the installer, silently, into a folder of its own"
checks=$((checks + 1))
setup=$(echo "$build"/fixora-druv-export-*-win64-setup.exe)
installed=$work/installed
# Only the folders that are there: on a new machine none of them is, and find's complaint
# about a missing one would end the script (pipefail).
desktop_files() {
    local folder
    for folder in "$HOME/.local/share/applications" "$HOME/.local/share/icons" \
        "$HOME/.local/share/desktop-directories" "$HOME/.config/menus"; do
        [ ! -e "$folder" ] || find "$folder"
    done | sort
}
desktop_before=$(desktop_files)
# (Wine says on standard error that Z: has no volume label.)
wine "$setup" /S "/D=$(windows_path "$installed")" 2>/dev/null || fail "the installer exited with $?"
for file in fixora-druv-export.exe headless-export.exe Qt6Widgets.dll platforms/qwindows.dll \
    translations/qtbase_pl.qm uninstall.exe; do
    [ -e "$installed/$file" ] || fail "the installer left out $file"
done
start_menu=("$WINEPREFIX"/drive_c/users/*/"AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Fixora DRUV Export")
[ -e "${start_menu[0]}/Fixora Online - Eksport z DRUV.lnk" ] || fail "no Start-menu entry"
# The entry starts the wizard in a folder of its own in the profile, outside the folders
# that Controlled Folder Access guards; the shortcut holds it in UTF-16.
export_folder=("$WINEPREFIX"/drive_c/users/*/"Fixora Online eksport")
[ -d "${export_folder[0]}" ] || fail "the installer made no export folder in the profile"
profile_name=$(basename "$(dirname "${export_folder[0]}")")
tr -d '\0' <"${start_menu[0]}/Fixora Online - Eksport z DRUV.lnk" |
    grep -aqiF "C:\\users\\$profile_name\\Fixora Online eksport" ||
    fail "the Start-menu entry does not start in %USERPROFILE%\\Fixora Online eksport"
[ ! -d "${export_folder[0]}" ] || echo earlier >"${export_folder[0]}/fixora-online-import.xml"
[ -e "${start_menu[0]}/Odinstaluj.lnk" ] || fail "no uninstaller in the Start menu"
version=$(wine "$installed/headless-export.exe" --version | tr -d '\r')
[ "$version" = "$("$linux/headless-export" --version)" ] || fail "the installed runner says \"$version\""
wine "$installed/uninstall.exe" /S 2>/dev/null || fail "the uninstaller exited with $?"
# The uninstaller runs on from a copy of itself: give it a moment.
for _ in $(seq 1 50); do
    [ -e "$installed" ] || break
    sleep 0.2
done
[ ! -e "$installed" ] || fail "the uninstaller left $(find "$installed" | tr '\n' ' ')"
[ ! -e "${start_menu[0]}" ] || fail "the uninstaller left the Start-menu folder"
[ "$(cat "${export_folder[0]}/fixora-online-import.xml" 2>/dev/null)" = earlier ] ||
    fail "the uninstaller took the export folder or its import file"
rm -rf "${export_folder[0]}"
[ "$(desktop_files)" = "$desktop_before" ] ||
    fail "the installer changed the Linux desktop's menus: $(diff <(echo "$desktop_before") <(desktop_files) | tr '\n' ' ')"

echo "== config.ini in Windows-1250, as DRUV writes it: Polish letters in the entry and in dbfile"
cp1250=$work/cp1250-druv
mkdir -p "$cp1250/dane łódź"
cat tests/fixtures/druv_schema.sql tests/fixtures/druv_fixture.sql | sqlite3 "$cp1250/dane łódź/druv.db"
printf '[db_0]\r\ndescription=Serwis g\xb3\xf3wny\r\ndatabase=druv.db\r\nengine=SQLite\r\ndbfile=dane \xb3\xf3d\x9f\\druv.db\r\n' \
    >"$cp1250/config.ini"
# Listed as the window shows it, in a console's letters, where Linux lists config.ini's bytes.
checks=$((checks + 1))
"$linux/headless-export" "$cp1250" >"$work/cp1250-linux.list" || fail "cp1250: the Linux listing failed"
wine "$package/headless-export.exe" "$(windows_path "$cp1250")" >"$work/cp1250-windows.list" ||
    fail "cp1250: the Windows listing failed"
[ "$(tr -d '\r' <"$work/cp1250-windows.list")" = "Serwis główny: druv.db" ] ||
    fail "cp1250: Windows lists \"$(cat "$work/cp1250-windows.list")\""
[ "$(iconv -f CP1250 -t UTF-8 "$work/cp1250-linux.list")" = "Serwis główny: druv.db" ] ||
    fail "cp1250: Linux lists \"$(cat "$work/cp1250-linux.list")\""
# The text listed is the entry, and dbfile names the folder that is there.
compare cp1250 "$cp1250" "$(printf 'Serwis g\xb3\xf3wny: druv.db')" "" "Serwis główny: druv.db"

echo "== a WAL database in a Polish-named folder that may not be written"
wal="$work/wal/Łódź zażółć"
mkdir -p "$wal" "$work/wal-work"
{ echo 'PRAGMA journal_mode=WAL;'; cat tests/fixtures/druv_schema.sql tests/fixtures/druv_fixture.sql; } |
    sqlite3 "$wal/druv.db" >/dev/null
printf '[db_0]\r\ndescription=Sklep\r\ndatabase=druv.db\r\nengine=SQLite\r\ndbfile=druv.db\r\n' >"$wal/config.ini"
# Root writes anywhere but on a read-only mount: there the folder's mode, which Wine's
# access list of it follows, still lets everyone write, so only the file system itself
# can tell that nothing may be created (as a read-only medium or a share on Windows).
# Another user is kept out by the mode.
if [ "$(id -u)" != 0 ] && chmod 555 "$wal" || { mount --bind "$wal" "$wal" && wal_mount=$wal &&
    mount -o remount,bind,ro "$wal" "$wal"; }; then
    checks=$((checks + 1))
    wal_status=0
    (cd "$work/wal-work" && wine "$package/headless-export.exe" "$(windows_path "$wal")" "Sklep: druv.db" \
        >"$work/wal.out" 2>"$work/wal.err") || wal_status=$?
    [ "$wal_status" = 1 ] || fail "wal: the export exited with $wal_status, not 1"
    db=$(windows_path "$wal")\\druv.db
    grep -qF "Nie można odczytać bazy SQLite \"$db\" w trybie WAL: brak \"$db-wal\" i \"$db-shm\", a w folderze bazy nie wolno ich utworzyć (" \
        "$work/wal.err" || fail "wal: standard error is \"$(tr -d '\r' <"$work/wal.err")\""
    [ -z "$(ls -A "$work/wal-work")" ] || fail "wal: the working folder holds $(ls -A "$work/wal-work")"
else
    echo "   skipped: as root without a read-only mount nothing keeps SQLite out of the folder"
fi
[ -z "${wal_mount:-}" ] || umount "$wal_mount"
wal_mount=
chmod 755 "$wal"

echo "== in a console window: every Polish letter, also after chcp 65001"
# script(1) gives Wine a terminal, which Wine makes the program's console; what the
# program writes there reaches the terminal as UTF-8, between the console's own escapes.
in_console() {
    # (The usage ends with exit code 2.)
    { script -qec "$1" /dev/null </dev/null || true; } | sed 's/\x1b\[[?0-9;]*[A-Za-z]//g' | tr -d '\r'
}
for command in "wine '$package/headless-export.exe'" \
    "wine cmd /c 'chcp 65001 >nul & $(windows_path "$package")\\headless-export.exe'"; do
    checks=$((checks + 1))
    shown=$(in_console "$command")
    { grep -qF 'Użycie: headless-export FOLDER_DRUV [WPIS]' <<<"$shown" &&
        grep -qF 'łączy się z tą bazą i zapisuje plik importu w bieżącym folderze,' <<<"$shown"; } ||
        fail "console: the usage shows as \"$shown\""
done
checks=$((checks + 1))
shown=$(in_console "wine '$package/headless-export.exe' '$(windows_path "$cp1250")'")
[ "$shown" = "Serwis główny: druv.db" ] || fail "console: the Windows-1250 entry shows as \"$shown\""

# Checks with a failure count once, as failed.
failing_checks=$(grep -c . <<<"$(printf '%s\n' "${failures[@]}" | sort -u)" || true)
printf 'runner checks (test.sh)\t%d\t%d\t0\n' "$((checks - failing_checks))" "$failing_checks" \
    >>"$build/suite-counts.tsv"
echo "== under Wine, by suite"
while IFS=$'\t' read -r suite passed failed_count skipped; do
    printf '%-28s %d passed, %d failed, %d skipped\n' "$suite" "$passed" "$failed_count" "$skipped"
done <"$build/suite-counts.tsv"
[ "$suites_status" = 0 ] || echo "FAILED: the suites under Wine (see CTest's output above)"
[ "$failed" = 0 ] && [ "$suites_status" = 0 ]
