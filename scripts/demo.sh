#!/usr/bin/env bash
# Vocodes the demo voice (demo/speech.wav) with the renderer's built-in C3 major
# chord and prints where the result is. Argument: the build folder (default
# build/linux), which holds vocoder-render and vocoder.so.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build/linux}"
case "$build" in
  /*) ;;
  *) build="$top/$build" ;;
esac
renderer="$build/vocoder-render"
if [ ! -x "$renderer" ]; then
  echo "demo.sh: $renderer: not built (build first: cmake --build --preset linux)" >&2
  exit 1
fi
result="$build/demo-vocoded.wav"
"$renderer" "$top/demo/speech.wav" --carrier chord:C3 -o "$result"
echo "Vocoded demo: $result"
