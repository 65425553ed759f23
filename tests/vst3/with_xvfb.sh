#!/usr/bin/env bash
# Runs a command with DISPLAY on a private Xvfb server (a free display number,
# found through -displayfd), stopped afterwards; the command's exit status.
set -uo pipefail
command -v Xvfb >/dev/null || { echo "FAIL no Xvfb"; echo "0 passed, 1 failed"; exit 1; }
fifo="$(mktemp -u)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$fifo"' EXIT
read -r -t 30 number <"$fifo" || { echo "FAIL Xvfb did not start"; echo "0 passed, 1 failed"; exit 1; }
DISPLAY=":$number" "$@"
