#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each and prints, per
# target, the executions per second and the total runs. New inputs go to
# <build>/fuzz-work/<target>/corpus (kept between runs, so longer runs build
# on earlier ones); the seeds in tests/fuzz/corpus/<target> are only read.
# A crash, a hang (one input over 30 s), a leak or a failed check stops that
# target, leaves its input in <build>/fuzz-work/<target>/ and makes the
# script fail.
#
#   tests/fuzz/run-fuzzers.sh <fuzz build folder> <seconds> [target ...]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?fuzz build folder}" && pwd)"
seconds="${2:?seconds per target}"
shift 2

targets=("$@")
if ((${#targets[@]} == 0)); then
    for source in "$here"/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

# Leaks of system libraries (tests/lsan.supp) are not ours to report.
export LSAN_OPTIONS="suppressions=$here/../lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# AddressSanitizer's memory, which would grow towards 1 GB in minutes:
# - freed memory is held back from reuse, to catch a use after the free, up
#   to 256 MB by default; a few MB still catch a use soon after the free and
#   keep the reused memory in the processor's caches;
# - the stack of every allocation is stored, and Qt, built without frame
#   pointers, leaves garbage beyond the second frame: with the default 30
#   frames, allocations inside Qt keep storing stacks never seen before (the
#   store grew by close to 1 MB a second). Two frames keep it at a few hundred
#   stacks; a crash's own stack is still unwound in full, and replaying its
#   input with the binary alone shows longer allocation stacks.
# The caller's options come last and win.
export ASAN_OPTIONS="quarantine_size_mb=8:malloc_context_size=2${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# The targets run side by side, FUZZ_JOBS at a time (the number of cores by
# default), each for its full SECONDS; the table is printed in the targets'
# order once all have ended.
jobs="${FUZZ_JOBS:-$(nproc)}"
((jobs >= 1)) || jobs=1
results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT

# One target: its line of the table in $results/<target>.line, its exit code
# in $results/<target>.rc.
run_one() {
    local t="$1" binary="$build/fuzz/fuzz_$1" work="$build/fuzz-work/$1"
    mkdir -p "$work/corpus"
    local seeds=()
    [ -d "$here/corpus/$t" ] && seeds=("$here/corpus/$t")
    if [ ! -x "$binary" ]; then
        printf '%-22s %12s %14s  %s\n' "$t" - - "not built" >"$results/$t.line"
        echo 1 >"$results/$t.rc"
        return
    fi
    local log="$work/last-run.log"
    "$binary" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 -rss_limit_mb=2048 \
        -artifact_prefix="$work/" "$work/corpus" "${seeds[@]}" >"$log" 2>&1
    local rc=$?
    local runs rate result=ok
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    ((rc == 0)) || result="FAILED (exit $rc, log $log)"
    {
        printf '%-22s %12s %14s  %s\n' "$t" "${rate:--}" "${runs:--}" "$result"
        if ((rc != 0)); then
            grep -E 'ERROR|fuzz check failed|runtime error|SUMMARY|Test unit written' "$log" | head -n 20 | sed 's/^/    /'
        fi
    } >"$results/$t.line"
    echo "$rc" >"$results/$t.rc"
}

running=0
for t in "${targets[@]}"; do
    if ((running >= jobs)); then
        wait -n
        running=$((running - 1))
    fi
    run_one "$t" &
    running=$((running + 1))
done
wait

failed=()
printf '%-22s %12s %14s  %s\n' target exec/s runs result
for t in "${targets[@]}"; do
    cat "$results/$t.line"
    [ "$(cat "$results/$t.rc" 2>/dev/null)" = 0 ] || failed+=("$t")
done

if ((${#failed[@]})); then
    echo "fuzz targets that failed: ${failed[*]}"
    exit 1
fi
