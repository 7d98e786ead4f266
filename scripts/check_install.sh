#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs BUILD (default build/) into a temporary prefix and checks the copy there.
#   scripts/check_install.sh [BUILD]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
"$root/scripts/check_layout.sh" "$prefix"
