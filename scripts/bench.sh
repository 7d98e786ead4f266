#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (Release, in build-bench/) and prints the save figures as
# ratios taken pair by pair, then the window's start-up ratio.
#   scripts/bench.sh [PAIRS] [MEGABYTES]   default 7 pairs on a save of about 100 MB
# crvn-cli set on the big save is timed against cp + sync of the same file, run in
# turn, and once more against cp with a sync of just the copy and its folder; the
# peak memory of crvn-cli info is taken from /usr/bin/time -v against the file's
# size. Each figure is the median of its pairs, with their min and max.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
pairs=${1:-7}
megabytes=${2:-100}

build=$root/build-bench
scripts/deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
targets=(crvn-cli make_big_save save_bench)
[ "$(grep -c '^CRVN_GUI:BOOL=ON' "$build/CMakeCache.txt")" -gt 0 ] && targets+=(ui_bench)
cmake --build "$build" -j2 --target "${targets[@]}"
bin=$build/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
big=$work/big.sav
"$bin/make_big_save" "$big" "$megabytes"
size=$(stat -c %s "$big")

now() { echo "${EPOCHREALTIME/[.,]/}"; }  # microseconds

# min, median and max of the numbers on stdin
spread() {
    sort -g | awk '{ v[NR] = $1 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "min %5.2f  median %5.2f  max %5.2f\n", v[1], m, v[NR] }'
}

# One warm-up of each side, so that both start from a file in the page cache.
"$bin/crvn-cli" --no-backup set "$big" money=5 -o "$work/out.sav" >/dev/null
cp "$big" "$work/copy.sav" && sync

copy_and_sync() { cp "$big" "$work/copy.sav" && sync; }
# sync writes back every dirty page of the machine, other programs' too; the tool
# syncs only its file and its folder. The same pairs against a copy synced as the
# tool syncs, for comparison.
copy_and_sync_file() { cp "$big" "$work/copy.sav" && sync "$work/copy.sav" "$work"; }

# Pairs of crvn-cli set against the copy function named; the figure of their ratios.
set_against() {
    local ratios=() set_us copy_us start
    for ((i = 0; i < pairs; i++)); do
        rm -f "$work/out.sav" "$work/copy.sav"
        start=$(now)
        "$bin/crvn-cli" set "$big" money=5 -o "$work/out.sav" >/dev/null
        set_us=$(($(now) - start))
        start=$(now)
        "$1"
        copy_us=$(($(now) - start))
        ratios+=("$(awk -v a="$set_us" -v b="$copy_us" 'BEGIN { print a / b }')")
    done
    printf '%s\n' "${ratios[@]}" | spread
}
set_figure=$(set_against copy_and_sync)
set_file_figure=$(set_against copy_and_sync_file)

memory=()
for ((i = 0; i < pairs; i++)); do
    kb=$( { /usr/bin/time -v "$bin/crvn-cli" info "$big" >/dev/null; } 2>&1 |
        awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
    memory+=("$(awk -v k="$kb" -v s="$size" 'BEGIN { print k * 1024 / s }')")
done
memory_figure=$(printf '%s\n' "${memory[@]}" | spread)

echo
echo "save of $size bytes, $pairs pairs"
printf '%-58s %s\n' "crvn-cli set BIG money=5 -o OUT / cp BIG OUT && sync" "$set_figure"
printf '%-58s %s\n' "crvn-cli set BIG money=5 -o OUT / cp, sync OUT and folder" "$set_file_figure"
printf '%-58s %s\n' "peak memory of crvn-cli info BIG / file size" "$memory_figure"
"$bin/save_bench" "$pairs"
if [ -x "$bin/ui_bench" ]; then
    # The offscreen platform warns of every window it cannot size; only the figure counts.
    "$bin/ui_bench" open 2> >(grep -v propagateSizeHints >&2) | grep "ratio editor/bare"
fi
