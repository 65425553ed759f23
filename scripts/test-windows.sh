#!/usr/bin/env bash
# Builds both Windows modules (presets win32 and win64), checks their import
# and export tables, runs the Windows test host on each under Wine (a fresh
# prefix in a temporary folder, a virtual X display) and requires each DLL's
# renders to equal the Linux module's bit for bit. The Linux module and its
# renderer come from the linux preset (build/linux), built here if needed.
# One PASS or FAIL line per check; the last line is "N passed, M failed".
# Non-interactive and bounded in time: fit for CI as root on a fresh machine.
set -uo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
jobs="$(nproc)"
work="$(mktemp -d "${TMPDIR:-/tmp}/vocoder-wine.XXXXXX")"
logs="$work/logs"
mkdir -p "$logs"
source "$top/scripts/lib/checks.sh"

source "$top/scripts/lib/wine.sh"
trap 'stop_wine; rm -rf "$work"' EXIT

# --- tools -------------------------------------------------------------------
if ! command -v wine >/dev/null || ! command -v Xvfb >/dev/null || ! dpkg-query -W wine32:i386 >/dev/null 2>&1; then
  step "Wine and Xvfb installed" "$top/scripts/install-wine.sh" || finish
fi

# --- builds --------------------------------------------------------------------
configure() {
  local preset="$1"
  [ -f "build/$preset/build.ninja" ] || cmake --preset "$preset"
}
build_linux() {
  configure linux && cmake --build build/linux -j "$jobs" --target vocoder linux_render compare_renders gdi_screenshot_compare
}
build_windows() {
  configure "$1" && cmake --build "build/$1" -j "$jobs"
}
t0="$(now)"
step "linux module and renderer build (build/linux)" build_linux
linux_ok=$?
for arch in win32 win64; do
  step "$arch build (build/$arch/vocoder.dll, test host)" build_windows "$arch"
  eval "${arch}_ok=$?"
done
echo "    builds took $(elapsed "$t0") s"

# --- import and export tables ---------------------------------------------------
declare -A format=([win32]=pei-i386 [win64]=pei-x86-64)
for arch in win32 win64; do
  ok_var="${arch}_ok"
  [ "${!ok_var}" -eq 0 ] || continue
  while IFS= read -r line; do
    case "$line" in
      PASS\ *) pass "${line#PASS }" ;;
      FAIL\ *) fail "${line#FAIL }" ;;
    esac
  done < <(tests/windows/check_dll.sh "build/$arch/vocoder.dll" "${format[$arch]}")
done

# --- the Linux reference ----------------------------------------------------------
linux_bin="$work/linux.bin"
if [ "$linux_ok" -eq 0 ]; then
  step "linux module through the host suite" timeout 300 build/linux/tests/linux_render build/linux/vocoder.so "$linux_bin"
  linux_ok=$?
fi

# --- Wine -------------------------------------------------------------------------
t0="$(now)"
# Large enough for the editor at scale 2 (1580 x 1100) to lie on the screen.
start_wine 90 140 1920x1280x24
echo "    Wine set-up took $(elapsed "$t0") s"

t0="$(now)"
for arch in win32 win64; do
  ok_var="${arch}_ok"
  [ "${!ok_var}" -eq 0 ] || continue
  for mode in "" --x87-single; do
    out="$work/$arch${mode:+-x87}.bin"
    label="$arch host suite under Wine${mode:+ (x87 single precision)}"
    log="$logs/host-$arch${mode:+-x87}.log"
    # Relative paths: Wine maps the current folder to a drive of its own.
    if timeout 120 wine "build/$arch/tests/test-host.exe" "build/$arch/vocoder.dll" "$(realpath --relative-to=. "$out")" $mode >"$log" 2>&1; then
      pass "$label: $(tail -n 1 "$log")"
    else
      fail "$label"
      tail -n 30 "$log" | sed 's/^/    /'
      continue
    fi
    if [ "$linux_ok" -eq 0 ]; then
      label="$arch${mode:+ (x87 single precision)} renders equal the linux module's bit for bit"
      if result="$(build/linux/tests/compare_renders "$linux_bin" "$out" 2>&1)"; then
        pass "$label: $result"
      else
        fail "$label: $result"
      fi
    fi
  done
done
echo "    Windows tests took $(elapsed "$t0") s"

# --- the editor under Wine ----------------------------------------------------------
# Mouse messages to the child window, a GDI screenshot compared with the
# raster's picture of the same state, window churn and the class count; the
# toolkit's GDI drawing at scale 2 compared with the raster's.
t0="$(now)"
for arch in win32 win64; do
  ok_var="${arch}_ok"
  [ "${!ok_var}" -eq 0 ] || continue
  shots="build/$arch/editor-test-output"
  mkdir -p "$shots"
  log="$logs/editor-$arch.log"
  if timeout 300 wine "build/$arch/tests/editor-host.exe" "build/$arch/vocoder.dll" "$shots/editor-$arch.png" "$shots/editor-$arch.txt" "$shots/editor-2x-$arch.png" "$shots/editor-2x-$arch.txt" >"$log" 2>&1; then
    pass "$arch editor host under Wine: $(tail -n 1 "$log")"
  else
    fail "$arch editor host under Wine"
    grep '^FAIL' "$log" | sed 's/^/    /'
    tail -n 5 "$log" | sed 's/^/    /'
  fi
  log="$logs/gdi-scale-$arch.log"
  if timeout 120 wine "build/$arch/tests/gdi-scale-check.exe" "build/$arch/vocoder.dll" "$shots/gdi-scale2-$arch.png" >"$log" 2>&1; then
    pass "$arch GDI at scale 2 ($shots/gdi-scale2-$arch.png): $(tail -n 1 "$log")"
  else
    fail "$arch GDI at scale 2"
    grep '^FAIL' "$log" | sed 's/^/    /'
    tail -n 5 "$log" | sed 's/^/    /'
  fi
  if [ "$linux_ok" -eq 0 ] && [ -s "$shots/editor-$arch.png" ]; then
    label="$arch editor screenshot ($shots/editor-$arch.png) equals the raster's picture"
    if result="$(build/linux/tests/gdi_screenshot_compare "$shots/editor-$arch.png" "$shots/editor-$arch.txt" "$shots/editor-reference.png" 2>&1)"; then
      pass "$label: ${result#PASS }"
    else
      fail "$label: ${result#FAIL }"
    fi
  fi
  if [ "$linux_ok" -eq 0 ] && [ -s "$shots/editor-2x-$arch.png" ]; then
    label="$arch editor screenshot at scale 2 ($shots/editor-2x-$arch.png) equals the raster's 2x picture"
    if result="$(build/linux/tests/gdi_screenshot_compare "$shots/editor-2x-$arch.png" "$shots/editor-2x-$arch.txt" "$shots/editor-2x-reference.png" 2 2>&1)"; then
      pass "$label: ${result#PASS }"
    else
      fail "$label: ${result#FAIL }"
    fi
  fi
done

# The scale from the system's DPI: the prefix set to 192 dpi for these runs
# only (the runs above need 96), a DPI-unaware and a per-monitor aware thread.
if step "prefix at 192 dpi" timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f; then
  for arch in win32 win64; do
    ok_var="${arch}_ok"
    [ "${!ok_var}" -eq 0 ] || continue
    log="$logs/dpi-$arch.log"
    if timeout 120 wine "build/$arch/tests/editor-host.exe" "build/$arch/vocoder.dll" --dpi-aware >"$log" 2>&1; then
      pass "$arch editor at 192 dpi (scale 1 unaware, 2 per-monitor aware): $(tail -n 1 "$log")"
    else
      fail "$arch editor at 192 dpi"
      grep '^FAIL' "$log" | sed 's/^/    /'
      tail -n 5 "$log" | sed 's/^/    /'
    fi
  done
  timeout 60 wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
fi
echo "    editor tests took $(elapsed "$t0") s"

finish
