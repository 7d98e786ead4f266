#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from debian/ with the distribution's flags
# (dpkg-buildpackage -us -uc -b) and checks it: its dependencies (computed ones, the
# Chinese font, the recommendations), hardening-check on every program, lintian
# without any tag, the manual pages naming the folder the package installs to,
# and the unpacked package's layout.
#   scripts/check_package.sh [OUT]   the package and its logs land in OUT (default build-deb/)
# CRVN_PACKAGE_CHECK=1 also runs the suite in the package build (it is skipped by
# default: CI runs it in its own build). CRVN_PACKAGE_JOBS caps the build jobs (default: every core).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(realpath -m "${1:-$root/build-deb}")"
fail() {
    echo "check_package: $*" >&2
    exit 1
}

cd "$root"
CRVN_DEPS_EXTRA="devscripts ${CRVN_DEPS_EXTRA:-}" scripts/deps.sh
rm -rf "$out"
mkdir -p "$out"
options="parallel=${CRVN_PACKAGE_JOBS:-$(nproc)}"
[ "${CRVN_PACKAGE_CHECK:-0}" = 1 ] || options="$options nocheck"
# dpkg-buildpackage writes the package into the folder above the tree.
parent="$(dirname "$root")"
version="$(dpkg-parsechangelog -S Version)"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
stem="corvane-edit_${version}_${arch}"
DEB_BUILD_OPTIONS="$options" dpkg-buildpackage -us -uc -b >"$out/build.log" 2>&1 || {
    tail -50 "$out/build.log" >&2
    fail "dpkg-buildpackage failed; the whole log is $out/build.log"
}
for file in "$parent/$stem.deb" "$parent/$stem.buildinfo" "$parent/$stem.changes" \
    "$parent"/corvane-edit-dbgsym_"${version}"_"${arch}".deb; do
    [ -e "$file" ] && mv "$file" "$out/"
done
deb="$out/$stem.deb"
[ -f "$deb" ] || fail "no package $stem.deb was built"
dpkg-deb -I "$deb"

depends="$(dpkg-deb -f "$deb" Depends)"
recommends="$(dpkg-deb -f "$deb" Recommends)"
# Libraries only the programs' own links name: computed, not written by hand.
for library in libc6 libstdc++6 libqt6widgets6 libopencc1.1 libicu72 libxxhash0 libqt6svg6; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
grep -qF "fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei" <<<"$depends" ||
    fail "Depends names no Chinese font: $depends"
for package in qt6-wayland qt6-translations-l10n; do
    grep -q "$package" <<<"$recommends" || fail "Recommends lacks $package: $recommends"
done

unpacked="$out/unpacked"
dpkg -x "$deb" "$unpacked"
# crvn-demo-save calls no fortified function (its copies have sizes known only at
# run time); that it was compiled with fortify is read from the build log instead.
grep -E -- "-D_FORTIFY_SOURCE=[23].*tools/demo_save/demo_save_cli\.cpp" "$out/build.log" >/dev/null ||
    fail "crvn-demo-save was not compiled with _FORTIFY_SOURCE"
# Control-flow protection is not asked for: the C library's start files of Debian 12
# carry no CET mark, so no program linked there is marked (/usr/bin/ls is not).
for program in crvn-edit crvn-cli crvn-demo-save; do
    skip=(--nocfprotection)
    [ "$program" = crvn-demo-save ] && skip+=(--nofortify)
    hardening-check "${skip[@]}" "$unpacked/usr/bin/$program" || fail "$program is not built hardened"
done

# Errors, warnings and information fail; overrides say why in debian/. The spelling
# check of binaries reads pieces of two texts that the compiler stores side by side
# ("not" + "not a regular file") as one word, never a text of the programs.
lintian --tag-display-limit 0 --display-info --suppress-tags spelling-error-in-binary "$deb" |
    tee "$out/lintian.log"
if grep -qE "^[EWIX]:" "$out/lintian.log"; then fail "lintian found tags (see above)"; fi

"$root/scripts/check_layout.sh" "$unpacked/usr" /usr
echo "check_package: $deb is complete"
