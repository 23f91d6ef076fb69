#!/usr/bin/env bash
# The window's smoke test, run inside Xvfb (ctest starts it through in-xvfb.sh):
#
#   window-smoke.sh WINDOW_TEST_HOST BRENMOOR ARTEFACTS PORTAL_STUB
#
# 1. window_test_host opens the real window and probes the page (origin, channel, policy); then a
#    worker asks for a GTK save dialog, into which a path is typed; the snapshot of the page is
#    ARTEFACTS/window-page.png.
#    The probe keeps a text in the page's local storage.
# 2. Under a stand-in portal on a private session bus, the page prefers dark while the portal's
#    color-scheme is 1 and turns light when it changes to 2.
# 3. A window opened again finds the text in the page's local storage: the web view keeps its data
#    in the program's data folder, app.brenmoor/web-view, and nowhere else of the user's folders.
# 4. brenmoor opens one window titled "Brenmoor", 1100 × 760 with a minimum of 720 × 480; a
#    picture of the screen is ARTEFACTS/window.png.
#    It keeps the web view's data and caches in the program's own folders and nowhere else.
# 5. brenmoor without a display says "the application failed to start: ..." and exits 101.
#
# Every wait lasts until what it waits for happens, or the process awaited ends, bounded by the time
# the test has left (ctest's time limit, QUORVANE_TEST_TIMEOUT seconds, 600 unless given, less half
# a minute to report); a failed one says what it waited for and what it saw meanwhile.
set -euo pipefail
host=$1
brenmoor=$2
artefacts=$3
portal=$4
mkdir -p "$artefacts"
# Each run writes into a folder of its own, so that runs at the same time (ctest --repeat in
# several shells) read their own probe and pictures; at its end a run moves them into ARTEFACTS.
own=$(mktemp -d "$artefacts/run.XXXXXX")
publish() {
    local file
    for file in "$own"/*; do
        [[ -e $file ]] && mv -f "$file" "$artefacts/"
    done
    rmdir "$own" 2>/dev/null || true
}
trap publish EXIT
# GTK keeps its settings in memory: no session bus or dconf here.
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
# The window system's own allocations are not the program's leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
fail() { echo "FAILED: $*" >&2; exit 1; }
deadline=$(( ${QUORVANE_TEST_TIMEOUT:-600} - 30 ))
# The whole seconds the test has left (at least 1).
left() { echo $(( deadline - SECONDS > 0 ? deadline - SECONDS : 1 )); }
# Runs an X query (xdotool search, getwindowname, xwininfo, ...) and prints its output. A query
# that walks the display's windows ends on an X error (BadWindow) when one of them goes away
# meanwhile, as the web view's helper windows do: it is made again, 50 times at most. The status
# is the query's own (xdotool search: 1 when it finds nothing), or 1 after the 50th X error.
x_query() {
    local errors output status try
    errors=$(mktemp)
    for try in $(seq 50); do
        status=0
        output=$("$@" 2>"$errors") || status=$?
        if ! grep -q '^X Error' "$errors"; then
            cat "$errors" >&2
            rm -f "$errors"
            [[ -z $output ]] || printf '%s\n' "$output"
            return "$status"
        fi
        echo "$1 ended on an X error, made again: $(head -n 1 "$errors")" >&2
        sleep 0.1
    done
    echo "$1 ended on an X error $try times: $(head -n 1 "$errors")" >&2
    rm -f "$errors"
    return 1
}
# Prints the windows `xdotool search ARGUMENTS` finds: none is an empty answer.
windows() { x_query xdotool search "$@" || true; }
# Sets `state` to whether the background process PID of PROGRAM still runs, or how it ended (by
# its command line: an ended one may await its reaping, or its number serve another process).
state_of() {
    if [[ $({ tr '\0' ' ' <"/proc/$1/cmdline"; } 2>/dev/null) == "$2"* ]]; then
        state="still runs"
    else
        local status=0
        wait "$1" 2>/dev/null || status=$?
        state="ended with status $status"
    fi
}

# The user's folders: fresh ones, where the windows keep what they keep.
home=$(mktemp -d)
export HOME=$home XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache XDG_CONFIG_HOME=$home/config
trap 'rm -rf "$home"; publish' EXIT
# Where the web view keeps the page's storage, and its caches.
web_data=$XDG_DATA_HOME/app.brenmoor/web-view
web_cache=$XDG_CACHE_HOME/app.brenmoor/web-view
# Prints what of the web view's lies outside its two folders: a folder named after the program
# (brenmoor, or the test host), where WebKit keeps a context's data by default, or one of WebKit's.
stray_web_folders() {
    find "$home" \( -path "$web_data" -o -path "$web_cache" \) -prune -o \
        \( -name brenmoor -o -name window_test_host -o -iname '*webkit*' \) -print
}

echo "== the window's page probe and a save dialog (at $SECONDS s)"
work=$(mktemp -d)
probe=$own/window-probe.txt
: >"$probe"
token="kept-$$-$RANDOM"
"$host" --screenshot "$own/window-page.png" --save-dialog --store "$token" --give-up "$(left)" >"$probe" &
host_pid=$!
while ((SECONDS < deadline)); do
    grep -q '^save dialog shown$' "$probe" && break
    kill -0 "$host_pid" 2>/dev/null || break
    sleep 0.2
done
if ! grep -q '^save dialog shown$' "$probe"; then
    cat "$probe"
    state_of "$host_pid" "$host"
    fail "window_test_host did not say \"save dialog shown\" (waited $SECONDS s); it $state"
fi
# The dialog: the host's second visible window (a window gone before its name is read is none).
dialog=""
while ((SECONDS < deadline)) && kill -0 "$host_pid" 2>/dev/null; do
    for candidate in $(windows --onlyvisible --pid "$host_pid"); do
        name=$(xdotool getwindowname "$candidate" 2>/dev/null) || continue
        [[ $name == Brenmoor ]] || dialog=$candidate
    done
    [[ -n "$dialog" ]] && break
    sleep 0.2
done
if [[ -z "$dialog" ]]; then
    visible=$(for window in $(windows --onlyvisible --name ''); do xdotool getwindowname "$window" 2>/dev/null || true; done)
    state_of "$host_pid" "$host"
    fail "no second visible window of window_test_host, its save dialog (waited $SECONDS s); it $state;" \
        "the visible windows: ${visible:-none}"
fi
# A dialog window takes no key in its first moments (700 ms, app/desktop/settling.hpp).
sleep 1.5
timeout "$(left)" xdotool windowfocus --sync "$dialog" || fail "the save dialog did not take the keyboard (waited $SECONDS s)"
xdotool key --window "$dialog" ctrl+a
xdotool type --window "$dialog" --delay 30 "$work/chosen.brenmoor"
xdotool key --window "$dialog" Return
wait "$host_pid" || { cat "$probe"; fail "window_test_host found problems"; }
cat "$probe"
grep -qx "save dialog chose $work/chosen.brenmoor" "$probe" || fail "the save dialog did not answer the typed path"
[[ -s "$own/window-page.png" ]] || fail "no snapshot of the page"
rm -rf "$work"

echo "== the dark mode follows the desktop portal (at $SECONDS s)"
dbus-run-session -- bash -c '
    "$1" --color-scheme 1 >"$3/portal.txt" &
    stub=$!
    end=$((SECONDS + $4))
    while ((SECONDS < end)) && kill -0 "$stub" 2>/dev/null; do grep -q "^ready$" "$3/portal.txt" && break; sleep 0.1; done
    grep -q "^ready$" "$3/portal.txt" || { echo "the portal stand-in did not say \"ready\" (waited $4 s at most)" >&2; kill "$stub"; exit 1; }
    "$2" --dark-mode --give-up $((end - SECONDS > 0 ? end - SECONDS : 1))
    status=$?
    kill "$stub"
    exit "$status"' dark-mode "$portal" "$host" "$own" "$(left)" || fail "the window does not follow the portal's colour scheme"

echo "== the page's local storage outlives the window (at $SECONDS s)"
"$host" --stored "$token" --give-up "$(left)" >"$own/window-storage.txt" \
    || { cat "$own/window-storage.txt"; fail "a window opened again does not find what the page kept"; }
[[ -n $(find "$web_data" -type f 2>/dev/null) ]] || fail "the web view keeps nothing in $web_data"
stray=$(stray_web_folders)
[[ -z $stray ]] || fail "the web view keeps data outside the program's folders: $stray"

echo "== brenmoor's window (at $SECONDS s)"
rm -rf "$web_data" "$web_cache"
"$brenmoor" 2>"$own/brenmoor-stderr.txt" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"; publish' EXIT
window=""
while ((SECONDS < deadline)) && kill -0 "$pid" 2>/dev/null; do
    window=$(windows --onlyvisible --name '^Brenmoor$')
    window=${window%%$'\n'*}
    [[ -n $window ]] && break
    sleep 0.2
done
if [[ -z $window ]]; then
    cat "$own/brenmoor-stderr.txt" >&2
    state_of "$pid" "$brenmoor"
    fail "no visible window titled Brenmoor (waited $SECONDS s); brenmoor $state"
fi
[[ $(windows --onlyvisible --name '^Brenmoor$' | wc -l) == 1 ]] || fail "more than one Brenmoor window"
geometry=$(x_query xwininfo -id "$window")
width=$(awk '/^ *Width:/ {print $2}' <<<"$geometry")
height=$(awk '/^ *Height:/ {print $2}' <<<"$geometry")
[[ "$width x $height" == "1100 x 760" ]] || fail "the window is $width x $height, not 1100 x 760"
hints=$(x_query xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'minimum size: 720 by 480' <<<"$hints" || fail "no minimum size of 720 x 480"
# The picture shows the page's first screen: under load the page may draw it late, so the picture
# is taken again, once a second while the test has time left, while it holds no more than the
# window's background on the black screen.
while ((SECONDS < deadline)); do
    import -window root "$own/window.png"
    (( $(identify -format %k "$own/window.png") > 16 )) && break
    sleep 1
done
kill -0 "$pid" || fail "brenmoor ended while its window was open"
kill "$pid"
wait "$pid" || true
[[ -d $web_data && -d $web_cache ]] || fail "brenmoor keeps no web view data in $web_data or no caches in $web_cache"
stray=$(stray_web_folders)
[[ -z $stray ]] || fail "brenmoor keeps web view data outside its own folders: $stray"

echo "== brenmoor without a display (at $SECONDS s)"
set +e
env -u DISPLAY -u WAYLAND_DISPLAY "$brenmoor" 2>"$own/no-display.txt"
status=$?
set -e
[[ $status == 101 ]] || fail "without a display brenmoor exited $status, not 101"
grep -q '^the application failed to start: ' "$own/no-display.txt" || fail "no start-up failure message: $(cat "$own/no-display.txt")"
echo "window smoke test passed in $SECONDS s; pictures in $artefacts"
