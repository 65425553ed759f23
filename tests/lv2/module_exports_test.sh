#!/usr/bin/env bash
# Each module of the LV2 bundle exports exactly its one LV2 entry and needs
# nothing beyond the C library and libm; the UI module the X11 client
# libraries too, the DSP module no window system at all.
#   module_exports_test.sh DSP_MODULE UI_MODULE
set -euo pipefail

check() {
  local module="$1" entry="$2" allowed="$3" names needed lib
  names="$(nm -D --defined-only "$module" | awk '$2 ~ /^[TtWwDdBbRrVv]$/ {print $3}' | sort | tr '\n' ' ')"
  if [ "$names" != "$entry " ]; then
    echo "FAIL: $(basename "$module") exports: $names"
    return 1
  fi
  needed="$(readelf -d "$module" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')"
  for lib in $needed; do
    if ! grep -qE "^($allowed)$" <<<"$lib"; then
      echo "FAIL: $(basename "$module") needs $lib"
      return 1
    fi
  done
  echo "PASS: $(basename "$module") exports { $names}, needs { $(echo $needed) }"
}

base='libc\.so\..*|libm\.so\..*|ld-linux.*'
check "$1" lv2_descriptor "$base"
check "$2" lv2ui_descriptor "$base|libX11\.so\..*|libXext\.so\..*|libxcb\.so\..*"
