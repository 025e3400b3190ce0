#!/usr/bin/env bash
# Qtractor's own plug-in scanner (Debian's qtractor ships it beside the program) reads
# "TYPE:file" lines and prints one "TYPE|name|audio in:out|midi in:out|controls in:out|flags|
# file|index|id" line per plug-in it could load, create and initialise. It must find PELLMORA in
# the given .clap with its stereo ports, no MIDI, its eight parameters and an editor.
#   qtractor-scans.sh <PELLMORA.clap>
set -euo pipefail

clap="$1"
scanner="$(dpkg -L qtractor | grep '/qtractor_plugin_scan$')"

found="$(echo "CLAP:$clap" | timeout 60 "$scanner" | grep '^CLAP|' || true)"
echo "qtractor_plugin_scan: ${found:-nothing}"

IFS='|' read -r type name audio midi controls flags path _ <<< "$found"

failed=0
check ()
{
    if [ "$2" != "$3" ]; then
        echo "$1: '$2', expected '$3'"
        failed=1
    fi
}

check type "$type" CLAP
check name "$name" PELLMORA
check "audio ports" "$audio" 2:2
check "MIDI ports" "$midi" 0:0
check parameters "$controls" 8:0
check file "$path" "$clap"
[[ ",$flags," == *",GUI,"* ]] || { echo "flags '$flags' without GUI"; failed=1; }
exit "$failed"
