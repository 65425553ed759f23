#!/usr/bin/env bash
# The CLAP modules end to end: builds vocoder.clap for Linux (build/linux),
# 64-bit and 32-bit Windows (build/win64, build/win32), checks what each
# exports and needs, lists the Linux one with Qtractor's headless scanner
# (qtractor_plugin_scan, from Debian's qtractor, installed here if missing),
# runs our CLAP host on all three (the Windows ones under Wine, in a fresh
# prefix on a virtual X display) and requires every build's renders to equal
# the VST 2 module's bit for bit.
# One PASS or FAIL line per check; the last line is "N passed, M failed".
# Non-interactive and bounded in time: fit for CI as root on a fresh machine.
set -uo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
jobs="$(nproc)"
work="$(mktemp -d "${TMPDIR:-/tmp}/vocoder-clap.XXXXXX")"
logs="$work/logs"
mkdir -p "$logs"
source "$top/scripts/lib/checks.sh"

source "$top/scripts/lib/wine.sh"
trap 'stop_wine; rm -rf "$work"' EXIT


# --- tools ---------------------------------------------------------------------
scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan
if [ ! -x "$scanner" ]; then
  step "qtractor installed (its plug-in scanner)" apt_install qtractor
fi
if ! command -v wine >/dev/null || ! command -v Xvfb >/dev/null || ! dpkg-query -W wine32:i386 >/dev/null 2>&1; then
  step "Wine and Xvfb installed" as_root "$top/scripts/install-wine.sh"
fi

# --- builds --------------------------------------------------------------------
configure() { [ -f "build/$1/build.ninja" ] || cmake --preset "$1"; }
build_linux() {
  configure linux && cmake --build build/linux -j "$jobs" --target \
    vocoder vocoder_clap vocoder_clap_checked clap-host clap_vst2_reference compare_renders
}
build_windows() {
  configure "$1" && cmake --build "build/$1" -j "$jobs" --target vocoder_clap vocoder_clap_checked clap-host
}
declare -A built
step "linux build (build/linux/vocoder.clap, our CLAP host)" build_linux && built[linux]=1
for arch in win64 win32; do
  step "$arch build (build/$arch/vocoder.clap, our CLAP host)" build_windows "$arch" && built[$arch]=1
done

# --- what each module exports and needs ----------------------------------------------
if [ -n "${built[linux]:-}" ]; then
  module=build/linux/vocoder.clap
  exports=$(nm -D --defined-only "$module" | awk '{print $3}' | sort | tr '\n' ' ')
  [ "$exports" = "clap_entry " ] && pass "$module exports only clap_entry" ||
    fail "$module exports only clap_entry: exports $exports"
  needed=$(readelf -d "$module" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
  foreign=$(tr ' ' '\n' <<<"$needed" | grep -Ev '^(libc\.so\.6|libm\.so\.6|libX11\.so\.6|ld-linux-x86-64\.so\.2|)$' || true)
  [ -z "$foreign" ] && pass "$module needs only the C library, libm and libX11 ($needed)" ||
    fail "$module needs only the C library, libm and libX11: also $foreign"
fi
declare -A format=([win32]=pei-i386 [win64]=pei-x86-64)
for arch in win64 win32; do
  [ -n "${built[$arch]:-}" ] || continue
  module=build/$arch/vocoder.clap
  dump=$(objdump -p "$module" 2>&1)
  actual=$(objdump -f "$module" | sed -n 's/.*file format \(.*\)$/\1/p')
  [ "$actual" = "${format[$arch]}" ] && pass "$module is ${format[$arch]}" || fail "$module is ${format[$arch]}: $actual"
  imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$dump" | sort -u)
  foreign=$(grep -Eiv '^(KERNEL32|USER32|GDI32|COMCTL32|msvcrt)\.dll$' <<<"$imports" || true)
  [ -n "$imports" ] && [ -z "$foreign" ] &&
    pass "$module imports only system DLLs ($(tr '\n' ' ' <<<"$imports" | sed 's/ $//'))" ||
    fail "$module imports only system DLLs: also ${foreign//$'\n'/ }"
  names=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | sed -n 's/^\s*\[\s*[0-9]*\] //p')
  [ "$names" = "clap_entry" ] && pass "$module exports only clap_entry" ||
    fail "$module exports only clap_entry: exports ${names//$'\n'/ }"
done

# --- Qtractor's scanner ------------------------------------------------------------------
# It reads "CLAP:<path>" lines and answers one line per plug-in:
# CLAP|name|audio ins:outs|midi ins:outs|params ins:outs|flags|path|index|id.
if [ -n "${built[linux]:-}" ] && [ -x "$scanner" ]; then
  module="$top/build/linux/vocoder.clap"
  line=$(echo "CLAP:$module" | timeout 60 "$scanner" 2>"$logs/scan.err" | grep '^CLAP|' | head -n 1)
  IFS='|' read -r _ name audio midi params flags path index _ <<<"$line"
  if [ "$name" = "Vocoder" ] && [ "$params" = "120:0" ] && [ "$midi" = "0:0" ] && [ "$path" = "$module" ] &&
     [ "$index" = "0" ] && [[ ",$flags," == *,GUI,* ]]; then
    pass "qtractor_plugin_scan lists Vocoder with 120 parameters and its editor ($line)"
  else
    fail "qtractor_plugin_scan lists Vocoder with 120 parameters and its editor: '${line:-no answer}'"
  fi
  # Qtractor counts the main ports only: the modulator's mono input and the stereo output.
  [ "$audio" = "1:2" ] && pass "qtractor_plugin_scan sees the main ports: 1 input, 2 outputs" ||
    fail "qtractor_plugin_scan sees the main ports: '$audio'"
fi

# --- the VST 2 reference and our host on Linux ----------------------------------------------
reference="$work/vst2.bin"
if [ -n "${built[linux]:-}" ]; then
  step "VST 2 reference renders (build/linux/vocoder.so)" \
    timeout 120 build/linux/tests/clap_vst2_reference build/linux/vocoder.so "$reference" || reference=""
  log="$logs/host-linux.log"
  if timeout 300 build/linux/tests/clap-host build/linux/vocoder.clap "$work/linux.bin" \
       build/linux/tests/vocoder-checked.clap >"$log" 2>&1; then
    pass "linux: our CLAP host: $(tail -n 1 "$log")"
  else
    fail "linux: our CLAP host"
    tail -n 30 "$log" | sed 's/^/    /'
  fi
  if [ -n "$reference" ] && [ -s "$work/linux.bin" ]; then
    result=$(build/linux/tests/compare_renders "$reference" "$work/linux.bin" 2>&1) &&
      pass "linux: renders equal the VST 2 module's bit for bit: $result" ||
      fail "linux: renders equal the VST 2 module's bit for bit: $result"
  fi
else
  reference=""
fi

# --- Wine ----------------------------------------------------------------------------------
if [ -z "${built[win64]:-}" ] && [ -z "${built[win32]:-}" ]; then
  finish
fi
start_wine 141 190 1024x768x24
for arch in win64 win32; do
  [ -n "${built[$arch]:-}" ] || continue
  log="$logs/host-$arch.log"
  out="$work/$arch.bin"
  # Relative paths: Wine maps the current folder to a drive of its own.
  if timeout 300 wine "build/$arch/tests/clap-host.exe" "build/$arch/vocoder.clap" \
       "$(realpath --relative-to=. "$out")" "build/$arch/tests/vocoder-checked.clap" >"$log" 2>&1; then
    pass "$arch under Wine: our CLAP host: $(tail -n 1 "$log" | tr -d '\r')"
  else
    fail "$arch under Wine: our CLAP host"
    tail -n 30 "$log" | sed 's/^/    /'
  fi
  if [ -n "$reference" ] && [ -s "$out" ]; then
    result=$(build/linux/tests/compare_renders "$reference" "$out" 2>&1) &&
      pass "$arch: renders equal the VST 2 module's bit for bit: $result" ||
      fail "$arch: renders equal the VST 2 module's bit for bit: $result"
  fi
done

finish
