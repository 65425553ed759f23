#!/usr/bin/env bash
# The layering check passes on the tree as it is and fails on a small tree
# whose includes break the order, naming each offending line.
#   layers_test.sh REPOSITORY_ROOT
set -uo pipefail
root="$1"
check="$root/scripts/check-layers.sh"
status=0

if ! out="$("$check" "$root" 2>&1)"; then
  echo "FAIL the repository's own includes: $out"
  status=1
fi

fixture="$(mktemp -d)"
trap 'rm -rf "$fixture"' EXIT
mkdir -p "$fixture"/{dsp,core,gui/platform,editor,formats/vst2,formats/lv2,tools}
echo '#pragma once' >"$fixture/dsp/Grid.h"
echo '#pragma once' >"$fixture/gui/Widget.h"
echo '#pragma once' >"$fixture/formats/vst2/aeffect.h"
printf '#include "dsp/Grid.h"\n#include "gui/Widget.h"\n' >"$fixture/core/Engine.h"
printf '#include "core/Engine.h"\n' >"$fixture/gui/Knob.cpp"
printf '#include "Widget.h"\n#include <windows.h>\n' >"$fixture/gui/Bitmap.cpp"
printf '#include <windows.h>\n#include <X11/Xlib.h>\n' >"$fixture/gui/platform/Bitmap_win32.cpp"
printf '#include "gui/Widget.h"\n#include "core/Engine.h"\n#include "formats/vst2/aeffect.h"\n' >"$fixture/formats/lv2/Plugin.cpp"
printf '#include "formats/vst2/aeffect.h"\n#include "gui/Widget.h"\n' >"$fixture/tools/render.cpp"

out="$("$check" "$fixture" 2>&1)"
code=$?
expect() {
  if ! grep -qF -- "$1" <<<"$out"; then
    echo "FAIL the check did not report: $1"
    status=1
  fi
}
[ "$code" -eq 1 ] || { echo "FAIL the check exited $code on bad includes"; status=1; }
expect 'core/Engine.h:2: #include "gui/Widget.h" (core/ may not include gui/)'
expect 'gui/Knob.cpp:1: #include "core/Engine.h" (gui/ may not include core/)'
expect 'gui/Bitmap.cpp:1: #include "Widget.h" (not a path from the repository root)'
expect 'gui/Bitmap.cpp:2: #include <windows.h> (only platform files'
expect 'formats/lv2/Plugin.cpp:3: #include "formats/vst2/aeffect.h" (formats/lv2/ may not include formats/vst2/)'
expect 'layers: 5 include(s) break the order'
if grep -qE 'Bitmap_win32|tools/render|core/Engine.h:1|Plugin.cpp:[12]' <<<"$out"; then
  echo "FAIL the check reported a good include:"
  echo "$out"
  status=1
fi
[ "$status" -eq 0 ] && echo "PASS the check holds the order and names each bad include"
exit "$status"
