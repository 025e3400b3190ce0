# Helpers for the tests that drive the app's window with xdotool. The app runs in the background
# as "$pid", with its output in "$scratch/output.txt".

# Starts the app with a home folder of its own (so its own settings file) and no JACK server
# started on its behalf; the folder goes, and the app is ended, when the test ends.
start_app ()
{
    scratch="$(mktemp -d)"
    trap 'kill "$pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
    HOME="$scratch" JACK_NO_START_SERVER=1 "$1" >"$scratch/output.txt" 2>&1 &
    pid=$!
}

# Prints the newest visible window of the app whose name matches, other than the ones given
# after the pattern; fails after 30 s (a loaded machine may take that long to start the app).
wait_for_window ()
{
    local pattern="$1"; shift
    for _ in $(seq 300); do
        found="$(xdotool search --pid "$pid" --onlyvisible --name "$pattern" 2>/dev/null | grep -v -x -F "$(printf '%s\n' none "$@")" | tail -n 1 || true)"
        [[ -n "$found" ]] && { echo "$found"; return 0; }
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "no window named '$pattern' within 30 s" >&2
    cat "$scratch/output.txt" >&2
    return 1
}

# Reads the window's geometry (X, Y, WIDTH, HEIGHT) once it has stopped changing: a menu may be
# laid out again just after it appears, which a busy machine shows.
read_settled_geometry ()
{
    local previous="" current=""
    for _ in $(seq 30); do
        current="$(xdotool getwindowgeometry --shell "$1")"
        [[ "$current" == "$previous" ]] && break
        previous="$current"
        sleep 0.1
    done
    eval "$current"
}

# Clicks the close button at the right end of the title bar JUCE draws, and waits up to 30 s
# for the app to end; fails if it is still running then. On a loaded machine the first click may
# come before JUCE has laid out its title bar, so the button is clicked again every 5 s.
close_and_wait_for_exit ()
{
    for attempt in $(seq 300); do
        if (( attempt % 50 == 1 )) && kill -0 "$pid" 2>/dev/null; then
            read_settled_geometry "$1" 2>/dev/null || true
            xdotool mousemove --window "$1" $((WIDTH - 12)) 12 click 1 2>/dev/null || true
        fi
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done

    echo "still running 30 s after the close button was clicked"
    return 1
}
