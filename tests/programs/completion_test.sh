#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion of crvn-cli, run as bash runs it, against the built tool:
#   completion_test.sh CRVN-CLI COMPLETION-DIR
# Each case is the line typed so far and words the completion must (+) or must
# not (!) offer. zsh and fish read their scripts without error where installed.
set -uo pipefail
cli=$1
dir=$2
# shellcheck source=/dev/null
source "$dir/crvn-cli.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/slot1.sav" "$work/slot2.sav"
mkdir "$work/saves"
cd "$work" || exit 1
failures=0

# complete LINE: fills COMPREPLY as bash would for LINE typed at the end.
complete_line() {
    COMP_LINE=$1
    COMP_POINT=${#1}
    read -r -a COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_WORDS[0]=$cli
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _crvn_cli 2>/dev/null
}

check() {
    local line=$1
    shift
    complete_line "$line"
    local offered=" ${COMPREPLY[*]} " want
    for want in "$@"; do
        case $want in
            +*) [[ $offered == *" ${want:1} "* ]] || { echo "'$line': ${want:1} not offered:$offered"; failures=$((failures + 1)); } ;;
            !*) [[ $offered != *" ${want:1} "* ]] || { echo "'$line': ${want:1} offered:$offered"; failures=$((failures + 1)); } ;;
        esac
    done
}

check "crvn-cli " +info +dump +set +count +add-item +souls +check +diff +apply !slot1.sav
check "crvn-cli se" +set !info
check "crvn-cli --" +--variant +--script +--data +--no-backup +--help +--version
check "crvn-cli --variant " +auto +halvet +ostrel
check "crvn-cli --variant ostrel " +info +set
check "crvn-cli --script t" +traditional !simplified
check "crvn-cli set " +slot1.sav +slot2.sav +saves !money=
check "crvn-cli set slot1.sav " +money= +level= +companion5= +difficulty= !slot1.sav
check "crvn-cli set slot1.sav money=5 le" +level= !money=
check "crvn-cli set slot1.sav difficulty=ha" +hard +hardest !easy
check "crvn-cli set slot1.sav --" +--output !info
check "crvn-cli dump --" +--json !info
check "crvn-cli info --" +--help !--json !--output
check "crvn-cli souls slot1.sav " +add +set +del
check "crvn-cli souls slot1.sav del " !add
check "crvn-cli diff slot1.sav s" +slot2.sav +saves
check "crvn-cli count slot1.sav -o " +slot1.sav
check "crvn-cli --data " +saves !slot1.sav

for shell in zsh fish; do
    script=$dir/_crvn-cli
    [ "$shell" = fish ] && script=$dir/crvn-cli.fish
    if command -v "$shell" >/dev/null; then
        "$shell" -n "$script" || { echo "$shell cannot read $script"; failures=$((failures + 1)); }
    else
        echo "$shell not installed: its script is not read"
    fi
done

if [ "$failures" -ne 0 ]; then
    echo "$failures completion checks failed"
    exit 1
fi
echo "completion: every case offered what it should"
