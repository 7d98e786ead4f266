# SPDX-License-Identifier: GPL-3.0-or-later
# fish completion of crvn-cli: commands, options, the fields of set and save files.
# Commands and fields are asked of the tool itself, so they keep up with it.

function __crvn_cli_commands
    crvn-cli --help 2>/dev/null | awk '$0 == "Subcommands:" { on = 1; next } on && NF == 0 { exit } on { print $1 }'
end

function __crvn_cli_fields
    crvn-cli --help 2>/dev/null | sed -n 's/^Fields of set: //p' | sed 's/ ([^)]*)//g; s/\.$//; s/, /\n/g' | sed 's/$/=/'
    for value in (crvn-cli --help 2>/dev/null | sed -n 's/^Fields of set: .*difficulty (\([^)]*\)).*/\1/p' | tr '|' '\n')
        echo difficulty=$value
    end
end

complete -c crvn-cli -f
complete -c crvn-cli -n "not __fish_seen_subcommand_from (__crvn_cli_commands)" -a "(__crvn_cli_commands)"
complete -c crvn-cli -l variant -x -a "auto halvet ostrel" -d "Save type"
complete -c crvn-cli -l script -x -a "simplified traditional" -d "Script of the names"
complete -c crvn-cli -l data -x -a "(__fish_complete_directories)" -d "Folder of the data lists"
complete -c crvn-cli -l no-backup -d "Write without keeping FILE.bak"
complete -c crvn-cli -s h -l help -d "Print the help"
complete -c crvn-cli -l version -d "Print the version"
complete -c crvn-cli -s o -l output -r -F -d "Write the result here"
complete -c crvn-cli -n "__fish_seen_subcommand_from dump diff" -l json -d "One JSON document"
complete -c crvn-cli -n "__fish_seen_subcommand_from add-item" -l soul -x -d "Soul id set into the item"
complete -c crvn-cli -n "__fish_seen_subcommand_from add-item" -l attr -x -d "TYPE:ID:VALUE"
complete -c crvn-cli -n "__fish_seen_subcommand_from set" -a "(__crvn_cli_fields)"
complete -c crvn-cli -n "__fish_seen_subcommand_from souls" -a "add set del"
complete -c crvn-cli -n "__fish_seen_subcommand_from (__crvn_cli_commands)" -F
