#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang, ASan and UBSan in build-fuzz/ and runs each
# for the given time, one after the other.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   default 60 seconds, every target
# The corpus grows in build-fuzz/corpus/<target>/ from seeds made by crvn-fuzz-seeds;
# a crash, leak or sanitizer report stops that target and its input is kept under
# build-fuzz/artifacts/. Exits non-zero when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(fuzz_save_pipeline fuzz_data_list)
    [ -d tools/cli ] && targets+=(fuzz_cli_args fuzz_cli_run)
fi

build=$root/build-fuzz
scripts/deps.sh
# Tools that run during the build (the list generator) are instrumented too; their
# leaks at exit are not what is being looked for here.
export ASAN_OPTIONS=detect_leaks=0
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCRVN_GUI=OFF -DCRVN_SANITIZE=ON -DCRVN_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=$root/fuzz/coverage_ignore.txt" >/dev/null
cmake --build "$build" -j2 --target crvn-fuzz-seeds "${targets[@]}"

seeds=$build/seeds
rm -rf "$seeds"
"$build/bin/crvn-fuzz-seeds" "$seeds" >/dev/null
declare -A seedDir=([fuzz_save_pipeline]=save [fuzz_data_list]=lists [fuzz_cli_args]=cli
    [fuzz_cli_run]=run)
# Saves are larger than libFuzzer's default; lists and arguments stay short so a
# run loads a whole catalogue or parses an argument quickly.
declare -A maxLen=([fuzz_save_pipeline]=300000 [fuzz_data_list]=16384 [fuzz_cli_args]=4096
    [fuzz_cli_run]=300000)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    artifacts=$build/artifacts
    mkdir -p "$corpus" "$artifacts"
    log=$build/$target.log
    echo "== $target: ${seconds}s"
    set +e
    # The save target changes into the program folder, so every path is absolute.
    "$build/bin/$target" -max_len="${maxLen[$target]}" -max_total_time="$seconds" -timeout=30 \
        -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
        "$corpus" "$seeds/${seedDir[$target]}" >"$log" 2>&1
    rc=$?
    set -e
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
    echo "   executions: ${runs:-unknown}, corpus: $(ls "$corpus" | wc -l) inputs"
    if [ $rc -ne 0 ]; then
        status=1
        echo "   FAILED (exit $rc); report in $log"
        grep -E 'ERROR:|runtime error:|invariant broken|SUMMARY:' "$log" | head -5 | sed 's/^/   /'
        grep -o "Test unit written to .*" "$log" | sed 's/^/   /' || true
    fi
done
exit $status
