#!/usr/bin/env bash
# Writes the NSIS include that names every file and folder the installer puts on the machine, from
# the folder staged for the zip, so the installer and the uninstaller work from one list that
# cannot drift from what is shipped:
#   packaging/windows/write-file-lists.sh <staged folder> > files.nsh
# For each component (the staged folders VST3, CLAP, App, Presets) it defines
#   PELLMORA_FOR_EACH_FILE_OF_<component> operation root
#       one "!insertmacro operation root \sub\folder name staged/path" per file
#   PELLMORA_FOR_EACH_FOLDER_OF_<component> operation root
#       one "!insertmacro operation root\sub\folder" per folder below root, deepest first
# where root is the folder the component is installed into, which the installer chooses.
set -euo pipefail

stage="$1"

# NSIS would read a "$" in a name as a variable: no shipped file may have one.
if (cd "$stage" && find . -name '*\$*' | grep .); then
    echo "write-file-lists.sh: the names above have a \$, which NSIS would read as a variable" >&2
    exit 1
fi

write_component ()
{
    local component="$1" path folder name

    echo "!macro PELLMORA_FOR_EACH_FILE_OF_$component operation root"
    while IFS= read -r -d '' path; do
        folder="$(dirname "$path")"
        name="$(basename "$path")"
        [ "$folder" = . ] && folder="" || folder="\\${folder//\//\\}"
        echo "    !insertmacro \${operation} \"\${root}\" \"$folder\" \"$name\" \"$component/$path\""
    done < <(cd "$stage/$component" && find . -mindepth 1 -type f -printf '%P\0' | LC_ALL=C sort -z)
    echo '!macroend'

    # In reverse order a folder comes after everything inside it.
    echo "!macro PELLMORA_FOR_EACH_FOLDER_OF_$component operation root"
    while IFS= read -r -d '' folder; do
        echo "    !insertmacro \${operation} \"\${root}\\${folder//\//\\}\""
    done < <(cd "$stage/$component" && find . -mindepth 1 -type d -printf '%P\0' | LC_ALL=C sort -rz)
    echo '!macroend'
}

echo "; Written by packaging/windows/write-file-lists.sh from $stage: do not edit."
for component in VST3 CLAP App Presets; do
    write_component "$component"
done
