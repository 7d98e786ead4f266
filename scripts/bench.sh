#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (Release, in build-bench/) and prints the save figures as
# ratios taken pair by pair, then the window's start-up ratio.
#   scripts/bench.sh [PAIRS] [MEGABYTES]   default 7 pairs on a save of about 100 MB
# crvn-cli set on the big save is timed against cp + sync of the same file and
# against its floor (bench/floor_set.cpp), run in turn, and once more against cp
# with a sync of just the copy and its folder; the peak memory of crvn-cli info,
# set, dump, dump --json and diff (against an edited copy) is taken from
# /usr/bin/time -v against the file's size, beside that of crvn-cli --version
# (the program and its libraries before any save) and of the floor. Each figure is the median of its
# rounds, with their min and max. save_bench prints the save layer's figures the
# same way, each against its anchor and its floor. Then set once more on a save of
# about 1 GB, the window's start to its first paint (on Xvfb when it is installed)
# against a bare main window, and one goods quantity +1 and -1 in the window on
# both saves.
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
targets=(crvn-cli make_big_save floor_set save_bench)
[ "$(grep -c '^CRVN_GUI:BOOL=ON' "$build/CMakeCache.txt")" -gt 0 ] && targets+=(ui_bench)
cmake --build "$build" -j2 --target "${targets[@]}"
bin=$build/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
big=$work/big.sav
"$bin/make_big_save" "$big" "$megabytes"
size=$(stat -c %s "$big")

now() { echo "${EPOCHREALTIME/[.,]/}"; }  # microseconds

# min, median and max of the numbers on stdin, with DIGITS decimals (default 2)
spread() {
    sort -g | awk -v d="${1:-2}" '{ v[NR] = $1 }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              f = "%5." d "f"
              printf "min " f "  median " f "  max " f "\n", v[1], m, v[NR] }'
}

# One warm-up of each side, so that all start from a file in the page cache.
"$bin/crvn-cli" --no-backup set "$big" money=5 -o "$work/out.sav" >/dev/null
"$bin/floor_set" "$big" "$work/floor.sav"
cp "$big" "$work/copy.sav" && sync

copy_and_sync() { cp "$big" "$work/copy.sav" && sync; }
# sync writes back every dirty page of the machine, other programs' too; the tool
# syncs only its file and its folder. The same rounds against a copy synced as the
# tool syncs, for comparison.
copy_and_sync_file() { cp "$big" "$work/copy.sav" && sync "$work/copy.sav" "$work"; }
timed() { local start; start=$(now); "$@" >/dev/null; echo $(($(now) - start)); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }

# Rounds of crvn-cli set, cp + sync, the floor (floor_set: one 1 MiB buffer, the
# same measure of the tables, every item record looked at, write, fsync, rename,
# folder sync) and cp with a sync of the copy alone, in turn.
set_cp=() set_floor=() floor_cp=() set_cp_file=()
for ((i = 0; i < pairs; i++)); do
    rm -f "$work/out.sav" "$work/copy.sav" "$work/floor.sav"
    s=$(timed "$bin/crvn-cli" set "$big" money=5 -o "$work/out.sav")
    c=$(timed copy_and_sync)
    f=$(timed "$bin/floor_set" "$big" "$work/floor.sav")
    rm -f "$work/copy.sav"
    cf=$(timed copy_and_sync_file)
    set_cp+=("$(ratio "$s" "$c")")
    set_floor+=("$(ratio "$s" "$f")")
    floor_cp+=("$(ratio "$f" "$c")")
    set_cp_file+=("$(ratio "$s" "$cf")")
done
cmp -s "$work/out.sav" "$work/floor.sav" || { echo "bench.sh: set and its floor differ" >&2; exit 1; }

# Peak resident memory of a command against the file's size, over the rounds.
peak_memory() {
    local figures=() kb
    for ((i = 0; i < pairs; i++)); do
        rm -f "$work/out.sav"
        # diff answers 1 for saves that differ.
        kb=$( { /usr/bin/time -v "$@" >/dev/null || [ $? -eq 1 ]; } 2>&1 |
            awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }')
        figures+=("$(awk -v k="$kb" -v s="$size" 'BEGIN { print k * 1024 / s }')")
    done
    printf '%s\n' "${figures[@]}" | spread 3
}
# What the program holds before it reads a save, and the floor program's peak.
start_memory=$(peak_memory "$bin/crvn-cli" --version)
floor_memory=$(peak_memory "$bin/floor_set" "$big" "$work/out.sav")
info_memory=$(peak_memory "$bin/crvn-cli" info "$big")
set_memory=$(peak_memory "$bin/crvn-cli" --no-backup set "$big" money=5 -o "$work/out.sav")
# dump and diff stream the save too; diff against an edited copy, as after a set.
"$bin/crvn-cli" --no-backup set "$big" money=5 -o "$work/edited.sav" >/dev/null
dump_memory=$(peak_memory "$bin/crvn-cli" dump "$big")
dump_json_memory=$(peak_memory "$bin/crvn-cli" dump --json "$big")
diff_memory=$(peak_memory "$bin/crvn-cli" diff "$big" "$work/edited.sav")
# souls holds the header and the soul table; the big save gets one soul first.
"$bin/crvn-cli" --no-backup souls "$big" add 101 1 -o "$work/souled.sav" >/dev/null
souls_memory=$(peak_memory "$bin/crvn-cli" souls "$work/souled.sav" set 0 101 2 -o "$work/out.sav")

echo
echo "save of $size bytes, $pairs rounds"
row() { printf '%-58s %s\n' "$1" "$(printf '%s\n' "${@:2}" | spread)"; }
row "crvn-cli set BIG money=5 -o OUT / cp BIG OUT && sync" "${set_cp[@]}"
row "  the same / its floor (floor_set)" "${set_floor[@]}"
row "  floor / cp BIG OUT && sync" "${floor_cp[@]}"
row "crvn-cli set / cp, sync OUT and folder" "${set_cp_file[@]}"
printf '%-58s %s\n' "peak memory of crvn-cli --version / file size" "$start_memory"
printf '%-58s %s\n' "peak memory of floor_set BIG OUT / file size" "$floor_memory"
printf '%-58s %s\n' "peak memory of crvn-cli info BIG / file size" "$info_memory"
printf '%-58s %s\n' "peak memory of crvn-cli set BIG / file size" "$set_memory"
printf '%-58s %s\n' "peak memory of crvn-cli dump BIG / file size" "$dump_memory"
printf '%-58s %s\n' "peak memory of crvn-cli dump --json BIG / file size" "$dump_json_memory"
printf '%-58s %s\n' "peak memory of crvn-cli diff BIG EDITED / file size" "$diff_memory"
printf '%-58s %s\n' "peak memory of crvn-cli souls BIG set 0 / file size" "$souls_memory"
"$bin/save_bench" "$pairs"

# The same set on a save of about 1 GB, fewer rounds: the file is ten times larger.
huge=$work/huge.sav
"$bin/make_big_save" "$huge" 1000 >/dev/null
huge_pairs=$(((pairs + 1) / 2))
"$bin/crvn-cli" --no-backup set "$huge" money=5 -o "$work/out.sav" >/dev/null
huge_cp=()
for ((i = 0; i < huge_pairs; i++)); do
    rm -f "$work/out.sav" "$work/copy.sav"
    s=$(timed "$bin/crvn-cli" set "$huge" money=5 -o "$work/out.sav")
    c=$(timed sh -c 'cp "$0" "$1" && sync' "$huge" "$work/copy.sav")
    huge_cp+=("$(ratio "$s" "$c")")
done
rm -f "$work/out.sav" "$work/copy.sav"
row "crvn-cli set, save of $(stat -c %s "$huge") bytes / cp + sync" "${huge_cp[@]}"

if [ -x "$bin/ui_bench" ]; then
    # The start is timed on a real X server when there is one to start, as a user
    # sees it; otherwise on the offscreen platform. The offscreen platform warns of
    # every window it cannot size; only the figure counts.
    quiet() { grep -v propagateSizeHints >&2; }
    if command -v Xvfb >/dev/null; then
        display=:$((200 + RANDOM % 300))
        Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb=$!
        trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
        sleep 1
        echo "window start on Xvfb $display"
        DISPLAY=$display QT_QPA_PLATFORM=xcb "$bin/ui_bench" open 2> >(quiet) | grep "ratio editor/bare"
    else
        echo "window start on the offscreen platform (no Xvfb)"
        "$bin/ui_bench" open 2> >(quiet) | grep "ratio editor/bare"
    fi
    # One goods quantity +1 and -1 in turn, in the window: the big save and the 1 GB one.
    "$bin/ui_bench" quantity "$big" 20 2> >(quiet)
    "$bin/ui_bench" quantity "$huge" 20 2> >(quiet)
fi
