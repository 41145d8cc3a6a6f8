#!/usr/bin/env bash
# Remakes typeset.pdf from typeset.tex: pdfTeX sets the page, then two of its lines are rewritten
# to the ' and " operators, which pdfTeX never writes but other producers do. Needs pdftex
# (texlive-binaries, texlive-base) and qpdf.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
SOURCE_DATE_EPOCH=0 FORCE_SOURCE_DATE=1 pdftex -interaction=batchmode "$here/typeset.tex" >/dev/null
qpdf --qdf --object-streams=disable typeset.pdf plain.pdf
# "0 -L Td [(s)]TJ" is "L TL (s) '" where the line starts at the same x.
perl -0777 -pi -e 's/0 -([\d.]+) Td \[\(image\/png\)\]TJ/$1 TL (image\/png)\x27/ or die "no image line";
              s/0 -[\d.]+ Td \[\(text\/plain\)\]TJ/0 0.5 (text\/plain)"/ or die "no text line"' plain.pdf
fix-qdf plain.pdf > fixed.pdf
qpdf --compress-streams=y --object-streams=generate --deterministic-id fixed.pdf "$here/typeset.pdf"
