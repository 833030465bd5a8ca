# Sourced by the bench scripts: the one way they start a headless sway of
# their own. sway refuses to run as root, so under root it runs as the user
# nobody (setpriv), and so must everything that talks to it: bench_as_user
# is that prefix ("setpriv --reuid=nobody ..." under root, empty otherwise),
# set when this is sourced.
#
# start_private_sway WORK HOME WIDTHxHEIGHT starts sway with one headless
# output, HEADLESS-1, of that mode, no input devices, its configuration and
# log in WORK (sway.config, sway.log) and WORK/run (mode 0700) as its runtime
# directory; HOME must be the user's. It sets sway_pid, sway_runtime
# (XDG_RUNTIME_DIR), sway_display (WAYLAND_DISPLAY) and sway_ipc (SWAYSOCK).
# Returns 1, with the log's last line on stderr, when sway does not start.
# stop_private_sway PID ends one again.

bench_as_user=()
if [ "$(id -u)" -eq 0 ]; then
    bench_as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

start_private_sway() {
    local work="$1" home="$2" mode="$3" socket=""
    sway_runtime="$work/run"
    mkdir -p "$sway_runtime"
    chmod 700 "$sway_runtime"
    printf 'output HEADLESS-1 mode %s\n' "$mode" >"$work/sway.config"
    [ ${#bench_as_user[@]} -eq 0 ] || chown -R nobody:nogroup "$work"
    env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u SWAYSOCK HOME="$home" \
        XDG_RUNTIME_DIR="$sway_runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 \
        "${bench_as_user[@]}" sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
    sway_pid=$!
    # Ready once both of its sockets are there; it picks their names itself.
    for _ in $(seq 300); do
        socket=$(find "$sway_runtime" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' | head -n 1)
        sway_ipc=$(find "$sway_runtime" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n 1)
        [ -n "$socket" ] && [ -n "$sway_ipc" ] && break
        kill -0 "$sway_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ -z "$socket" ] || [ -z "$sway_ipc" ]; then
        echo "sway did not start: $(tail -n 1 "$work/sway.log")" >&2
        return 1
    fi
    sway_display="$socket"
}

stop_private_sway() {
    [ -n "${1:-}" ] || return 0
    kill -CONT "$1" 2>/dev/null || true
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
