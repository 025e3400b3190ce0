# The installer's checks under Wine, sourced by scripts/run-windows-tests.sh on its virtual display
# with WINEPREFIX set to a fresh prefix. Each step fails (returns non-zero) with a message that
# says what is wrong. Needs: installer (the setup .exe), stage (the folder the zip and the
# installer were made from), version, and older_installer (0.0.9, made by
# scripts/run-windows-tests.sh: this version's files and one more in each plug-in's and the app's
# folder), window_texts (tests/windows/WindowTexts.cpp, built).

drive_c="$WINEPREFIX/drive_c"
common_files="$drive_c/Program Files/Common Files"
installed_vst3="$common_files/VST3/PELLMORA.vst3"
installed_clap="$common_files/CLAP/PELLMORA.clap"
installed_clap_folder="$common_files/CLAP/PELLMORA"
installed_app="$drive_c/Program Files/PELLMORA"
uninstaller_name="Uninstall PELLMORA.exe"
installed_presets="$drive_c/ProgramData/VST3 Presets/Marrowfield Audio/PELLMORA"
start_menu_entry="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/PELLMORA.lnk"
players_preset="My Clean.vstpreset"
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

# A folder of the user Wine runs everything as (the installer too), from its variable, as a path here.
users_folder ()
{
    realpath "$(winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')")"
}

#===================================================================================================
# 0.0.9 is installed, then this version over it, into the folder the earlier install chose: the
# earlier install's own uninstaller removes its files, so one copy remains, exactly this version's,
# and check_installed_files finds any file 0.0.9 left behind. It bites: with the earlier install's
# uninstaller not run (the 'ExecWait' branch of "Replace an earlier install" removed), it names
# the three files only 0.0.9 knew (tried).
install_over_an_older_copy ()
{
    shared_before_install="$(list_shared_folders)"

    wine "$older_installer" /S || fail "the silent install of 0.0.9 failed" || return
    [ "$(apps_entry_value DisplayVersion)" = 0.0.9 ] || fail "0.0.9 did not install" || return
    [ -f "$installed_app/Resources/ir sounds/Left by 0.0.9.wav" ] || fail "0.0.9 did not install its own file" || return

    wine "$installer" /S || fail "the silent install over 0.0.9 failed" || return
    echo "installer: installed $version over 0.0.9"
}

# Fails, and prints what differs, unless each part named (VST3, CLAP, App, Presets) is installed
# where its hosts look exactly as the zip has it, byte for byte: nothing missing, nothing more but
# the uninstaller and the player's own preset.
compare_with_the_zip ()
{
    local part failed=0
    for part; do
        case "$part" in
            VST3) diff -r "$stage/VST3/PELLMORA.vst3" "$installed_vst3" ;;
            CLAP) cmp "$stage/CLAP/PELLMORA.clap" "$installed_clap" && diff -r "$stage/CLAP/PELLMORA" "$installed_clap_folder" ;;
            App) diff -r -x "$uninstaller_name" "$stage/App" "$installed_app" ;;
            Presets) diff -r -x "$players_preset" "$stage/Presets" "$installed_presets" ;;
        esac || failed=1
    done
    return $failed
}

# Every file the zip has is installed where its hosts look, byte for byte, and nothing more.
check_installed_files ()
{
    local failed=0
    compare_with_the_zip VST3 CLAP App Presets || failed=1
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

#===================================================================================================
# The player's own files, one in each folder a player fills: the roaming %APPDATA%\PELLMORA of the
# user the installer runs as (own responses and presets, and the settings the app wrote there when
# it ran), the VST3 presets that user's host saved in Documents, and a preset saved beside the
# factory ones in the all-users folder the installer fills and empties. players_files maps each
# file to what it holds.
write_players_files ()
{
    local roaming documents file
    roaming="$(users_folder APPDATA)/PELLMORA"
    documents="$(users_folder USERPROFILE)/Documents"

    [ -f "$roaming/PELLMORA.settings" ] || fail "the app wrote no settings into $roaming" || return
    declare -gA players_files=(["$roaming/PELLMORA.settings"]="$(cat "$roaming/PELLMORA.settings")")

    for file in "$roaming/ir sounds/My Cabinet.wav" "$roaming/presets/My Crunch.pellmorapreset" \
                "$documents/VST3 Presets/Marrowfield Audio/PELLMORA/My Lead.vstpreset" \
                "$installed_presets/$players_preset"; do
        mkdir -p "$(dirname "$file")"
        echo "the player's $(basename "$file")" > "$file"
        players_files["$file"]="the player's $(basename "$file")"
    done
}

# Fails with the name of each of the player's files that is gone or changed.
check_players_files ()
{
    local file lost=""
    for file in "${!players_files[@]}"; do
        [ "$(cat "$file" 2> /dev/null)" = "${players_files[$file]}" ] || lost+=$'\n'"    $file"
    done
    [ -z "$lost" ] || fail "the player's own files went with the $1:$lost"
}

# Uninstalling removes every file and folder the install added and the "Apps & features" entry;
# the player's own files stay, and so do the shared VST3 and CLAP folders other plug-ins use.
# The check bites: with "SetShellVarContext current" and 'RMDir /r "$APPDATA\${PRODUCT}"' added to
# the uninstaller's section, it names the roaming files; with 'RMDir /r "${PRESET_FOLDER}"' in
# place of 'RMDir "${PRESET_FOLDER}"', the preset beside the factory ones (both tried).
uninstall_keeping_the_players_files ()
{
    write_players_files || return

    # The uninstaller copies itself away to be able to delete itself, and returns at once.
    wine "$installed_app/$uninstaller_name" /S || fail "the silent uninstall failed" || return
    wineserver -w

    check_players_files "uninstall" || return
    [ "$(ls "$installed_presets")" = "$players_preset" ] \
        || fail "the factory presets stayed: $(ls "$installed_presets")" || return

    local left
    left="$(diff <(echo "$shared_before_install") <(list_shared_folders) | grep '^[<>]' | grep -v '^> ProgramData/VST3 Presets' || true)"
    [ "$left" = "> Program Files/Common Files/CLAP" ] || [ "$left" = "$(printf '> Program Files/Common Files/CLAP\n> Program Files/Common Files/VST3')" ] \
        || fail "after uninstalling, the shared folders differ from before the install:"$'\n'"$left" || return
    ! wine reg query "$apps_entry" > /dev/null 2>&1 || fail "the Apps & features entry is still there" || return
    echo "installer: uninstalled; only the shared CLAP/VST3 folders remain, and the player's files stay:"
    printf '%s\n' "${!players_files[@]}" | LC_ALL=C sort | sed "s|^$drive_c/|    C:/|"
}

# A player who chooses a folder of their own with /D= keeps what it held, even a Resources folder
# like the app's own: installing twice (the second install replaces the first) and uninstalling
# remove only our files, and our folders once they are empty. The check bites on the installer as
# it was, which removed the app's Resources folder whole ('RMDir /r "${appFolder}\Resources"'):
# only notes.txt was left (tried).
install_into_a_players_folder ()
{
    local folder="$drive_c/Guitar" players=("Resources/keep.txt" "notes.txt") file
    mkdir -p "$folder/Resources"
    for file in "${players[@]}"; do
        echo "the player's $file" > "$folder/$file"
    done

    wine "$installer" /S '/D=C:\Guitar' || fail "the silent install into C:\Guitar failed" || return
    wine "$installer" /S '/D=C:\Guitar' || fail "the second silent install into C:\Guitar failed" || return
    diff -r -x "$uninstaller_name" -x keep.txt -x notes.txt "$stage/App" "$folder" \
        || fail "C:\Guitar does not hold the app as the zip has it (above)" || return

    wine "$folder/$uninstaller_name" /S || fail "the silent uninstall from C:\Guitar failed" || return
    wineserver -w

    local left
    left="$(cd "$folder" 2> /dev/null && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')"
    [ "$left" = "./Resources ./Resources/keep.txt ./notes.txt " ] \
        || fail "after installing twice and uninstalling, C:\Guitar holds: $left" || return
    for file in "${players[@]}"; do
        [ "$(cat "$folder/$file")" = "the player's $file" ] || fail "the player's $file changed" || return
    done
    echo "installer: installed twice into C:\Guitar and uninstalled; Resources\keep.txt and notes.txt stay"
}

#===================================================================================================
# Waits up to 30 s for the installer's window to show the text given (a page's title), with
# window_texts, which reads the texts of its controls.
wait_for_setup_page ()
{
    for _ in $(seq 150); do
        setup_page="$(wine "$window_texts" "PELLMORA $version Setup" 2> /dev/null | tr -d '\r')"
        grep -q -F "$1" <<< "$setup_page" && return 0
        sleep 0.2
    done
    fail "the installer showed no page with '$1'; it shows:"$'\n'"$setup_page"
}

# Installing again through the installer's pages, with a part unticked on the components page:
# the page says that the earlier install goes first, all of it, so the part not ticked goes too,
# and afterwards it has gone and the others are installed as the zip has them, beside the player's
# files, which stay (write_players_files wrote them before the uninstall). The page opens with
# its first part, the VST3 plug-in, chosen: Space unticks it. Return presses each page's default
# button (I Agree, Next, Install, Finish). It bites on the installer as it was, whose components
# page said nothing of it (MUI_COMPONENTSPAGE_TEXT_TOP removed; tried).
reinstall_with_a_part_unticked ()
{
    wine "$installer" /S || fail "the silent install failed" || return

    wine "$installer" &
    local setup=$! window=""
    for _ in $(seq 300); do
        window="$(xdotool search --onlyvisible --name "^PELLMORA $version Setup" 2> /dev/null | tail -n 1 || true)"
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "the installer opened no window within 30 s" || return

    wait_for_setup_page "I &Agree" && xdotool key --window "$window" Return 2> /dev/null \
        && wait_for_setup_page "Choose Components" || return
    grep -q -F "a part not ticked here is gone afterwards" <<< "$setup_page" \
        || fail "the components page does not say that a part not ticked goes:"$'\n'"$setup_page" || return
    xdotool key --window "$window" space Return 2> /dev/null
    wait_for_setup_page "Choose Install Location" && xdotool key --window "$window" Return 2> /dev/null \
        && wait_for_setup_page "Completing" && xdotool key --window "$window" Return 2> /dev/null || return
    wait "$setup" || fail "the installer ended with $?" || return

    [ ! -e "$installed_vst3" ] || fail "the VST3 plug-in, unticked, is still installed" || return
    compare_with_the_zip CLAP App Presets || fail "the parts still ticked are not installed as the zip has them (above)" || return
    check_players_files "reinstall" || return
    echo "installer: installed again without the VST3 plug-in, as its components page says: it is gone, the rest installed"

    wine "$installed_app/$uninstaller_name" /S || fail "the silent uninstall failed" || return
    wineserver -w
}
