# The installer's checks under Wine, sourced by scripts/run-windows-tests.sh on its virtual display
# with WINEPREFIX set to a fresh prefix. Each step fails (returns non-zero) with a message that
# says what is wrong. Needs: installer (the setup .exe), stage (the folder the zip and the
# installer were made from) and version.

drive_c="$WINEPREFIX/drive_c"
common_files="$drive_c/Program Files/Common Files"
installed_vst3="$common_files/VST3/PELLMORA.vst3"
installed_clap="$common_files/CLAP/PELLMORA.clap"
installed_clap_folder="$common_files/CLAP/PELLMORA"
installed_app="$drive_c/Program Files/PELLMORA"
uninstaller_name="Uninstall PELLMORA.exe"
installed_presets="$drive_c/ProgramData/VST3 Presets/Marrowfield Audio/PELLMORA"
start_menu_entry="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/PELLMORA.lnk"
players_folder="$drive_c/users/$(id -un)/AppData/Roaming/PELLMORA"
apps_entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\PELLMORA'

# The installed copies, as Windows paths, for the host tests.
installed_vst3_windows='C:\Program Files\Common Files\VST3\PELLMORA.vst3'
installed_clap_windows='C:\Program Files\Common Files\CLAP\PELLMORA.clap'

fail ()
{
    echo "installer: $*" >&2
    return 1
}

# Everything the machine's shared folders hold, for comparing before and after.
list_shared_folders ()
{
    (cd "$drive_c" && find "Program Files" ProgramData | LC_ALL=C sort)
}

# Prints one value of the "Apps & features" entry (empty when there is none).
apps_entry_value ()
{
    wine reg query "$apps_entry" /v "$1" 2> /dev/null | tr -d '\r' \
        | awk -v name="$1" '$1 == name { sub (/^[ \t]*[^ \t]+[ \t]+[^ \t]+[ \t]+/, ""); print }'
}

#===================================================================================================
# An older install is faked: its entry made to say 0.0.9, and files left in its folders that this
# version does not have. Installing again (into the folder the earlier install chose) must leave
# one copy, exactly this version's: check_installed_files finds any file left over.
install_over_an_older_copy ()
{
    shared_before_install="$(list_shared_folders)"

    wine "$installer" /S || fail "the first silent install failed" || return
    wine reg add "$apps_entry" /v DisplayVersion /d 0.0.9 /f > /dev/null
    local leftover
    for leftover in "$installed_vst3/Contents/Resources" "$installed_clap_folder/ir sounds" "$installed_app/Resources/ir sounds"; do
        echo "left by 0.0.9" > "$leftover/Left by 0.0.9.wav"
    done

    wine "$installer" /S || fail "the silent install over 0.0.9 failed" || return
    echo "installer: installed $version over a faked 0.0.9"
}

# Every file the zip has is installed where its hosts look, byte for byte, and nothing more.
check_installed_files ()
{
    local failed=0
    diff -r "$stage/VST3/PELLMORA.vst3" "$installed_vst3" || failed=1
    cmp "$stage/CLAP/PELLMORA.clap" "$installed_clap" || failed=1
    diff -r "$stage/CLAP/PELLMORA" "$installed_clap_folder" || failed=1
    diff -r -x "$uninstaller_name" "$stage/App" "$installed_app" || failed=1
    diff -r "$stage/Presets" "$installed_presets" || failed=1
    [ -f "$installed_app/$uninstaller_name" ] || { echo "no uninstaller in $installed_app"; failed=1; }
    [ -f "$start_menu_entry" ] || { echo "no Start-menu entry"; failed=1; }
    [ "$failed" -eq 0 ] || fail "the installed files differ from the zip's (above)" || return

    echo "installer: installed these files:"
    (cd "$drive_c" && find "Program Files/Common Files/VST3/PELLMORA.vst3" "Program Files/Common Files/CLAP" \
                           "Program Files/PELLMORA" "ProgramData/VST3 Presets" "${start_menu_entry#"$drive_c/"}" \
                           -type f | LC_ALL=C sort | sed 's|^|    C:/|')
}

# The "Apps & features" entry names this version, the maker and an uninstaller that exists, and
# gives the size of what was installed (in KB, within the rounding of each file to a KB).
check_apps_entry ()
{
    local display_version publisher uninstall size installed_kb files
    display_version="$(apps_entry_value DisplayVersion)"
    publisher="$(apps_entry_value Publisher)"
    uninstall="$(apps_entry_value UninstallString)"
    size="$(apps_entry_value EstimatedSize)"

    [ "$display_version" = "$version" ] || fail "the entry says version '$display_version'" || return
    [ "$publisher" = "Marrowfield Audio" ] || fail "the entry says publisher '$publisher'" || return
    [ "$uninstall" = "\"C:\\Program Files\\PELLMORA\\$uninstaller_name\"" ] || fail "the entry's uninstaller is $uninstall" || return

    local installed=("$installed_vst3" "$installed_clap" "$installed_clap_folder" "$installed_app/PELLMORA.exe"
                     "$installed_app/Resources" "$installed_presets")
    installed_kb=$(( $(find "${installed[@]}" -type f -print0 | xargs -0 cat | wc -c) / 1024 ))
    files="$(find "${installed[@]}" -type f | wc -l)"
    size=$(( size ))
    (( size >= installed_kb && size <= installed_kb + files )) \
        || fail "the entry says $size KB; the files take $installed_kb KB" || return
    echo "installer: Apps & features: PELLMORA $display_version by $publisher, $size KB, uninstaller $uninstall"
}

# The Start-menu entry starts the app: it opens its window and, with no sound card, says that
# no audio device is open; its close button ends it. Windows' start command returns once the app
# is launched; the app's own process is the one that owns the window.
start_app_from_start_menu ()
{
    wine start "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\PELLMORA.lnk" \
        || fail "the Start-menu entry does not start" || return

    local window="" title
    for _ in $(seq 600); do
        window="$(xdotool search --onlyvisible --name '^PELLMORA' 2> /dev/null | tail -n 1 || true)"
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "the Start-menu entry opened no PELLMORA window within 60 s" || return

    title="$(xdotool getwindowname "$window")"
    echo "installer: the Start-menu entry opened '$title'"
    if ! grep -q '^ *[0-9]' /proc/asound/cards 2> /dev/null; then
        [[ "$title" == *"no audio device"* ]] || fail "the app's title does not say that no audio device is open" || return
    fi

    pid="$(xdotool getwindowpid "$window")"
    close_and_wait_for_exit "$window" || fail "the app did not end on its close button" || return
}

# Uninstalling removes every file and folder the install added and the "Apps & features" entry;
# the player's own responses stay, and so do the shared VST3 and CLAP folders other plug-ins use.
uninstall_keeping_the_players_files ()
{
    mkdir -p "$players_folder/ir sounds"
    echo "the player's own response" > "$players_folder/ir sounds/My Cabinet.wav"

    # The uninstaller copies itself away to be able to delete itself, and returns at once.
    wine "$installed_app/$uninstaller_name" /S || fail "the silent uninstall failed" || return
    wineserver -w

    local left
    left="$(diff <(echo "$shared_before_install") <(list_shared_folders) | grep '^[<>]' || true)"
    [ "$left" = "> Program Files/Common Files/CLAP" ] || [ "$left" = "$(printf '> Program Files/Common Files/CLAP\n> Program Files/Common Files/VST3')" ] \
        || fail "after uninstalling, the shared folders differ from before the install:"$'\n'"$left" || return
    ! wine reg query "$apps_entry" > /dev/null 2>&1 || fail "the Apps & features entry is still there" || return
    [ "$(cat "$players_folder/ir sounds/My Cabinet.wav")" = "the player's own response" ] \
        || fail "the player's own response went with the uninstall" || return
    echo "installer: uninstalled; only the shared CLAP/VST3 folders remain, and %APPDATA%\\PELLMORA\\ir sounds\\My Cabinet.wav stays"
}
