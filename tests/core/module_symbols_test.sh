#!/usr/bin/env bash
# The Linux module exports exactly main and VSTPluginMain, at one address, and
# needs nothing beyond the C library, libm and the X11 client libraries.
set -euo pipefail
module="$1"

exports="$(nm -D --defined-only "$module" | awk '$2 ~ /^[TtWw]$/ {print $3, $1}' | sort)"
names="$(awk '{print $1}' <<<"$exports" | tr '\n' ' ')"
if [ "$names" != "VSTPluginMain main " ]; then
  echo "FAIL: exported functions are: $names"
  exit 1
fi
if [ "$(awk '{print $2}' <<<"$exports" | sort -u | wc -l)" -ne 1 ]; then
  echo "FAIL: main and VSTPluginMain are different functions"
  exit 1
fi

needed="$(readelf -d "$module" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')"
for lib in $needed; do
  case "$lib" in
    libc.so.*|libm.so.*|ld-linux*|libX11.so.*|libXext.so.*|libxcb.so.*) ;;
    *) echo "FAIL: the module needs $lib"; exit 1 ;;
  esac
done
echo "PASS: exports { $names}, needs { $(echo $needed) }"
