#!/usr/bin/env bash
# fuzz/run.sh [seconds]: builds the fuzz targets in build-fuzz/ and runs each one for the given time (600 s
# unless told), two at a time and niced, since the machine's cores are shared. Prints the executions,
# executions per second, corpus size and findings of each target; exits non-zero when any target found
# something. The corpora grow in build-fuzz/fuzz-runs/<target>/corpus across runs; this run's findings land
# in build-fuzz/fuzz-runs/<target>/findings, the full libFuzzer output in build-fuzz/fuzz-runs/<target>/log.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [seconds]" >&2
    exit 2
fi
BUILD_DIR=${BUILD_DIR:-build-fuzz}
targets=(catalogue language inifile textsearch formfields)

BRACKORA_WITH_FUZZ=1 ./scripts/deps.sh
runs=$(realpath -m "$BUILD_DIR")/fuzz-runs
mkdir -p "$runs"
# The build's output only when it fails: the summary below is what a run is for.
if ! { CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRACKORA_FUZZ=ON \
    -DBRACKORA_BUILD_TESTS=OFF -DBRACKORA_BUILD_BENCH=OFF &&
    cmake --build "$BUILD_DIR" --target brackora_fuzzers --parallel 2; } >"$runs/build.log" 2>&1; then
    tail -n 50 "$runs/build.log"
    exit 1
fi

export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_target() {
    local target=$1
    local dir=$runs/$target
    # Findings are this run's; the corpus carries on from the last run.
    rm -rf "$dir/findings"
    mkdir -p "$dir/corpus" "$dir/findings"
    local seeds=("$PWD/fuzz/corpus/$target")
    local options=()
    case "$target" in
    catalogue) options+=(-max_len=32768) ;; # room for nesting near the loader's depth limit
    language) seeds+=("$PWD/resources/langs") ;;
    esac
    if [[ -f fuzz/dict/$target.dict ]]; then
        options+=("-dict=$PWD/fuzz/dict/$target.dict")
    fi
    # New inputs go to the first folder only, so the seeds in the repository stay as they are.
    nice -n 10 "$BUILD_DIR/fuzz/brackora_fuzz_$target" "${options[@]}" -max_total_time="$seconds" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$dir/findings/" "$dir/corpus" "${seeds[@]}" >"$dir/log" 2>&1 || true
}

report_target() {
    local target=$1
    local dir=$runs/$target
    local executions perSecond corpus findings
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)
    perSecond=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$dir/log" | tail -n 1)
    corpus=$(find "$dir/corpus" -type f | wc -l)
    findings=$(find "$dir/findings" -type f | wc -l)
    printf '%-11s executions %10s   per second %6s   corpus %5s files   findings %s\n' \
        "$target" "${executions:-?}" "${perSecond:-?}" "$corpus" "$findings"
    if ((findings > 0)); then
        find "$dir/findings" -type f -printf '            %p\n'
        grep -m 1 -E 'ERROR|invariant broken' "$dir/log" | sed 's/^/            /' || true
        return 1
    fi
}

# Two at a time: the machine has two cores, and others build on them too.
for ((i = 0; i < ${#targets[@]}; i += 2)); do
    for target in "${targets[@]:i:2}"; do
        run_target "$target" &
    done
    wait
done

status=0
for target in "${targets[@]}"; do
    report_target "$target" || status=1
done
exit "$status"
