#!/usr/bin/env bash
# Builds the Debian package of BUILD (default build/), shows that its dependencies
# were computed from the programs, has lintian find no errors, and checks the
# unpacked package's layout.
#   scripts/check_package.sh [BUILD]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
out="$build/package"
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log") || {
    cat "$out/cpack.log" >&2
    exit 1
}
deb="$(ls "$out"/*.deb)"
dpkg-deb -I "$deb"
depends="$(dpkg-deb -f "$deb" Depends)"
# Libraries only the programs' own links name: computed, not written by hand.
for library in libc6 libstdc++6 libqt6widgets6 libopencc1.1 libicu72; do
    grep -q "$library" <<<"$depends" || {
        echo "check_package: Depends lacks $library: $depends" >&2
        exit 1
    }
done
# Errors fail; warnings are shown.
lintian --no-tag-display-limit "$deb" | tee "$out/lintian.log"
if grep -q "^E:" "$out/lintian.log"; then
    echo "check_package: lintian found errors" >&2
    exit 1
fi
unpacked="$out/unpacked"
dpkg -x "$deb" "$unpacked"
"$root/scripts/check_layout.sh" "$unpacked/usr"
