#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the README's commands as written:
#   scripts/check_readme.sh examples [BIN]   the Command line examples, in a fresh
#                                      folder, with the programs of build/ (scripts/test.sh),
#                                      or of BIN when given (put on the PATH after the
#                                      README's own PATH line)
#   scripts/check_readme.sh install    the Install build (Release, in its own folder),
#                                      installed into a staging folder instead of the
#                                      system prefix, and the copy there checked
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
fail() {
    echo "check_readme: $*" >&2
    exit 1
}
# The indented lines of the first block after the heading $1.
block() {
    awk -v heading="## $1" '$0 == heading { on = 1; next } on && /^## / { exit }
        on && /^    / { sub(/^    /, ""); print; found = 1; next } found && NF == 0 { exit }' README.md
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case "${1:-}" in
examples)
    commands=$(block "Command line")
    [ -n "$commands" ] || fail "no examples under Command line"
    # One shell runs the lines in turn, so the PATH and the folder they set hold for
    # the rest; each line must succeed, but diff exits 1 when the saves differ.
    script="$work/examples.sh"
    echo 'ran() { local s=$1 line=$2; case $line in *"crvn-cli diff"*) [ "$s" -le 1 ] ;; *) [ "$s" -eq 0 ] ;; esac ||
        { echo "check_readme: $line exited $s" >&2; exit 1; }; }' >"$script"
    bin=""
    [ -n "${2:-}" ] && bin=$(realpath "$2")
    while IFS= read -r line; do
        printf 'echo %q\n%s\nran $? %q\n' "+ $line" "$line" "$line" >>"$script"
        if [ -n "$bin" ] && [[ $line == "export PATH="* ]]; then
            printf 'export PATH=%q:"$PATH"\n' "$bin" >>"$script"
        fi
    done <<<"$commands"
    [ -z "$bin" ] || grep -q "^export PATH=" "$script" || fail "the examples do not set the PATH"
    cat >>"$script" <<'CHECK'
for file in demo-halvet.sav demo-ostrel.sav demo.json edited.sav; do
    [ -s "$file" ] || { echo "check_readme: the examples left no $file" >&2; exit 1; }
done
crvn-cli info edited.sav | grep -qx "money: 500000" ||
    { echo "check_readme: edited.sav does not hold the money set" >&2; exit 1; }
CHECK
    bash -o pipefail "$script"
    echo "check_readme: the command-line examples run as written"
    ;;
install)
    build_line=$(block Install | head -n 1)
    install_line=$(block Install | sed -n 2p)
    [[ $build_line == "cmake -S . -B "* ]] || fail "the Install block does not start with the build: $build_line"
    [[ $install_line == "sudo cmake --install "*" --prefix /usr/local" ]] ||
        fail "the Install block's second line is not the install: $install_line"
    scripts/deps.sh
    echo "+ $build_line"
    bash -euo pipefail -c "$build_line"
    stage="$work/stage"
    install=${install_line#sudo }
    install="${install% --prefix /usr/local} --prefix $stage"
    echo "+ $install"
    bash -euo pipefail -c "$install" >/dev/null
    scripts/check_layout.sh "$stage"
    ;;
*)
    echo "usage: scripts/check_readme.sh examples|install" >&2
    exit 2
    ;;
esac
