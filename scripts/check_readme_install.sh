#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the README's Install commands as written, a Release build in build-release/,
# then installs it into a staging folder and checks the copy there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# The commands between the Install heading and the next blank line that follows a
# command, with sudo and the system prefix left out: the copy goes to a staging folder.
commands="$(awk '/^## Install/ { on = 1; next } on && /^## / { exit }
    on && /^    cmake -S/ { sub(/^    /, ""); print; exit }' README.md)"
[ -n "$commands" ] || { echo "check_readme_install: no Release build command in README.md" >&2; exit 1; }
echo "+ $commands"
bash -euo pipefail -c "$commands"
build="$(sed -n 's/.*-B \([^ ]*\) .*/\1/p' <<<"$commands")"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
echo "+ cmake --install $build --prefix $stage"
cmake --install "$build" --prefix "$stage" >/dev/null
scripts/check_layout.sh "$stage"
