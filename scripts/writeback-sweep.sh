#!/usr/bin/env bash
# Run by hand over real documents (tests read nothing outside the repository):
#   scripts/writeback-sweep.sh [unchanged|edit] OUT FILE.pdf...   (both parts when not named)
# 1. Every text run of every page is lifted through the program's engine bridge and written back
#    unchanged by the page model's text objects (build/bin/docengine_sweep);
#    each saved page must draw the same pixels as the original (mutool draw at 72 dpi, compare)
#    and keep every glyph's origin within 0.01 pt (mutool draw -F stext).
# 2. On a few lines per document one word is edited (one letter changed to one of about the same
#    width); no other word of the line may move by more than 0.5 pt (pdftotext -bbox), the
#    page's fonts stay (pdffonts) and the file passes qpdf --check.
# Prints one line per document and per edit, and a summary.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sweep=${FOLVEX_BUILD_DIR:-$root/build}/bin/docengine_sweep
parts="unchanged edit"
case $1 in unchanged | edit) parts=$1 && shift ;; esac
out=$1
shift
mkdir -p "$out"

glyphs() {  # PDF FOLDER: FOLDER/<page>.txt with "c x y" per glyph, word spaces left out
    mkdir -p "$2"
    mutool draw -q -F stext -o - "$1" 2>/dev/null |
        python3 -c '
import re, sys, html
folder = sys.argv[1]
for number, page in enumerate(re.split(r"<page ", sys.stdin.read())[1:], 1):
    with open("%s/%d.txt" % (folder, number), "w") as out:
        for m in re.finditer(r"<char [^>]*x=\"([^\"]*)\" y=\"([^\"]*)\"[^>]*c=\"([^\"]*)\"", page):
            c = html.unescape(m.group(3))
            if c.strip():
                print(repr(c), m.group(1), m.group(2), file=out)' "$2"
}

moved_glyphs() {  # BEFORE AFTER: glyphs of BEFORE not found within 0.01 pt in AFTER
    python3 - "$1" "$2" <<'EOF'
import sys
from collections import defaultdict
def read(path):
    out = defaultdict(list)
    try:
        lines = open(path).readlines()
    except FileNotFoundError:
        lines = []
    for line in lines:
        c, x, y = line.rsplit(" ", 2)
        out[c].append((float(x), float(y)))
    return out
before, after = read(sys.argv[1]), read(sys.argv[2])
moved = 0
for c, places in before.items():
    free = list(after.get(c, []))
    for x, y in places:
        hit = next((i for i, (u, v) in enumerate(free) if abs(u - x) < 0.01 and abs(v - y) < 0.01), None)
        if hit is None:
            moved += 1
        else:
            free.pop(hit)
print(moved)
EOF
}

documents=0
bad_pages=0
moved_total=0
for file in "$@"; do
    [[ $parts == *unchanged* ]] || break
    name=$(basename "$file" .pdf)
    "$sweep" unchanged "$out" "$file" 2>/dev/null | grep -v '^  page' | sed 's/^/in-process: /'
    written="$out/$name.pdf"
    [ -f "$written" ] || continue
    pages=$(mutool info "$file" 2>/dev/null | awk '/^Pages:/ {print $2}')
    differing=0
    moved=0
    # Each file is read once for all its pages.
    mkdir -p "$out/a" "$out/b"
    mutool draw -q -r 72 -o "$out/a/%d.png" "$file" 2>/dev/null
    mutool draw -q -r 72 -o "$out/b/%d.png" "$written" 2>/dev/null
    glyphs "$file" "$out/a"
    glyphs "$written" "$out/b"
    for ((p = 1; p <= pages; p++)); do
        pixels=$(compare -metric AE "$out/a/$p.png" "$out/b/$p.png" null: 2>&1 | cut -d' ' -f1)
        [ "$pixels" = "0" ] || { differing=$((differing + 1)); echo "  $name page $p: $pixels pixels differ"; }
        m=$(moved_glyphs "$out/a/$p.txt" "$out/b/$p.txt")
        [ "$m" = "0" ] || echo "  $name page $p: $m glyphs moved"
        moved=$((moved + m))
    done
    echo "$name: $pages pages, $differing differ in pixels, $moved glyphs moved (mutool)"
    documents=$((documents + 1))
    bad_pages=$((bad_pages + differing))
    moved_total=$((moved_total + moved))
    rm -rf "$written" "$out/a" "$out/b"
done
[[ $parts == *unchanged* ]] &&
    echo "unchanged write-back: $documents documents, $bad_pages pages differ, $moved_total glyphs moved"
[[ $parts == *edit* ]] || exit 0

edits=0
failed_edits=0
while IFS=$'\t' read -r tag file written page x y from to line; do
    [ "$tag" = "EDIT" ] || { echo "$tag $file $written"; continue; }
    edits=$((edits + 1))
    verdict=$(python3 - "$file" "$written" "$page" "$x" "$y" "$from" "$to" <<'EOF'
import re, subprocess, sys
original, edited, page, x, y, old, new = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5]), sys.argv[6], sys.argv[7]
def words(pdf):
    xml = subprocess.run(["pdftotext", "-bbox", "-f", page, "-l", page, pdf, "-"],
                         capture_output=True, text=True).stdout
    height = float(re.search(r'<page width="[^"]*" height="([^"]*)"', xml).group(1))
    found = []
    for m in re.finditer(r'<word xMin="([^"]*)" yMin="([^"]*)" xMax="([^"]*)" yMax="([^"]*)">([^<]*)</word>', xml):
        x0, y0, x1, y1 = map(float, m.groups()[:4])
        # the line of the edit: its baseline near y (page space, y up)
        if y0 - 2 <= height - y <= y1 + 2:
            found.append((m.group(5), x0, y0, y1 - y0, x1))
    return found
def fonts(pdf):
    out = subprocess.run(["pdffonts", "-f", page, "-l", page, pdf], capture_output=True, text=True).stdout
    return sorted(set(" ".join(l.split()[:2]) for l in out.splitlines()[2:]))
before, after = words(original), words(edited)
problems = []
others = [w for w in before if old not in w[0]]
def stays(word, x0, y0):
    # The word, or its pieces one after the other from where it started: text drawn later
    # (written back) may be read as a word of its own though its glyphs did not move.
    rest = word
    near = lambda a: abs(a[1] - x0) <= 0.5  # the first piece starts where the word did
    while rest:
        piece = next((a for a in after if near(a) and abs(a[2] - y0) <= 0.5 and a[0] and
                      rest.startswith(a[0])), None)
        if not piece:
            return False
        rest = rest[len(piece[0]):]
        near = lambda a, p=piece: p[1] < a[1] <= p[4] + 1.5  # the next one where it ends
    return True
for word, x0, y0, h, x1 in others:
    if not stays(word, x0, y0):
        problems.append("moved: " + word)
if not any(new in a[0] for a in after):
    problems.append("edited word missing")
# the edited word's height before and after, the one nearest the edit
def height(words, text):
    found = sorted((abs(w[1] - x), w[3]) for w in words if text in w[0])
    return found[0][1] if found else None
heights, new_heights = height(before, old), height(after, new)
if heights and new_heights and abs(heights - new_heights) > 0.5:
    problems.append("size changed")
if fonts(original) != fonts(edited):
    problems.append("fonts %s -> %s" % (fonts(original), fonts(edited)))
if subprocess.run(["qpdf", "--check", edited], capture_output=True).returncode != 0:
    problems.append("qpdf --check fails")
print("ok" if not problems else "; ".join(problems))
EOF
)
    echo "edit $(basename "$file") page $page '$from' -> '$to': $verdict"
    [ "$verdict" = "ok" ] || failed_edits=$((failed_edits + 1))
    rm -f "$written"
done < <("$sweep" edit "$out" "$@" 2>/dev/null)
echo "edits: $edits made, $failed_edits with problems"
