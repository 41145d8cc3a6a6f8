#!/usr/bin/env bash
# Installs what is missing, builds and starts Folvex; an optional argument is a file to open.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${FOLVEX_BUILD_DIR:-$root/build}/bin/folvex" "$@"
