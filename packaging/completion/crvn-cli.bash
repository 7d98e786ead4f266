# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion of crvn-cli: commands, options, the fields of set and save files.
# Commands, options and fields are asked of the tool itself, so they keep up with it.

# The tool's help, or one command's.
_crvn_cli_help() {
    "$_crvn_cli_program" ${1:+"$1"} --help 2>/dev/null
}

# The first words of the lines of one section of a help text.
_crvn_cli_section() {
    awk -v section="$1" '$0 == section ":" { on = 1; next }
        on && NF == 0 { exit }
        on && $1 !~ /^-/ && section == "Subcommands" { print $1 }
        on && $1 ~ /^-/ && section == "Options" { n = split($1, names, ","); for (i = 1; i <= n; i++) print names[i] }'
}

# The fields of set, each with its "=".
_crvn_cli_fields() {
    _crvn_cli_help | sed -n 's/^Fields of set: //p' | sed 's/ ([^)]*)//g; s/\.$//; s/, /\n/g' |
        sed 's/$/=/'
}

# The values a field takes by name (difficulty's).
_crvn_cli_field_values() {
    _crvn_cli_help | sed -n "s/^Fields of set: .*$1 (\([^)]*\)).*/\1/p" | tr '|' ' '
}

_crvn_cli() {
    _crvn_cli_program=${COMP_WORDS[0]}
    # Words as the shell splits them at blanks only: "money=5" is one word here.
    local line=${COMP_LINE:0:COMP_POINT} cur words=()
    read -r -a words <<<"$line"
    if [[ $line == *[[:blank:]] ]]; then cur=""; else cur=${words[-1]}; unset 'words[-1]'; fi
    local prev=${words[-1]} command="" positional=0 i
    for ((i = 1; i < ${#words[@]}; i++)); do
        case ${words[i]} in
            --variant | --script | --data | -o | --output | --soul | --attr) ((i++)) ;;
            -*) ;;
            *) if [[ -z $command ]]; then command=${words[i]}; else ((positional++)); fi ;;
        esac
    done
    COMPREPLY=()
    case $prev in
        --variant) COMPREPLY=($(compgen -W "auto halvet ostrel" -- "$cur")); return ;;
        --script) COMPREPLY=($(compgen -W "simplified traditional" -- "$cur")); return ;;
        --data) COMPREPLY=($(compgen -d -- "$cur")); return ;;
        -o | --output) COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --soul | --attr) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_crvn_cli_help $command | _crvn_cli_section Options)" -- "$cur"))
        return
    fi
    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W "$(_crvn_cli_help | _crvn_cli_section Subcommands)" -- "$cur"))
        return
    fi
    # The first word after the command is the save.
    if [[ $command == set && $positional -ge 1 ]]; then
        if [[ $cur == *=* ]]; then
            # The shell completes the part after "=" as a word of its own.
            COMPREPLY=($(compgen -W "$(_crvn_cli_field_values "${cur%%=*}")" -- "${cur#*=}"))
        else
            compopt -o nospace 2>/dev/null
            COMPREPLY=($(compgen -W "$(_crvn_cli_fields)" -- "$cur"))
        fi
        return
    fi
    if [[ $command == souls && $positional -eq 1 ]]; then
        COMPREPLY=($(compgen -W "add set del" -- "$cur"))
        return
    fi
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -- "$cur"))
}
complete -F _crvn_cli crvn-cli
