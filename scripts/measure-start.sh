#!/usr/bin/env bash
# Run by hand: start to first page drawn, warm, for a PDF named on the command line, this program
# against other viewers, started in turns so that the load of the machine falls on all alike.
#   scripts/measure-start.sh FILE.pdf [ROUNDS] [VIEWER...]
# Starts Xvfb (drawing its screen into a file the watcher reads) and openbox, which shows every
# window maximized and undecorated, on a free display from :150 on. Each viewer runs once to warm
# its caches (fonts, compiled interface, settings) in a home of its own, then ROUNDS times (5
# unless given) in turn; scripts/first-paint-watch.py times each start. Viewers: build/bin/folvex
# and, unless given, zathura and qpdfview. Prints every time, then the median of each and the
# load average.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${FOLVEX_BUILD_DIR:-$root/build}/bin/folvex
(($# >= 1)) || { echo "usage: $0 FILE.pdf [ROUNDS] [VIEWER...]" >&2; exit 2; }
file=$(realpath "$1")
rounds=${2:-5}
shift $(($# >= 2 ? 2 : 1))
viewers=("$program" "${@:-zathura}")
(($# > 0)) || viewers+=(qpdfview)
for tool in Xvfb openbox python3 "${viewers[@]}"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done

source "$root/scripts/measuring-session.sh"
mkdir -p "$work/frames"
start_headless_display -fbdir "$work/frames"

# Settled: 3 s without a change in the middle of the screen.
start_once() {  # VIEWER_INDEX
    local viewer=${viewers[$1]}
    HOME=$work/home$1 XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_CACHE_HOME= \
        python3 "$root/scripts/first-paint-watch.py" "$work/frames/Xvfb_screen0" 3 "$viewer" "$file"
}

for i in "${!viewers[@]}"; do
    mkdir -p "$work/home$i"
    start_once "$i" >/dev/null
done
declare -A times
for round in $(seq "$rounds"); do
    for i in "${!viewers[@]}"; do
        ms=$(start_once "$i")
        echo "round $round $(basename "${viewers[$i]}"): $ms ms"
        times[$i]+="$ms "
    done
done
for i in "${!viewers[@]}"; do
    median=$(tr ' ' '\n' <<<"${times[$i]}" | grep -E '^[0-9]+$' | sort -n |
        awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2); else print "none" }')
    echo "median $(basename "${viewers[$i]}"): $median ms"
done
echo "load: $(uptime | sed 's/.*load average: //')"
