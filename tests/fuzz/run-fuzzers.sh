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
failed=()
printf '%-22s %12s %14s  %s\n' target exec/s runs result
for t in "${targets[@]}"; do
    binary="$build/fuzz/fuzz_$t"
    work="$build/fuzz-work/$t"
    mkdir -p "$work/corpus"
    seeds=()
    [ -d "$here/corpus/$t" ] && seeds=("$here/corpus/$t")
    if [ ! -x "$binary" ]; then
        printf '%-22s %12s %14s  %s\n' "$t" - - "not built"
        failed+=("$t")
        continue
    fi
    log="$work/last-run.log"
    "$binary" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 -rss_limit_mb=2048 \
        -artifact_prefix="$work/" "$work/corpus" "${seeds[@]}" >"$log" 2>&1
    rc=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
    result=ok
    if ((rc != 0)); then
        result="FAILED (exit $rc, log $log)"
        failed+=("$t")
    fi
    printf '%-22s %12s %14s  %s\n' "$t" "${rate:--}" "${runs:--}" "$result"
    if ((rc != 0)); then
        grep -E 'ERROR|fuzz check failed|runtime error|SUMMARY|Test unit written' "$log" | head -n 20 | sed 's/^/    /'
    fi
done

if ((${#failed[@]})); then
    echo "fuzz targets that failed: ${failed[*]}"
    exit 1
fi
