#!/usr/bin/env bash
# Runs a command with a display of its own, a fresh Xvfb:
#
#   in-xvfb.sh [XVFB_ARGUMENT...] -- COMMAND [ARGUMENT...]
#
# Xvfb (XVFB, else the one on the path) chooses a free display number itself and writes it on a
# pipe once it takes clients (-displayfd): unlike a number chosen beforehand from the lock files
# (xvfb-run -a), it cannot be taken by another X server starting at the same moment. Its output
# then names the numbers it passed by, each held by another server ("server already running"):
# those are not its own. The display is the server's alone only when
#   - the server listens on the display's abstract socket, which clients reach first, itself
#     (/proc/net/unix and the server's open sockets);
#   - it holds the display's lock file, /tmp/.XN-lock, with its process number, as X servers
#     started on a number of their own do: Xvfb -displayfd writes none, and a server or an xvfb-run
#     -a started later would take the number for free. A lock file left by a server that has ended
#     is replaced; one of a running server means that server holds the number too;
#   - a client reaches it there (xdpyinfo).
# When one of these fails, another Xvfb is started while the first keeps its number, three at most.
# DISPLAY is set for the command, whose exit status is this script's; the servers end after it, and
# their lock files are removed. A server that says no display within 60 s, or ends first, fails the
# run with its own output. QUORVANE_TEST_TIMEOUT, when set, is the time limit of the whole run in
# seconds: the command is given it less the seconds spent starting the server.
set -euo pipefail
server=()
while (($#)) && [[ $1 != -- ]]; do
    server+=("$1")
    shift
done
(($# > 1)) || { echo "usage: in-xvfb.sh [XVFB_ARGUMENT...] -- COMMAND [ARGUMENT...]" >&2; exit 2; }
shift
work=$(mktemp -d)
servers=()
locks=()
stop() {
    local pid lock
    for pid in "${servers[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    for lock in "${locks[@]}"; do
        rm -f "$lock"
    done
    rm -rf "$work"
}
trap stop EXIT

# Whether the server PID listens on the abstract socket of display NUMBER itself.
listens_on() {
    local pid=$1 number=$2 fd inode
    local -A own=()
    for fd in "/proc/$pid/fd/"*; do
        inode=$(readlink "$fd" 2>/dev/null) || continue
        [[ $inode =~ ^socket:\[([0-9]+)\]$ ]] && own[${BASH_REMATCH[1]}]=1
    done
    # /proc/net/unix: Num RefCount Protocol Flags Type St Inode Path (flags 00010000: listening).
    local listeners
    listeners=$(awk -v path="@/tmp/.X11-unix/X$number" '$4 == "00010000" && $8 == path {print $7}' /proc/net/unix)
    [[ -n $listeners ]] || return 1
    for inode in $listeners; do
        [[ -n ${own[$inode]:-} ]] || return 1
    done
}

# Takes the lock file of display NUMBER for the server PID, as an X server does: its process number
# in ten columns. Fails, saying who holds it, when a running process holds it already.
claim_display() {
    local pid=$1 number=$2 lock=/tmp/.X$2-lock holder try
    for try in 1 2; do
        if (set -C; printf '%10d\n' "$pid" >"$lock") 2>/dev/null; then
            locks+=("$lock")
            return 0
        fi
        holder=$(tr -d ' \n' <"$lock" 2>/dev/null) || holder=
        if [[ $holder =~ ^[0-9]+$ ]] && kill -0 "$holder" 2>/dev/null; then
            echo "its lock file $lock is held by the running process $holder"
            return 1
        fi
        rm -f "$lock"  # left by a server that has ended
    done
    echo "its lock file $lock cannot be written"
    return 1
}

display=
for attempt in 1 2 3; do
    mkfifo "$work/display-$attempt"
    log=$work/xvfb-$attempt.log
    "${XVFB:-Xvfb}" -displayfd 3 -nolisten tcp "${server[@]}" 3>"$work/display-$attempt" >"$log" 2>&1 &
    servers+=($!)
    # Opening the pipe waits for Xvfb's end of it; the number comes once the server is ready.
    exec 4<"$work/display-$attempt"
    display=
    said=0
    read -r -t 60 -u 4 display || said=$?
    exec 4<&-
    if [[ ! $display =~ ^[0-9]+$ ]]; then
        if ((said > 128)); then
            echo "FAILED: Xvfb said no display number within 60 s (-displayfd); its output:" >&2
        else
            echo "FAILED: Xvfb ended before it said its display number; its output:" >&2
        fi
        cat "$log" >&2
        exit 1
    fi
    pid=${servers[-1]}
    if ! listens_on "$pid" "$display"; then
        problem="another server listens on its abstract socket"
    elif ! claim_display "$pid" "$display" >"$work/claim.txt"; then
        problem=$(cat "$work/claim.txt")
    elif ! xdpyinfo -display ":$display" >/dev/null 2>"$work/client.txt"; then
        problem="no client reaches it ($(head -n 1 "$work/client.txt"))"
    else
        break
    fi
    echo "Xvfb said display :$display, which is not its own: $problem; its output:"
    cat "$log"
    display=
done
[[ -n $display ]] || { echo "FAILED: no Xvfb that a client reaches in three tries" >&2; exit 1; }
echo "Xvfb on display :$display"
[[ -z ${QUORVANE_TEST_TIMEOUT:-} ]] || export QUORVANE_TEST_TIMEOUT=$((QUORVANE_TEST_TIMEOUT - SECONDS))
status=0
DISPLAY=:$display "$@" || status=$?
if ((status != 0)) && [[ -s $log ]]; then
    echo "the output of Xvfb on display :$display (\"server already running\": a display it passed by, held by another server):"
    cat "$log"
fi
exit "$status"
