#!/usr/bin/env bash
# Runs a command with a display of its own, a fresh Xvfb:
#
#   in-xvfb.sh [XVFB_ARGUMENT...] -- COMMAND [ARGUMENT...]
#
# Xvfb (XVFB, else the one on the path) chooses a free display number itself and writes it on a
# pipe once it takes clients (-displayfd): unlike a number chosen beforehand from the lock files
# (xvfb-run -a), it cannot be taken by another X server starting at the same moment. A client must
# then reach it there (xdpyinfo); when none can, another X server answers for that number, and
# another Xvfb is started while the first keeps its number, three at most. DISPLAY is set for the
# command, whose exit status is this script's; the servers end after it. A server that says no
# display within 60 s, or ends first, fails the run with its own output. QUORVANE_TEST_TIMEOUT,
# when set, is the time limit of the whole run in seconds: the command is given it less the seconds
# spent starting the server.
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
stop() {
    local pid
    for pid in "${servers[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop EXIT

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
    xdpyinfo -display ":$display" >/dev/null 2>"$work/client.txt" && break
    echo "Xvfb said display :$display, where no client reaches it ($(head -n 1 "$work/client.txt")); its output:"
    cat "$log"
    display=
done
[[ -n $display ]] || { echo "FAILED: no Xvfb that a client reaches in three tries" >&2; exit 1; }
echo "Xvfb on display :$display"
[[ -z ${QUORVANE_TEST_TIMEOUT:-} ]] || export QUORVANE_TEST_TIMEOUT=$((QUORVANE_TEST_TIMEOUT - SECONDS))
status=0
DISPLAY=:$display "$@" || status=$?
if ((status != 0)) && [[ -s $log ]]; then
    echo "the output of Xvfb on display :$display:"
    cat "$log"
fi
exit "$status"
