#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every tracked source file (C++, CMake, shell, the package's rules and the shell
# completions) names its licence in an SPDX line within its first three lines.
#   scripts/check_licence_headers.sh [--warn]   --warn lists the files but passes
set -euo pipefail
cd "$(dirname "$0")/.."
tag="SPDX-License-Identifier: GPL-3.0-or-later"
missing=()
while IFS= read -r file; do
    head -n 3 -- "$file" | grep -qF "$tag" || missing+=("$file")
done < <(git ls-files '*.cpp' '*.h' '*.h.in' 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake' \
    '*.sh' '.ci/run' 'debian/rules' 'packaging/completion/*')
if [ ${#missing[@]} -eq 0 ]; then
    echo "licence headers: every source file has one"
    exit 0
fi
printf 'no licence header: %s\n' "${missing[@]}" >&2
echo "licence headers: ${#missing[@]} files without one" >&2
[ "${1:-}" = --warn ] && exit 0
exit 1
