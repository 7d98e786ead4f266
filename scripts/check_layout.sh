#!/usr/bin/env bash
# Checks an installed copy under PREFIX (the folder holding bin/ and share/): the
# programs run and find their lists, also through a link from elsewhere; the
# window starts offscreen on a demo save made by the installed maker; the desktop
# entry, the metainfo, the icons, the manual pages and the shell completion are
# there and valid, and the pages name the data folder of the prefix the copy runs
# from: INSTALLED (default PREFIX; /usr for an unpacked package).
#   scripts/check_layout.sh PREFIX [INSTALLED]
set -euo pipefail
prefix="$(realpath "$1")"
installed="${2:-$prefix}"
bin="$prefix/bin"
share="$prefix/share"
work="$(mktemp -d)"
editor=""
cleanup() {
    if [ -n "$editor" ]; then kill "$editor" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "check_layout: $*" >&2
    exit 1
}

# The programs, started from elsewhere and through a link.
cd "$work"
mkdir -p "$work/saves"
"$bin/crvn-demo-save" "$work/saves" >/dev/null || fail "crvn-demo-save could not make the demo saves"
halvet="$work/saves/demo-halvet.sav"
"$bin/crvn-cli" info "$halvet" | grep -qx "variant: halvet" || fail "crvn-cli info does not read the demo save"
ln -s "$bin/crvn-cli" "$work/linked-cli"
"$work/linked-cli" info "$work/saves/demo-ostrel.sav" | grep -qx "variant: ostrel" ||
    fail "crvn-cli started through a link does not read the demo save"

# The names come from the installed lists: the same as when the data folder is
# named, and not what a folder without lists gives.
data="$share/corvane-edit"
[ -d "$data/hlvt_data" ] && [ -d "$data/ostr_data" ] || fail "no data lists in $data"
mkdir -p "$work/no-lists"
"$work/linked-cli" dump "$halvet" >"$work/found.txt"
"$bin/crvn-cli" --data "$data" dump "$halvet" >"$work/named.txt"
"$bin/crvn-cli" --data "$work/no-lists" dump "$halvet" >"$work/none.txt" 2>/dev/null || true
cmp -s "$work/found.txt" "$work/named.txt" || fail "crvn-cli does not find the installed lists"
if cmp -s "$work/found.txt" "$work/none.txt"; then fail "the dump does not depend on the lists"; fi

version="$("$bin/crvn-cli" --version)"
[ "$version" = "crvn-cli ${version##* }" ] || fail "crvn-cli --version says '$version'"
[ "$("$bin/crvn-edit" --version)" = "crvn-edit ${version##* }" ] || fail "the two programs differ in version"

# The window, offscreen: once the save is open it lands in the recent files.
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
QT_QPA_PLATFORM=offscreen "$bin/crvn-edit" "$halvet" >"$work/editor.log" 2>&1 &
editor=$!
recent="$XDG_CONFIG_HOME/HLVT/CRVN_Edit.conf"
for _ in $(seq 1200); do
    if grep -qF "$halvet" "$recent" 2>/dev/null; then break; fi
    kill -0 "$editor" 2>/dev/null || fail "crvn-edit ended on the demo save: $(cat "$work/editor.log")"
    sleep 0.1
done
grep -qF "$halvet" "$recent" 2>/dev/null || fail "crvn-edit did not open the demo save"
kill "$editor"
wait "$editor" 2>/dev/null || true
editor=""
[ ! -e "$bin/CRVN_EDIT.ini" ] || fail "the settings file was written beside the installed programs"

# What the desktop reads.
id=org.crvnedit.crvnedit
desktop-file-validate "$share/applications/$id.desktop" || fail "desktop entry not valid"
grep -qx "Exec=crvn-edit %f" "$share/applications/$id.desktop" || fail "desktop entry does not start crvn-edit"
appstreamcli validate --no-net --pedantic "$share/metainfo/$id.metainfo.xml" >"$work/appstream.log" ||
    fail "metainfo not valid: $(cat "$work/appstream.log")"
# Pedantic: not even a hint.
if grep -qE "^[EWIP]:" "$work/appstream.log"; then fail "metainfo: $(cat "$work/appstream.log")"; fi
[ -f "$share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 32 48 64 128 256; do
    png="$share/icons/hicolor/${size}x${size}/apps/$id.png"
    file -b "$png" | grep -q "PNG image data, $size x $size" || fail "icon $png is not $size x $size"
done
for page in crvn-edit crvn-cli crvn-demo-save; do
    manual="$share/man/man1/$page.1.gz"
    [ -f "$manual" ] || fail "no manual page $page"
    text="$(MANWIDTH=80 man --warnings -l "$manual" 2>"$work/man.log")"
    [ ! -s "$work/man.log" ] || fail "manual page $page: $(cat "$work/man.log")"
    grep -q "EXIT STATUS" <<<"$text" || fail "manual page $page does not render"
    zcat "$manual" | grep -qF "$installed/share/corvane-edit/" ||
        fail "manual page $page does not name $installed/share/corvane-edit/"
done
for completion in bash-completion/completions/crvn-cli fish/vendor_completions.d/crvn-cli.fish; do
    [ -f "$share/$completion" ] || fail "no shell completion $completion"
done
ls "$share"/zsh/*/_crvn-cli >/dev/null 2>&1 || fail "no zsh completion"
echo "check_layout: $prefix is complete"
