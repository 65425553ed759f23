#!/usr/bin/env bash
# Installs Wine (32- and 64-bit) and a virtual X server for the Windows module
# tests. Non-interactive and idempotent: when everything is present it only
# checks and returns within a second. Needs root (CI and the developers' machines run as root).
set -euo pipefail

export DEBIAN_FRONTEND=noninteractive

packages=(wine wine32 wine64 xvfb xauth)

missing=()
for p in "${packages[@]}"; do
  arch_suffix=""
  [[ $p == wine32 ]] && arch_suffix=":i386"
  if ! dpkg-query -W -f='${Status}' "$p$arch_suffix" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p$arch_suffix")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "install-wine: wine and xvfb already installed"
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "install-wine: missing ${missing[*]} and not root; install them as root" >&2
  exit 1
fi

# wine32 comes from the i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi

apt_opts=(-y -q -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold)
apt-get update -q
apt-get install "${apt_opts[@]}" --no-install-recommends "${missing[@]}"
echo "install-wine: installed ${missing[*]}"
