# Sourced by the tests that play through a JACK server of their own (the app's, Qtractor's). The
# sourcing script sets $scratch (its scratch folder), JACK_DEFAULT_SERVER, and in $logs the files
# worth showing when something it waits for never comes.

# Synchronous mode with a long client timeout: on a busy machine the dummy driver's cycles wait
# for the clients instead of going on without them, which would leave gaps in what they record.
#   start_jack_server [RATE [PERIOD]]     (48000 and 128 when not given)
start_jack_server ()
{
    jackd --no-realtime --sync --timeout 5000 --name "$JACK_DEFAULT_SERVER" -d dummy -r "${1:-48000}" -p "${2:-128}" \
        >>"$scratch/jackd.txt" 2>&1 &
    jackd_pid=$!
}

# Stops the server started above and waits until it has gone.
stop_jack_server ()
{
    kill "$jackd_pid"
    wait "$jackd_pid" 2>/dev/null || true
    jackd_pid=""
}

# wait_for WHAT COMMAND…: runs the command every 0.1 s until it succeeds, for at most 30 s.
wait_for ()
{
    local what="$1"; shift
    for _ in $(seq 300); do
        "$@" && return 0
        sleep 0.1
    done
    echo "gave up waiting for $what"
    local log
    for log in "$scratch/jackd.txt" "${logs[@]}"; do
        [[ -f "$log" ]] && { echo "-- $(basename "$log"):"; cat "$log"; }
    done
    return 1
}
