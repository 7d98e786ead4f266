#!/usr/bin/env bash
# The tree's formatting and static checks; fails on the first finding.
#   scripts/lint.sh [BUILD]   BUILD (default build/) is configured, for compile_commands.json
# clang-format checks every C++ file of the tree against .clang-format; clang-tidy
# runs the checks of .clang-tidy over the sources of every layer and the tools.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

CRVN_DEPS_EXTRA="clang-format clang-tidy ${CRVN_DEPS_EXTRA:-}" scripts/deps.sh
[ -f "$build/compile_commands.json" ] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
git ls-files 'files/*.cpp' 'catalogue/*.cpp' 'save/*.cpp' 'edit/*.cpp' 'tools/*.cpp' \
    'platform/*.cpp' 'ui/*.cpp' 'app/*.cpp' |
    xargs -P "$(nproc)" -n 8 clang-tidy -p "$build" --quiet --warnings-as-errors='*' \
        >"$report" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$report" || true
    echo "lint: clang-tidy found problems" >&2
    exit 1
fi
echo "lint: formatting and static checks clean"
