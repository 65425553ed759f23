#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (as root, or with
# sudo). Quick when everything is already there.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

mapfile -t packages < <(grep -v -E '^\s*(#|$)' "$here/debian-packages.txt")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Wine (with its 32-bit half) runs the Windows modules' tests.
if [ "${1:-}" = "--with-wine" ] && [ -x "$here/install-wine.sh" ]; then
  as_root "$here/install-wine.sh"
fi
