#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build/fuzz) and runs each for a while, starting
# from its committed seed corpus copied to a scratch directory, so the committed corpus never
# grows. Prints per target the executions and whether it found a crash; exits non-zero on any.
#   scripts/fuzz.sh [-j JOBS] [SECONDS] [TARGET...]
# SECONDS defaults to 30; TARGET is a name such as date_readers (all of them when none is
# given); JOBS targets run side by side (default 1). A crash's input is kept under
# build/fuzz/artifacts/TARGET/; replay it with build/fuzz/tests/fuzz/fuzz_TARGET FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(display_conversions date_readers register_text batch_quote register_statements)

jobs=1
if [ "${1:-}" = "-j" ]; then
    jobs="$2"
    shift 2
fi
seconds="${1:-30}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=("${all_targets[@]}")
fi
for target in "${targets[@]}"; do
    if [[ ! " ${all_targets[*]} " =~ " $target " ]]; then
        echo "fuzz.sh: unknown target '$target' (known: ${all_targets[*]})" >&2
        exit 2
    fi
done
if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ is needed for libFuzzer" >&2
    exit 2
fi

build=build/fuzz
if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DTASVEL_FUZZ=ON -DTASVEL_BUILD_TESTS=OFF -DTASVEL_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The sanitizers' settings of the fuzzing runs, whatever the caller's environment says.
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# run_target NAME: one fuzzing run; its output goes to $scratch/NAME.log.
run_target() {
    local name="$1"
    local corpus="$scratch/$name/corpus" artifacts="$build/artifacts/$name"
    local options=(-max_total_time="$seconds" -timeout=30 -print_final_stats=1
                   -artifact_prefix="$PWD/$artifacts/")
    mkdir -p "$corpus" "$artifacts"
    cp tests/fuzz/corpus/"$name"/* "$corpus"/
    if [ -f tests/fuzz/"$name".dict ]; then
        options+=(-dict=tests/fuzz/"$name".dict)
    fi
    nice "$build/tests/fuzz/fuzz_$name" "${options[@]}" "$corpus" >"$scratch/$name.log" 2>&1
}

echo "== fuzzing ${targets[*]}, $seconds s each, $jobs at a time"
pids=()
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    run_target "$target" &
    pids+=($!)
done

passed=0
failed=0
for i in "${!targets[@]}"; do
    name="${targets[$i]}"
    status=0
    wait "${pids[$i]}" || status=$?
    executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$name.log")"
    if [ "$status" -eq 0 ]; then
        echo "$name: ${executions:-?} executions in $seconds s, no crash"
        passed=$((passed + 1))
    else
        echo "$name: CRASH after ${executions:-?} executions (exit $status); its output:"
        grep -E -A4 'property failed|ERROR: |SUMMARY|Test unit written' "$scratch/$name.log" |
            sed 's/^/    /' | head -40
        failed=$((failed + 1))
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
