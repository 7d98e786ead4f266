#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and opens the editor on SAVE (or on the demo save).
#   scripts/run.sh [SAVE]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

save=""
if [ $# -gt 0 ]; then
    save="$(realpath -m -- "$1")"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: no display to open the window on; start it from a desktop session, or under a virtual one: xvfb-run -a scripts/run.sh ${1:-}" >&2
    exit 1
fi

cd "$root"
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target crvn-edit crvn-demo-save crvn_data

if [ -z "$save" ]; then
    mkdir -p build/demo
    build/bin/crvn-demo-save build/demo
    save="$root/build/demo/demo-halvet.sav"
fi
exec build/bin/crvn-edit "$save"
