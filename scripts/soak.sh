#!/usr/bin/env bash
# Builds the soak program under a sanitizer and runs it for a chosen time on
# a private Xvfb display (the editor is opened and closed throughout; without
# Xvfb it falls back to rectangle and idle requests). Not part of CI.
#
#   scripts/soak.sh <seconds> [asan|tsan, default asan] [instances, default 2]
#
# ASan's quarantine is held at 16 MB so the resident memory it samples shows
# the plug-in's own use. Ends with "soak: passed" or "soak: failed".
set -uo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
seconds="${1:?usage: scripts/soak.sh <seconds> [asan|tsan] [instances]}"
flavour="${2:-asan}"
instances="${3:-2}"
case "$flavour" in
  asan) preset=linux-asan ;;
  tsan) preset=linux-tsan ;;
  *) echo "soak: the sanitizer is asan or tsan"; exit 2 ;;
esac
build="$top/build/soak-$flavour"
if ! { cmake --preset "$preset" -B "$build" >/dev/null && cmake --build "$build" -j "$(nproc)" --target vocoder-soak >/tmp/soak-build.$$ 2>&1; }; then
  tail -n 40 /tmp/soak-build.$$
  rm -f /tmp/soak-build.$$
  echo "soak: failed"
  exit 1
fi
rm -f /tmp/soak-build.$$

xvfb_pid=""
if command -v Xvfb >/dev/null; then
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 10 number <"$fifo" && export DISPLAY=":$number"
  rm -f "$fifo"
fi
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null' EXIT

export ASAN_OPTIONS="quarantine_size_mb=16:detect_leaks=1:abort_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
if "$build/vocoder-soak" "$seconds" "$instances"; then
  echo "soak: passed"
else
  echo "soak: failed"
  exit 1
fi
