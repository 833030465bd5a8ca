# Sourced by the bench scripts: the one way they start their private X
# server. start_private_xvfb WORK WIDTHxHEIGHT [exact] starts Xvfb with a
# screen of at least that size (of exactly that size with "exact"), 24 bits
# deep, on a display number the server picks itself,
# logging to WORK/xvfb.log; it sets xvfb_pid and DISPLAY (not exported) and
# makes WORK/runtime for XDG_RUNTIME_DIR. stop_private_xvfb ends it again.
# Returns 1, with the server's last line on stderr, when it does not start.
#
# glibc's malloc keeps fixed thresholds in the server: otherwise a fresh Xvfb
# gives its request buffer back and faults it in again for every large
# PutImage, which is counted against whichever program sent it.

start_private_xvfb() {
    local work="$1" size="$2" screen
    screen=$(awk -v s="$size" 'BEGIN { split(s, a, "x"); w = a[1] + 64; h = a[2] + 64
        printf "%dx%d", (w > 1280 ? w : 1280), (h > 1024 ? h : 1024) }')
    [ "${3:-}" != exact ] || screen="$size"
    exec {xvfb_fd}>"$work/display"
    GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=268435456 \
        Xvfb -displayfd "$xvfb_fd" -screen 0 "${screen}x24" -nolisten tcp -noreset \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec {xvfb_fd}>&-
    for _ in $(seq 200); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [ ! -s "$work/display" ]; then
        echo "Xvfb did not start: $(tail -n 1 "$work/xvfb.log")" >&2
        return 1
    fi
    DISPLAY=":$(tr -d '\n' <"$work/display")"
    mkdir -p -m 700 "$work/runtime"
}

stop_private_xvfb() {
    [ -n "${xvfb_pid:-}" ] || return 0
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
}
