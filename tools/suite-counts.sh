#!/usr/bin/env bash
# A CTest run's results counted by suite, the test program each test runs:
#   tools/suite-counts.sh BUILD_DIR JUNIT_FILE
#   tools/suite-counts.sh --table LINUX_COUNTS WINDOWS_COUNTS
#                        the two counts side by side (a missing file: a side not run)
# JUNIT_FILE is what `ctest --output-junit` wrote. Prints one line a suite,
# "suite<TAB>passed<TAB>failed<TAB>skipped". A Qt Test program is one CTest test that runs
# many: its own "Totals:" line counts them, as GoogleTest's summary lines count a program
# that runs many in one CTest test (CTest must keep its whole output, see
# --test-output-size-passed). A program run under Wine is named without ".exe".
set -euo pipefail

if [ "${1:-}" = --table ]; then
    printf '%-28s %-24s %s\n' suite Linux "Windows (Wine)"
    awk -F '\t' -v linux="${2:-}" -v windows="${3:-}" '
        function shown(p, f, s) { return p " passed" (f ? ", " f " FAILED" : "") (s ? ", " s " skipped" : "") }
        function load(file, side,    line, f) {
            if (file == "") return
            while ((getline line < file) > 0) {
                split(line, f, "\t")
                count[f[1], side] = shown(f[2], f[3], f[4])
                if (!(f[1] in seen)) { seen[f[1]] = 1; order[++n] = f[1] }
            }
            close(file)
        }
        BEGIN {
            load(linux, 1)
            load(windows, 2)
            for (i = 1; i <= n; i++) {
                s = order[i]
                printf "%-28s %-24s %s\n", s, ((s, 1) in count) ? count[s, 1] : "-",
                    ((s, 2) in count) ? count[s, 2] : "-"
            }
        }'
    exit 0
fi

build=$1
junit=$2

# Test name -> suite, from the commands CTest would run. A cross build's command starts
# with the emulator (/usr/bin/env VAR=... wine-run.sh): the program comes after it.
suites=$(cd "$build" && ctest -N -V 2>/dev/null | awk '
    /^[0-9]+: Test command: / {
        sub(/^[0-9]+: Test command: /, "")
        program = ""
        n = split($0, words, " ")
        for (i = 1; i <= n; i++) {
            word = words[i]
            gsub(/"/, "", word)
            if (word == "/usr/bin/env" || word ~ /^[A-Za-z_][A-Za-z_0-9]*=/ || word ~ /wine-run\.sh$/) continue
            program = word
            break
        }
        sub(/.*\//, "", program)
        sub(/\.exe$/, "", program)
    }
    /^ +Test +#[0-9]+: / {
        sub(/^ +Test +#[0-9]+: /, "")
        # A CMake script (the layer check) is named by its test group, "layers.x" -> layers.
        suite = program
        if (program == "cmake") { suite = $0; sub(/\..*/, "", suite) }
        print $0 "\t" suite
    }')

# name<TAB>status<TAB>Qt Test totals (passed failed skipped) when its output has them.
results=$(awk '
    function unescape(text) {
        gsub(/&quot;/, "\"", text); gsub(/&apos;/, "\047", text)
        gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&amp;/, "\\&", text)
        return text
    }
    /<testcase name="/ {
        line = $0
        sub(/.*<testcase name="/, "", line)
        name = unescape(substr(line, 1, index(line, "\"") - 1))
        gtest = 0
        status = $0
        sub(/.*status="/, "", status)
        sub(/".*/, "", status)
        totals = ""
    }
    /Totals: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped/ {
        match($0, /Totals: [0-9]+ passed, [0-9]+ failed, [0-9]+ skipped/)
        split(substr($0, RSTART, RLENGTH), t, /[ ,]+/)
        totals = t[2] " " t[4] " " t[6]
    }
    # A GoogleTest program that runs many tests in one CTest test (its shards under Wine)
    # ends with its own summary lines.
    /\[==========\] [0-9]+ tests? from .* ran\./ { gtest = 1; g_passed = g_failed = g_skipped = 0 }
    gtest && /\[  PASSED  \] [0-9]+ tests?\./ { match($0, /[0-9]+ test/); g_passed = substr($0, RSTART, RLENGTH - 5) + 0 }
    gtest && /\[  SKIPPED \] [0-9]+ tests?,/ { match($0, /[0-9]+ test/); g_skipped = substr($0, RSTART, RLENGTH - 5) + 0 }
    gtest && /\[  FAILED  \] [0-9]+ tests?,/ { match($0, /[0-9]+ test/); g_failed = substr($0, RSTART, RLENGTH - 5) + 0 }
    /<\/testcase>/ {
        if (gtest) totals = g_passed " " g_failed " " g_skipped
        print name "\t" status "\t" totals
        gtest = 0
    }' "$junit")

awk -F '\t' '
    FNR == NR { suite[$1] = $2; next }
    {
        s = ($1 in suite) ? suite[$1] : $1
        if ($3 != "") {
            split($3, t, " ")
            passed[s] += t[1]; failed[s] += t[2]; skipped[s] += t[3]
            # A program that failed without a failing case (a crash, a timeout) still failed.
            if ($2 == "fail" && t[2] == 0) failed[s]++
        } else if ($2 == "run") passed[s]++
        else if ($2 == "fail") failed[s]++
        else skipped[s]++
        seen[s] = 1
    }
    END { for (s in seen) printf "%s\t%d\t%d\t%d\n", s, passed[s], failed[s], skipped[s] }' \
    <(printf '%s\n' "$suites") <(printf '%s\n' "$results") | sort
