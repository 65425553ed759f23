#!/usr/bin/env bash
# One command on a fresh Debian machine: installs what is needed, builds the
# plug-in module and the renderer, and vocodes the demo voice.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
scripts/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux
echo
echo "Built: build/linux/vocoder.so (the plug-in) and build/linux/vocoder-render"
scripts/demo.sh build/linux
