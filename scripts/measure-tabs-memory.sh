#!/usr/bin/env bash
# Run by hand: resident memory of the real window while a user opens documents one by one.
#   scripts/measure-tabs-memory.sh FILE.pdf...
# Starts Xvfb and openbox on a free display (or uses MEASURE_DISPLAY=:N if that server runs),
# starts build/bin/folvex with an empty home, opens each file through the Open dialog (Ctrl+O,
# the path typed into the file name box), then shows every tab once (Ctrl+Tab) and closes all
# but one (Ctrl+W). After each step it waits until the program has used no CPU for a while and
# prints the resident memory from /proc: total, anonymous and file-backed, in MB.
# Environment passed on to the program (MALLOC_ARENA_MAX and the like) applies as usual.
# MEASURE_QUIET_HALF_SECONDS=N waits for N half seconds without CPU (default 3); the engine gives
# its spare pixel memory back after 5 s idle, so 12 shows what an idle program holds.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${FOLVEX_BUILD_DIR:-$root/build}/bin/folvex
(($# > 0)) || { echo "usage: $0 FILE.pdf..." >&2; exit 2; }
for tool in Xvfb openbox xdotool; do
    command -v $tool >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done

started=()
app=
wrapper=
home=$(mktemp -d)
cleanup() {
    # The program first, so that a wrapper can finish its output before the display goes.
    [[ -n $app ]] && kill "$app" 2>/dev/null && while kill -0 "$app" 2>/dev/null; do sleep 0.1; done
    [[ -n $wrapper ]] && wait "$wrapper"
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$home"
}
trap cleanup EXIT

if [[ -n ${MEASURE_DISPLAY:-} ]]; then
    export DISPLAY=$MEASURE_DISPLAY
else
    number=150
    while [[ -e /tmp/.X$number-lock ]]; do number=$((number + 1)); done
    export DISPLAY=:$number
    Xvfb "$DISPLAY" -screen 0 1600x1000x24 >/dev/null 2>&1 &
    started+=($!)
    for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
    openbox >/dev/null 2>&1 &
    started+=($!)
fi

# MEASURE_WRAPPER="heaptrack -o /tmp/x" runs the program under that command; memory is still read
# from the program's own process.
HOME=$home ${MEASURE_WRAPPER:-} "$program" >"$home/folvex.log" 2>&1 &
app=$!
if [[ -n ${MEASURE_WRAPPER:-} ]]; then
    wrapper=$app
    wrapped() { ps --ppid "$wrapper" -o pid=,comm= | awk '$2 == "folvex" { print $1 }'; }
    for _ in $(seq 100); do app=$(wrapped) && [[ -n $app ]] && break; sleep 0.1; done
    [[ -n $app ]] || { echo "the wrapper started no folvex" >&2; exit 1; }
fi

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }

# Quiet = no CPU used for a while (1.5 s unless set); gives up after 120 s so a stuck step still
# prints.
settle() {
    local last quiet=0 now
    last=$(cpu_ticks)
    for _ in $(seq 240); do
        sleep 0.5
        now=$(cpu_ticks) || return
        if [[ $now == "$last" ]]; then quiet=$((quiet + 1)); else quiet=0; fi
        last=$now
        ((quiet >= ${MEASURE_QUIET_HALF_SECONDS:-3})) && return
    done
    echo "  (still busy after 120 s)"
}

report() {  # LABEL
    awk -v label="$1" '
        /^VmRSS:/ { rss = $2 } /^RssAnon:/ { anon = $2 } /^RssFile:/ { file = $2 }
        /^RssShmem:/ { shmem = $2 }
        END { printf "%-34s rss %6.1f MB  anon %6.1f  file %5.1f  shmem %4.1f\n", label,
              rss / 1024, anon / 1024, file / 1024, shmem / 1024 }' "/proc/$app/status"
}

wait_for() {  # COMMAND...: polls for up to 60 s
    for _ in $(seq 600); do "$@" >/dev/null && return 0; sleep 0.1; done
    echo "  gave up waiting for: $*" >&2
    return 1
}

main_window() { xdotool search --pid "$app" --name "Kestrix Folvex" 2>/dev/null | head -1; }
dialog() { xdotool search --onlyvisible --name "^Open File$" 2>/dev/null | head -1; }
title_has() { [[ $(xdotool getwindowname "$(main_window)" 2>/dev/null) == *"$1"* ]]; }
no_dialog() { [[ -z $(dialog) ]]; }
dialog_focused() { [[ -n $(dialog) && $(xdotool getwindowfocus 2>/dev/null) == "$(dialog)" ]]; }

wait_for main_window || exit 1
settle
report "started"

count=0
for file in "$@"; do
    file=$(realpath "$file")
    xdotool windowactivate --sync "$(main_window)" >/dev/null 2>&1
    xdotool key --clearmodifiers ctrl+o
    wait_for dialog_focused || exit 1
    # Keys typed before the dialog has laid out its file name box go nowhere.
    sleep 1
    xdotool type --delay 20 "$file"
    xdotool key Return
    # The first Return may only take the completer's choice.
    sleep 0.5
    no_dialog || xdotool key Return
    wait_for no_dialog || exit 1
    wait_for title_has "$(basename "$file")" || exit 1
    settle
    count=$((count + 1))
    report "opened $count: $(basename "$file")"
done

for _ in $(seq "$count"); do
    xdotool windowactivate --sync "$(main_window)" >/dev/null 2>&1
    xdotool key --clearmodifiers ctrl+Tab
    settle
done
report "after showing every tab"

for _ in $(seq $((count - 1))); do
    xdotool windowactivate --sync "$(main_window)" >/dev/null 2>&1
    xdotool key --clearmodifiers ctrl+w
    settle
done
report "after closing all but one"
