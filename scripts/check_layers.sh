#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a file includes a folder its layer may not see, when a layer that
# builds without a window system includes Qt, or when headers include each other
# in a loop. The rules are the layer table of docs/ARCHITECTURE.md.
#   scripts/check_layers.sh [ROOT]   ROOT (default: the tree) holds the folders
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

# What each folder may include of ours, besides itself.
declare -A allowed=(
    [res]=""
    [files]=""
    [catalogue]="files res"
    [save]="files catalogue res"
    [edit]="save catalogue files res"
    [settings]="edit catalogue res"
    [platform]="res"
    [ui]="edit save catalogue files platform res settings"
    [app]="ui edit save catalogue files platform res settings"
    [tools]="edit save catalogue files res"
)
# Layers that build and test without any window system.
noqt="res files catalogue save edit tools/cli tools/demo_save"
# app/ sees ui/ only where the view is made.
app_ui_files="app/hlvt_edit_app.cpp app/main_frame.cpp"

status=0
fail() {
    echo "check_layers: $*" >&2
    status=1
}

ours="res files catalogue save edit settings platform ui app tools"
rules=""
for layer in "${!allowed[@]}"; do rules+="$layer=${allowed[$layer]};"; done
# One pass over every include of ours: file:line:#include "folder/name".
while IFS= read -r finding; do
    fail "$finding"
done < <(grep -rn -E '^#include[[:space:]]+"' --include='*.cpp' --include='*.h' $ours 2>/dev/null |
    awk -v rules="$rules" -v ours="$ours" -v appui="$app_ui_files" '
        BEGIN {
            n = split(rules, list, ";")
            for (i = 1; i <= n; i++) {
                if (list[i] == "") continue
                split(list[i], kv, "=")
                may[kv[1]] = " " kv[2] " "
            }
            split(ours, o, " "); for (i in o) isOurs[o[i]] = 1
            split(appui, u, " "); for (i in u) seesUi[u[i]] = 1
        }
        {
            file = $0; sub(/:.*/, "", file)
            rest = substr($0, length(file) + 2)
            line = rest; sub(/:.*/, "", line)
            inc = rest; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
            layer = file; sub(/\/.*/, "", layer)
            if (index(inc, "/") == 0) next
            folder = inc; sub(/\/.*/, "", folder)
            if (folder == layer || !(folder in isOurs)) next
            if (index(may[layer], " " folder " ") == 0) {
                printf "%s:%s: includes %s, but %s/ may not see %s/\n", file, line, inc, layer, folder
            } else if (layer == "app" && folder == "ui" && !(file in seesUi)) {
                printf "%s:%s: includes %s (app/ sees ui/ only where the view is made)\n", file, line, inc
            }
        }')

for layer in $noqt; do
    [ -d "$layer" ] || continue
    while IFS= read -r hit; do
        fail "$hit: a layer without a window system includes Qt"
    done < <(grep -rn -E '^#include[[:space:]]+<Q' --include='*.cpp' --include='*.h' "$layer" || true)
done

# Include loops among our headers: a walk from each header over what it includes.
declare -A edges=()
while IFS= read -r header; do edges[$header]=""; done < <(find $ours -type f -name '*.h' 2>/dev/null)
while IFS= read -r pair; do
    edges[${pair%% *}]+="${pair#* } "
done < <(grep -rn -E '^#include[[:space:]]+"' --include='*.h' $ours 2>/dev/null |
    sed -E 's/^([^:]+):[0-9]+:#include[[:space:]]+"([^"]+)".*/\1 \2/')
declare -A state=()  # 1 on the walk, 2 done
walk() {
    local node=$1 path=$2 next
    state[$node]=1
    for next in ${edges[$node]:-}; do
        [ -n "${edges[$next]+x}" ] || continue
        if [ "${state[$next]:-0}" = 1 ]; then
            fail "include loop: $path -> $next"
        elif [ "${state[$next]:-0}" = 0 ]; then
            walk "$next" "$path -> $next"
        fi
    done
    state[$node]=2
}
for header in "${!edges[@]}"; do
    [ "${state[$header]:-0}" = 0 ] && walk "$header" "$header"
done

if [ "$status" -ne 0 ]; then
    echo "check_layers: the includes break the layers" >&2
    exit 1
fi
echo "check_layers: every include keeps to its layer"
