#!/usr/bin/env bash
# Run by hand: resident memory of the program started on a PDF named on its command line.
#   scripts/measure-start-memory.sh FILE.pdf [RUNS] [SECONDS]
# Starts Xvfb (1600x1000) and openbox, which shows the window maximized, on a free display from
# :150 on, runs build/bin/folvex once to warm its caches, then RUNS times (3 unless given) in a
# home kept between runs. SECONDS (5 unless given) after each start it prints the total and
# anonymous resident memory from /proc, in kB, then the largest mappings of the last run summed
# by name, with the anonymous blocks of 512 kB and more: what to look at when the total moves.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${FOLVEX_BUILD_DIR:-$root/build}/bin/folvex
(($# >= 1)) || { echo "usage: $0 FILE.pdf [RUNS] [SECONDS]" >&2; exit 2; }
file=$(realpath "$1")
runs=${2:-3}
seconds=${3:-5}
for tool in Xvfb openbox python3; do
    command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 2; }
done

source "$root/scripts/measuring-session.sh"
start_headless_display

# Prints the largest mappings summed by name and the large anonymous blocks.
summarize() {  # PID
    python3 - "$1" <<'EOF'
import collections, re, sys
sums, blocks, name = collections.Counter(), [], None
for line in open(f"/proc/{sys.argv[1]}/smaps"):
    if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
        fields = line.split(None, 5)
        name = fields[5].strip() if len(fields) > 5 else "[anon]"
        span = fields[0]
    elif line.startswith("Rss:"):
        kb = int(line.split()[1])
        sums[name] += kb
        if name == "[anon]" and kb >= 512:
            blocks.append((kb, span))
for mapped, kb in sums.most_common(25):
    print(f"{kb:8d} kB  {mapped}")
print("anonymous blocks:", ", ".join(f"{kb} kB" for kb, _ in sorted(blocks, reverse=True)))
EOF
}

start_once() {  # SHOW_SUMMARY
    HOME=$work/home XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_CACHE_HOME= "$program" "$file" \
        >/dev/null 2>&1 &
    local pid=$!
    sleep "$seconds"
    if kill -0 "$pid" 2>/dev/null; then
        awk '/^Rss/{rss=$2} /^Anonymous/{anon=$2} END{printf "rss %d kB, anonymous %d kB\n", rss, anon}' \
            "/proc/$pid/smaps_rollup"
        [[ $1 == yes ]] && summarize "$pid"
    else
        echo "the program ended before it was measured"
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

mkdir -p "$work/home"
start_once no >/dev/null
for run in $(seq "$runs"); do
    echo -n "run $run: "
    start_once "$([[ $run == "$runs" ]] && echo yes || echo no)"
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
