#!/usr/bin/env bash
# Remakes faces.pdf from faces.tex. Needs lualatex (texlive-luatex, texlive-latex-base), the Latin
# Modern OpenType fonts (fonts-lmodern), the DejaVu fonts (fonts-dejavu-core) and qpdf.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
SOURCE_DATE_EPOCH=0 FORCE_SOURCE_DATE=1 lualatex -interaction=batchmode "$here/faces.tex" >/dev/null
qpdf --compress-streams=y --object-streams=generate --deterministic-id faces.pdf "$here/faces.pdf"
