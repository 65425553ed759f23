#!/usr/bin/env bash
# The VST 3 face end to end: builds the three bundles (presets linux, win32,
# win64), checks each module's exports and imports, runs our VST 3 test host
# on the Linux bundle (with the editor on a private Xvfb) and on both Windows
# bundles under Wine, scans the Linux bundle with Ardour 7's
# ardour-vst3-scanner and renders it in headless Ardour sessions at 44.1 and
# 48 kHz, the carrier routed to its auxiliary input, comparing the exports
# with vocoder-render's output bit for bit.
#
#   scripts/test-vst3.sh [--no-wine] [--no-ardour]
#
# Installs what it needs (Wine, Xvfb, Ardour; once, quickly when present).
# One PASS or FAIL line per check; the last line is "N passed, M failed";
# exits non-zero if anything failed. Every host command runs under a timeout.
set -uo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
export DEBIAN_FRONTEND=noninteractive PYTHONDONTWRITEBYTECODE=1
jobs="$(nproc)"

run_wine=1
run_ardour=1
while [ $# -gt 0 ]; do
  case "$1" in
    --no-wine) run_wine=0 ;;
    --no-ardour) run_ardour=0 ;;
    -h|--help) awk 'NR > 1 && /^#/ { print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

work="$(mktemp -d "${TMPDIR:-/tmp}/vocoder-vst3.XXXXXX")"
logs="$work/logs"
mkdir -p "$logs"
source "$top/scripts/lib/checks.sh"
cleanup() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    timeout 20 wineserver -k >/dev/null 2>&1 || true
  fi
  # VST3_KEEP=1 keeps the scratch folder (logs, sessions, renders) for a look.
  if [ -n "${VST3_KEEP:-}" ]; then echo "scratch: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
# host_suite LABEL COMMAND...: our test host's own PASS/FAIL lines count.
host_suite() {
  local label="$1" log="$logs/$(tr -c 'A-Za-z0-9' '_' <<<"$1").log" line
  shift
  "$@" >"$log" 2>&1
  local status=$?
  local p f
  p="$(grep -c '^PASS ' "$log")"
  f="$(grep -c '^FAIL ' "$log")"
  passed=$((passed + p))
  failed=$((failed + f))
  grep '^FAIL ' "$log" | sed "s/^FAIL /FAIL $label: /"
  echo "    $label: $p passed, $f failed"
  if ! grep -qE '^[0-9]+ passed, [0-9]+ failed$' "$log" || { [ "$status" -ne 0 ] && [ "$f" -eq 0 ]; }; then
    fail "$label: the host ran to its end (status $status)"
    tail -n 15 "$log" | sed 's/^/    /'
  fi
}


# --- builds --------------------------------------------------------------------
command -v cmake >/dev/null || "$top/scripts/install-deps.sh" >/dev/null 2>&1
# The second test host is built on Debian's travesty declarations.
[ -f /usr/share/dpf/distrho/src/travesty/base.h ] || apt_install dpf-source >/dev/null
# Configured every time (quick when nothing changed), so a build folder made
# before the travesty headers were there finds them now.
build() {
  local preset="$1"
  shift
  cmake --preset "$preset" >/dev/null && cmake --build "build/$preset" -j "$jobs" "$@"
}
declare -A module=(
  [linux]=build/linux/vocoder.vst3/Contents/x86_64-linux/vocoder.so
  [win32]=build/win32/vocoder.vst3/Contents/x86-win/vocoder.vst3
  [win64]=build/win64/vocoder.vst3/Contents/x86_64-win/vocoder.vst3
)
declare -A built
step "linux build: ${module[linux]}, vocoder-render, the test hosts" \
  build linux --target vocoder vocoder_vst3 vocoder-render vst3-host vst3-travesty-host && built[linux]=1
for arch in win32 win64; do
  step "$arch build: ${module[$arch]}, the test hosts" \
    build "$arch" --target vocoder vocoder_vst3 vst3-host vst3-travesty-host && built[$arch]=1
done

# --- exports and imports ----------------------------------------------------------
if [ -n "${built[linux]:-}" ]; then
  exports="$(nm -D --defined-only "${module[linux]}" | awk '$2 ~ /^[TtWw]$/ { print $3 }' | sort | tr '\n' ' ')"
  needed="$(readelf -d "${module[linux]}" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | sort | tr '\n' ' ')"
  [ "$exports" = "GetPluginFactory ModuleEntry ModuleExit " ] &&
    pass "linux module exports exactly GetPluginFactory, ModuleEntry, ModuleExit" ||
    fail "linux module exports exactly GetPluginFactory, ModuleEntry, ModuleExit: $exports"
  foreign="$(tr ' ' '\n' <<<"$needed" | grep -Ev '^(libc\.so\.|libm\.so\.|ld-linux|libX11\.so\.|$)' || true)"
  [ -z "$foreign" ] && pass "linux module needs only libc, libm and libX11 ($needed)" ||
    fail "linux module needs only libc, libm and libX11: also $foreign"
fi
for arch in win32 win64; do
  [ -n "${built[$arch]:-}" ] || continue
  dump="$(objdump -p "${module[$arch]}" 2>&1)"
  names="$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | sed -n 's/^\s*\[\s*[0-9]*\] //p' | sort | tr '\n' ' ')"
  [ "$names" = "ExitDll GetPluginFactory InitDll " ] &&
    pass "$arch module exports exactly GetPluginFactory, InitDll, ExitDll" ||
    fail "$arch module exports exactly GetPluginFactory, InitDll, ExitDll: $names"
  imports="$(sed -n 's/^\s*DLL Name: //p' <<<"$dump" | sort -u | tr '\n' ' ')"
  foreign="$(tr ' ' '\n' <<<"$imports" | grep -Eiv '^(KERNEL32|USER32|GDI32|COMCTL32|msvcrt)\.dll$|^$' || true)"
  [ -z "$foreign" ] && pass "$arch module imports only system DLLs ($imports)" ||
    fail "$arch module imports only system DLLs: also $foreign"
done

# --- our test host ---------------------------------------------------------------------
if [ -n "${built[linux]:-}" ]; then
  if ! command -v Xvfb >/dev/null; then apt_install xvfb xauth >/dev/null; fi
  host_suite "linux test host" timeout 300 tests/vst3/with_xvfb.sh build/linux/tests/vst3-host \
    "${module[linux]}" build/linux/vocoder.so --editor
  host_suite "linux travesty host" timeout 120 build/linux/tests/vst3-travesty-host \
    "${module[linux]}" build/linux/vocoder.so
fi

if [ "$run_wine" -eq 1 ] && { [ -n "${built[win32]:-}" ] || [ -n "${built[win64]:-}" ]; }; then
  if ! command -v wine >/dev/null || ! command -v Xvfb >/dev/null || ! dpkg-query -W wine32:i386 >/dev/null 2>&1; then
    step "Wine and Xvfb installed" "$top/scripts/install-wine.sh"
  fi
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # The prefix's first start and both hosts, on one private X server; each
  # host's output in its own log. Relative paths: Wine maps the current
  # folder to a drive of its own.
  {
    echo 'timeout 240 wineboot --init >/dev/null 2>&1; timeout 60 wineserver --wait >/dev/null 2>&1'
    for arch in win32 win64; do
      [ -n "${built[$arch]:-}" ] || continue
      printf 'timeout 300 wine %q %q %q --editor 2>&1 | tr -d "\\r" >%q\n' "build/$arch/tests/vst3-host.exe" \
        "${module[$arch]}" "build/$arch/vocoder.dll" "$logs/$arch-host.log"
      printf 'timeout 120 wine %q %q %q 2>&1 | tr -d "\\r" >%q\n' "build/$arch/tests/vst3-travesty-host.exe" \
        "${module[$arch]}" "build/$arch/vocoder.dll" "$logs/$arch-travesty.log"
    done
  } >"$work/wine-hosts.sh"
  timeout 900 tests/vst3/with_xvfb.sh bash "$work/wine-hosts.sh" >"$logs/wine.log" 2>&1
  for arch in win32 win64; do
    [ -n "${built[$arch]:-}" ] || continue
    host_suite "$arch test host under Wine" cat "$logs/$arch-host.log"
    host_suite "$arch travesty host under Wine" cat "$logs/$arch-travesty.log"
  done
fi

# --- Ardour ------------------------------------------------------------------------------------
test_ardour() {
  local dir="$work/ardour" t0 rate
  t0=$(date +%s)
  if ! command -v ardour7-lua >/dev/null || ! command -v ardour7-export >/dev/null ||
     [ ! -x /usr/lib/ardour7/ardour-vst3-scanner ]; then
    apt_install ardour || { fail "ardour: install the Debian package ardour"; return; }
  fi
  echo "    ardour: $(dpkg-query -W -f '${Version}' ardour 2>/dev/null)"
  # Ardour's settings, caches and VST 3 folder (~/.vst3) in the scratch
  # folder: every run scans afresh and leaves the user's Ardour alone.
  mkdir -p "$dir/home/.vst3" "$dir/config" "$dir/cache"
  local bundle="$dir/home/.vst3/vocoder.vst3"
  cp -r build/linux/vocoder.vst3 "$bundle"
  # Ardour trusts a scan cache only when it is strictly newer than the
  # module, to the second: a bundle dated a minute ago avoids the tie.
  find "$bundle" -exec touch -h -d '-1 minute' {} +
  local env=(env HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache")
  local scan="$dir/scan.log"
  if "${env[@]}" LD_LIBRARY_PATH="/usr/lib/ardour7${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
       timeout 60 /usr/lib/ardour7/ardour-vst3-scanner -v -f "$bundle" >"$scan" 2>&1 &&
     grep -q 'uid="5653544B775262766F636F6465720000"' "$scan" && grep -q 'name="Vocoder"' "$scan" &&
     grep -q 'vendor="Vocoder Project"' "$scan" && grep -q 'category="Fx|' "$scan" &&
     grep -q 'n_inputs="1"' "$scan" && grep -q 'n_aux_inputs="1"' "$scan" && grep -q 'n_outputs="2"' "$scan"; then
    pass "ardour: ardour-vst3-scanner indexes the bundle (class id from 'KwRb', Vocoder, Vocoder Project, Fx|..., 1 in, 1 aux in, 2 out)"
  else
    fail "ardour: ardour-vst3-scanner indexes the bundle"
    tail -n 15 "$scan" | sed 's/^/    /'
    return
  fi
  for rate in 44100 48000; do
    ardour_session "$rate"
  done
  echo "    ardour: total $(($(date +%s) - t0)) s"
}

# The settings, as Ardour's controls take them (plain values: the settings
# themselves) and as vocoder-render takes them: band 3 off, band 1's
# synthesis frequency at grid point 50, band 5's analysis frequency at 100,
# band 2 panned 40 left, band 10's volume at 95 and band 24's at 60.
ardour_settings=(2=0 24=50 52=100 73=-40 105=95 119=60)
render_settings=(--set active:3=0 --set SynFreq:1=50 --set AnaFreq:5=100 --set Panning:2=-40
                 --set Volume:10=95 --set Volume:24=60)

ardour_session() {
  local rate="$1" dir="$work/ardour" in="$work/in-$1" n
  local sess="$dir/session-$1" name=vocoder-test track=Vocoder log="$dir/$1"
  local env=(env HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache")
  local hosts="$top/tests/hosts" render=build/linux/vocoder-render
  python3 "$hosts/make_input.py" "$top/demo/speech.wav" "$in" 4 "$rate" >"$log-input.log" 2>&1 &&
  timeout 120 "$render" "$in/input-lead.wav" -o "$in/ref-settled.wav" "${render_settings[@]}" >/dev/null 2>&1 &&
  timeout 120 "$render" "$in/input-lead.wav" -o "$in/ref-default.wav" >/dev/null 2>&1 ||
    { fail "ardour: the $rate Hz input and its reference renders"; cat "$log-input.log"; return; }
  n="$(sed -E 's/^([0-9]+) frames.*/\1/' "$log-input.log")"
  local lead="$rate"

  if timeout 120 "${env[@]}" ardour7-lua "$hosts/ardour/create_session.lua" "$sess" "$name" "$track" "$rate" \
       </dev/null >"$log-create.log" 2>&1 &&
     timeout 60 python3 "$hosts/ardour/add_region.py" "$sess" "$name" "$track" \
       "$in/voice.wav" "$in/carrier.wav" "$n" "$lead" >>"$log-create.log" 2>&1 &&
     timeout 120 "${env[@]}" ardour7-lua "$top/tests/vst3/ardour/insert_vst3.lua" "$sess" "$name" "$track" \
       "$dir/home/.vst3/vocoder.vst3" "${ardour_settings[@]}" </dev/null >"$log-insert.log" 2>&1 &&
     grep -qx "REGION $lead $n" "$log-insert.log" &&
     grep -qx "CONNECTED 0" "$log-insert.log" && grep -qx "CONNECTED 1" "$log-insert.log" &&
     grep -qx "PINS 2 2" "$log-insert.log" &&
     grep -qx "MAP 0 0" "$log-insert.log" && grep -qx "MAP 1 1" "$log-insert.log" &&
     grep -qx "RANGE 0 $((lead + n))" "$log-insert.log"; then
    pass "ardour: at $rate Hz a session with the plug-in, voice to its main input, carrier to its auxiliary input"
  else
    fail "ardour: at $rate Hz a session with the plug-in, voice to its main input, carrier to its auxiliary input"
    tail -n 15 "$log-create.log" "$log-insert.log" 2>/dev/null | sed 's/^/    /'
    return
  fi

  if [ "$rate" = 44100 ]; then
    local titles=(On "Synthesis Frequency" "Analysis Frequency" Pan Volume) expected got
    expected="$(for i in $(seq 0 119); do echo "PARAM $i Band $((i % 24 + 1)) ${titles[$((i / 24))]}"; done)"
    got="$(grep -E '^PARAM ' "$log-insert.log")"
    if grep -qx 'PARAMS 120' "$log-insert.log" && [ "$got" = "$expected" ]; then
      pass "ardour: lists 120 parameters titled by band (Band 1 On ... Band 24 Volume)"
    else
      fail "ardour: lists 120 parameters titled by band"
      diff <(echo "$expected") <(echo "$got") | head -n 10 | sed 's/^/    /'
    fi
    local bad=0 s index value line
    for s in "${ardour_settings[@]}"; do
      index="${s%%=*}"
      value="${s#*=}"
      line="$(grep -E "^SET $index " "$log-insert.log")"
      if [ -z "$line" ] || [ "$(awk '{ print $4 }' <<<"$line")" != "$value" ]; then
        bad=1
        echo "    asked $s; Ardour read back: ${line:-nothing}"
      fi
    done
    [ "$bad" -eq 0 ] && pass "ardour: ${#ardour_settings[@]} parameters set through Ardour's controls read back" ||
      fail "ardour: parameters set through Ardour's controls read back"
  fi

  # ardour7-export (7.3) now and then never starts (see test-hosts.sh); one
  # that has not finished in 90 s is stopped and started again, up to three times.
  local attempt exported=0
  for attempt in 1 2 3; do
    rm -f "$dir/export-$rate.wav"
    if timeout 90 "${env[@]}" ardour7-export -b float -o "$dir/export-$rate.wav" "$sess" "$name" \
         </dev/null >"$log-export.log" 2>&1 && [ -s "$dir/export-$rate.wav" ]; then
      exported=1
      break
    fi
    echo "    ardour7-export at $rate Hz, attempt $attempt: no export ($(tail -n 1 "$log-export.log"))"
  done
  if [ "$exported" -eq 0 ]; then
    fail "ardour: at $rate Hz ardour7-export renders the session"
    return
  fi
  # Ardour runs the plug-in on silence from the moment the session loads; the
  # second of silence before the region settles it, as in the reference.
  local cmp="$log-compare.log"
  if python3 "$hosts/compare.py" "$dir/export-$rate.wav" "$in/ref-settled.wav" --exact-after "$lead" \
       --tolerance 1e-20 --min-frames "$((lead + n))" --max-lag 0 >"$cmp" 2>&1; then
    pass "ardour: at $rate Hz the export equals vocoder-render bit for bit from the region's start (1e-20 before it)"
  else
    fail "ardour: at $rate Hz the export equals vocoder-render bit for bit from the region's start"
  fi
  sed 's/^/    /' "$cmp" | head -n 5
  if python3 "$hosts/compare.py" "$dir/export-$rate.wav" "$in/ref-default.wav" --tolerance 1e-3 --differ \
       >"$cmp" 2>&1; then
    pass "ardour: at $rate Hz the export differs from the render with default settings"
  else
    fail "ardour: at $rate Hz the export differs from the render with default settings"
  fi
}

if [ "$run_ardour" -eq 1 ]; then
  if [ -n "${built[linux]:-}" ]; then
    command -v python3 >/dev/null || apt_install python3 >/dev/null
    test_ardour
  else
    fail "ardour: no Linux bundle to scan"
  fi
fi
finish
