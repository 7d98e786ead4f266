#!/usr/bin/env bash
# Installs what is missing, builds every target with warnings on and runs all tests.
#   scripts/test.sh              the normal build, in build/
#   scripts/test.sh --sanitize   the same suite under ASan and UBSan, in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
    build=build-sanitize
    flags+=(-DCRVN_SANITIZE=ON)
fi

scripts/deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}" >/dev/null
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
