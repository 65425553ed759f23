#!/usr/bin/env bash
# The LV2 bundle in third-party LV2 hosts: validated, listed, rendered and
# compared with vocoder-render's output, its UI embedded and driven in a real
# host, and run in Ardour with the carrier on its sidechain.
#
#   scripts/test-lv2.sh [--build DIR] [--no-jalv] [--no-ardour]
#
# --build      a configured build folder of the linux preset (default:
#              build/lv2-hosts, configured and built here)
# --no-jalv    leave out the UI in jalv (Xvfb, JACK's dummy driver, xdotool)
# --no-ardour  leave out Ardour 7
#
# The bundle is installed as a user installs it: copied into an LV2 folder of
# its own (LV2_PATH points there), never into ~/.lv2 or /usr/lib/lv2. Checks:
#   lv2_validate  zero errors, read from its "Found N errors" line (its exit
#                 status says nothing)
#   lv2info       the 124 ports as designed, the factory presets listed
#   presets.ttl   each factory preset's 120 values as its name says
#   lv2apply      a two-channel file (voice, carrier) at 44.1 and 48 kHz, at
#                 the defaults and with ports set (-c SYMBOL VALUE), equal to
#                 vocoder-render bit for bit
#   jalv.gtk3     on JACK's dummy driver under Xvfb: the UI embedded in the
#                 host's window and its screenshot equal to the editor's
#                 reference picture; ports set on jalv's command line shown as
#                 vocoder-render --snapshot paints them; a click and a drag
#                 with xdotool change their ports, seen in the state jalv
#                 saves (File > Save, driven by keys)
#   Ardour 7      headless: the plug-in on a voice track, a carrier track on
#                 its sidechain, the export equal to vocoder-render at 44.1
#                 and 48 kHz
# Installs the packages it needs (once; quickly when present). Prints one
# PASS/FAIL line per check and ends with "N passed, M failed"; exits
# non-zero if anything failed. Every host command runs under a timeout.
set -uo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
export DEBIAN_FRONTEND=noninteractive PYTHONDONTWRITEBYTECODE=1

build="$top/build/lv2-hosts"
run_jalv=1
run_ardour=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$(realpath -m "$2")"; shift ;;
    --no-jalv) run_jalv=0 ;;
    --no-ardour) run_ardour=0 ;;
    -h|--help) awk 'NR > 1 && /^#/ { print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

checks="$top/tests/lv2"
hosts="$top/tests/hosts"
work="$(mktemp -d /tmp/vocoder-lv2.XXXXXX)"
logs="$work"
source "$top/scripts/lib/checks.sh"
# Processes this script starts, ended (by their ids) when it exits.
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  # LV2_KEEP=1 keeps the scratch folder (logs, renders, screenshots) for a look.
  if [ -n "${LV2_KEEP:-}" ]; then echo "scratch: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# check NAME LOG COMMAND...: runs the command with its output in LOG, passes
# or fails NAME by its status, and shows the log's first lines.
check() {
  local name="$1" log="$2"
  shift 2
  if "$@" >"$log" 2>&1; then pass "$name"; else fail "$name"; fi
  sed 's/^/    /' "$log" | head -n 12
}

# --- the bundle and vocoder-render --------------------------------------------

need lv2-dev lilv-utils python3 || { fail "install lv2-dev and lilv-utils"; finish; }
if [ "$build" = "$top/build/lv2-hosts" ] || [ ! -x "$build/vocoder-render" ]; then
  command -v cmake >/dev/null || "$top/scripts/install-deps.sh" >/dev/null 2>&1
  { cmake --preset linux -B "$build" >"$work/configure.log" 2>&1 &&
    cmake --build "$build" --target vocoder_lv2 vocoder vocoder-render >"$work/build.log" 2>&1; } ||
    { fail "build: the LV2 bundle and vocoder-render in $build"
      tail -n 20 "$work/build.log" "$work/configure.log" 2>/dev/null | sed 's/^/    /'; finish; }
fi
bundle="$build/vocoder.lv2"
for f in manifest.ttl vocoder.ttl presets.ttl vocoder_dsp.so vocoder_ui.so; do
  [ -f "$bundle/$f" ] || { fail "build: $bundle/$f"; finish; }
done
[ -x "$build/vocoder-render" ] || { fail "build: $build/vocoder-render"; finish; }

uri="urn:channel-vocoder:lv2"
# Installed as a user installs it: the bundle folder copied into an LV2 folder,
# searched before the system's (where the LV2 specifications' own bundles
# define the plug-in classes).
mkdir -p "$work/lv2" "$work/home"
cp -r "$bundle" "$work/lv2/"
export LV2_PATH="$work/lv2:/usr/lib/lv2" HOME="$work/home"
render() { timeout 120 "$build/vocoder-render" "$@"; }

# The settings every host sets, as control ports and as vocoder-render sets
# them: band 3 off, band 1's synthesis frequency to grid point 50, band 5's
# analysis frequency to 100, band 2 panned 40 to the left, band 10's volume
# to 95 and band 24's to 60.
ports=(band03_on=0 band01_syn_freq=50 band05_ana_freq=100 band02_pan=-40 band10_volume=95 band24_volume=60)
indices=(2=0 24=50 52=100 73=-40 105=95 119=60)
render_args=(--set active:3=0 --set SynFreq:1=50 --set AnaFreq:5=100 --set Panning:2=-40 --set Volume:10=95
             --set Volume:24=60)

# --- lv2_validate and lv2info --------------------------------------------------

timeout 120 lv2_validate "$work/lv2/vocoder.lv2/"*.ttl >"$work/validate.log" 2>&1
found="$(grep -E '^Found [0-9]+ errors' "$work/validate.log" | tail -n 1)"
if [ -n "$found" ] && [ "$(sed -E 's/^Found ([0-9]+) errors.*/\1/' <<<"$found")" = 0 ]; then
  pass "lv2_validate: $found"
else
  fail "lv2_validate: ${found:-no 'Found N errors' line}"
  grep -v '^Skipping' "$work/validate.log" | tail -n 15 | sed 's/^/    /'
fi

timeout 60 lv2info "$uri" >"$work/lv2info.txt" 2>"$work/lv2info.err"
# The copy under test, not another one installed on the machine.
if grep -qx "	Bundle: *file://$work/lv2/vocoder.lv2/" "$work/lv2info.txt" &&
   grep -qx "	Class: *Spectral Plugin" "$work/lv2info.txt"; then
  pass "lv2info: the plug-in from the copied bundle, a Spectral Plugin"
else
  fail "lv2info: the plug-in from the copied bundle, a Spectral Plugin"
  grep -E "Bundle|Class" "$work/lv2info.txt" | head -n 3 | sed 's/^/    /'
fi
check "lv2info: 124 ports as designed (modulator, carrier on the sidechain, left, right, 120 controls), the factory presets" \
  "$work/lv2info.log" python3 "$checks/check_lv2info.py" "$work/lv2info.txt"

check "presets: each of the bundle's factory presets holds the 120 values it is named for" \
  "$work/presets.log" python3 "$checks/check_presets.py" "$work/lv2/vocoder.lv2/presets.ttl"

# --- lv2apply ------------------------------------------------------------------

for rate in 44100 48000; do
  in="$work/in-$rate"
  if ! python3 "$hosts/make_input.py" "$top/demo/speech.wav" "$in" 4 "$rate" >"$work/input-$rate.log" 2>&1 ||
     ! render "$in/input.wav" -o "$in/ref-default.wav" >/dev/null 2>&1 ||
     ! render "$in/input.wav" -o "$in/ref-set.wav" "${render_args[@]}" >/dev/null 2>&1; then
    fail "lv2apply: the $rate Hz input and its reference renders"
    cat "$work/input-$rate.log"
    continue
  fi
  frames="$(sed -E 's/^([0-9]+) frames.*/\1/' "$work/input-$rate.log")"
  control_args=()
  for p in "${ports[@]}"; do control_args+=(-c "${p%%=*}" "${p#*=}"); done
  if timeout 120 lv2apply -i "$in/input.wav" -o "$in/lv2apply-default.wav" "$uri" >"$work/apply-$rate.log" 2>&1 &&
     timeout 120 lv2apply -i "$in/input.wav" -o "$in/lv2apply-set.wav" "${control_args[@]}" "$uri" \
       >>"$work/apply-$rate.log" 2>&1; then
    check "lv2apply: at $rate Hz, defaults, equal to vocoder-render bit for bit" "$work/cmp-$rate-default.log" \
      python3 "$hosts/compare.py" "$in/lv2apply-default.wav" "$in/ref-default.wav" --max-lag 0 --min-frames "$frames"
    check "lv2apply: at $rate Hz, six ports set with -c, equal to vocoder-render with the same settings" \
      "$work/cmp-$rate-set.log" \
      python3 "$hosts/compare.py" "$in/lv2apply-set.wav" "$in/ref-set.wav" --max-lag 0 --min-frames "$frames"
    check "lv2apply: at $rate Hz the settings were heard (the render differs from the defaults')" \
      "$work/cmp-$rate-differ.log" \
      python3 "$hosts/compare.py" "$in/lv2apply-set.wav" "$in/ref-default.wav" --differ --tolerance 1e-3
  else
    fail "lv2apply: renders at $rate Hz"
    tail -n 10 "$work/apply-$rate.log" | sed 's/^/    /'
  fi
done

# --- jalv ------------------------------------------------------------------------

# Window coordinates in the editor: band 6's LED, band 3's pan knob.
led_x=196; led_y=70
pan_x=100; pan_y=370

# jalv_start NAME ARGS...: jalv.gtk3 with the plug-in on the private JACK
# server; sets jalv_pid, jalv_window (its top level) and editor_window (our
# window inside it), or returns 1.
jalv_start() {
  local name="$1" t
  shift
  # Not under timeout: jalv_stop must reach jalv itself.
  jalv.gtk3 "$@" "$uri" >"$work/jalv-$name.log" 2>&1 &
  jalv_pid=$!
  pids+=("$jalv_pid")
  jalv_window=""
  editor_window=""
  for t in $(seq 1 300); do
    # Ours is the nameless, classless 790 x 550 window; jalv's own plug
    # window around it has a name.
    xwininfo -root -tree >"$work/tree-$name.txt" 2>/dev/null
    editor_window="$(grep -E '^ +0x[0-9a-f]+ \(has no name\): \(\) +790x550\+' "$work/tree-$name.txt" |
                     tail -n 1 | awk '{print $1}')"
    jalv_window="$(grep -E '^ +0x[0-9a-f]+ "Vocoder": \(' "$work/tree-$name.txt" | head -n 1 | awk '{print $1}')"
    [ -n "$editor_window" ] && [ -n "$jalv_window" ] && return 0
    kill -0 "$jalv_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# jalv quits on SIGTERM, but not while one of its dialogs runs: then SIGKILL.
jalv_stop() {
  local t
  kill "$jalv_pid" 2>/dev/null
  for t in $(seq 1 50); do
    kill -0 "$jalv_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$jalv_pid" 2>/dev/null
  wait "$jalv_pid" 2>/dev/null
}
# shows NAME PICTURE: polls until our window's screenshot equals PICTURE
# (ImageMagick counts the differing pixels), at most 10 s.
shows() {
  local name="$1" picture="$2" t differing
  for t in $(seq 1 50); do
    import -window "$editor_window" "$work/$name.png" 2>/dev/null &&
      differing="$(compare -metric AE "$work/$name.png" "$picture" null: 2>&1)"
    [ "${differing:-}" = 0 ] && return 0
    sleep 0.2
  done
  echo "differing pixels: ${differing:-no screenshot} ($work/$name.png)"
  return 1
}

test_jalv() {
  need jalv jackd2 xvfb xauth xdotool x11-utils imagemagick ||
    { fail "jalv: install jalv, jackd2, xvfb, xdotool, x11-utils and imagemagick"; return; }
  echo "jalv: $(dpkg-query -W -f '${Version}' jalv 2>/dev/null)"

  # A private X server and a private JACK server on the dummy driver.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  pids+=($!)
  local t
  for t in $(seq 1 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { fail "jalv: start Xvfb"; return; }
  export DISPLAY=":$(head -n 1 "$work/display")"
  export JACK_DEFAULT_SERVER="vocoder-lv2-$$" JACK_NO_AUDIO_RESERVATION=1
  export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
  timeout 1800 jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 44100 -p 256 >"$work/jackd.log" 2>&1 &
  pids+=($!)
  timeout 20 jack_wait -w >/dev/null 2>&1 || { fail "jalv: start jackd on the dummy driver"; tail -n 5 "$work/jackd.log"; return; }

  # 1. The defaults: embedded, the editor's reference picture.
  if ! jalv_start default; then
    fail "jalv: jalv.gtk3 shows the plug-in's UI"
    tail -n 10 "$work/jalv-default.log" | sed 's/^/    /'
    return
  fi
  check "jalv: the UI is embedded in jalv.gtk3's window and paints the editor's reference picture" \
    "$work/shot-default.log" shows shot-default "$top/tests/editor/reference/editor-default.png"

  # 2. A click on band 6's LED and a 20-pixel drag on band 3's pan knob, then
  #    the host's own state: File > Save (Ctrl+S) into a folder.
  xdotool mousemove --window "$editor_window" "$led_x" "$led_y" click 1
  xdotool mousemove --window "$editor_window" "$pan_x" "$pan_y" mousedown 1
  local dx
  for dx in 5 10 15 20; do
    sleep 0.1
    xdotool mousemove --window "$editor_window" "$((pan_x + dx))" "$pan_y"
  done
  sleep 0.1
  xdotool mouseup 1
  # jalv hands the UI's writes to the plug-in's ports in its audio cycle.
  sleep 1
  local saved="$work/jalv-state" dialog=""
  xdotool windowfocus --sync "$jalv_window" key --clearmodifiers ctrl+s
  for t in $(seq 1 100); do
    dialog="$(xdotool search --onlyvisible --name '^Save State$' 2>/dev/null | head -n 1)"
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  if [ -n "$dialog" ]; then
    sleep 0.5
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 20 "$saved"
    # The name field's completion pops up as it is typed and may take the
    # first Return; the folder is saved at the second at the latest.
    local press
    for press in 1 2 3; do
      sleep 1
      xdotool key Return
      for t in $(seq 1 20); do [ -s "$saved/state.ttl" ] && break 2; sleep 0.1; done
    done
  fi
  if [ -s "$saved/state.ttl" ]; then
    check "jalv: a click on band 6's LED and a drag on band 3's pan knob change exactly those ports in jalv's saved state" \
      "$work/state.log" python3 "$checks/check_state.py" "$saved/state.ttl" band06_on=0 band03_pan=20
  else
    fail "jalv: its File > Save writes the plug-in's state (dialog: ${dialog:-none})"
  fi
  jalv_stop

  # 3. Ports the host sets before the UI starts: the UI shows them as the
  #    renderer paints the same settings. jalv reports the ports in index
  #    order, so band 5's volume (port 100) comes last and the status line
  #    describes band 5: the renderer sets it last too.
  if ! render --snapshot "$work/snapshot-set.png" --set Panning:12=-25 --set Volume:5=50 >"$work/snapshot.log" 2>&1; then
    fail "jalv: vocoder-render --snapshot of the host's settings"
    return
  fi
  if jalv_start set -c band05_volume=50 -c band12_pan=-25; then
    check "jalv: ports set by the host (band 5's volume, band 12's pan) show as vocoder-render --snapshot paints them" \
      "$work/shot-set.log" shows shot-set "$work/snapshot-set.png"
    jalv_stop
  else
    fail "jalv: jalv.gtk3 with ports set on its command line shows the UI"
  fi
}

# --- Ardour ----------------------------------------------------------------------

test_ardour() {
  local t0
  t0=$(date +%s)
  if ! command -v ardour7-lua >/dev/null || ! command -v ardour7-export >/dev/null; then
    apt_install ardour || { fail "ardour: install the Debian package ardour"; return; }
  fi
  echo "ardour: $(dpkg-query -W -f '${Version}' ardour 2>/dev/null), install step $(($(date +%s) - t0)) s"
  local dir="$work/ardour" rate
  mkdir -p "$dir/config" "$dir/cache"
  for rate in 44100 48000; do
    ardour_session "$rate"
  done
  echo "ardour: total $(($(date +%s) - t0)) s"
}

# ardour_session RATE: the voice on a mono track through the plug-in, the
# carrier on another track into the plug-in's sidechain, a second of silence
# before both (a host runs a plug-in on silence before it plays); the export
# against vocoder-render of the same input after the same lead.
ardour_session() {
  local rate="$1" dir="$work/ardour" in="$work/in-$1" sess log n lead="$1" attempt exported=0
  sess="$dir/session-$rate"
  log="$dir/$rate"
  [ -f "$in/voice.wav" ] || python3 "$hosts/make_input.py" "$top/demo/speech.wav" "$in" 4 "$rate" >"$work/input-$rate.log" 2>&1
  n="$(sed -E 's/^([0-9]+) frames.*/\1/' "$work/input-$rate.log")"
  render "$in/input-lead.wav" -o "$in/ref-lead-set.wav" "${render_args[@]}" >/dev/null 2>&1 &&
  render "$in/input-lead.wav" -o "$in/ref-lead-default.wav" >/dev/null 2>&1 ||
    { fail "ardour: the $rate Hz reference renders"; return; }

  if XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" \
       timeout 120 ardour7-lua "$checks/ardour/create_session.lua" "$sess" vocoder "$rate" </dev/null \
       >"$log-create.log" 2>&1 &&
     timeout 60 python3 "$checks/ardour/add_mono_regions.py" "$sess" vocoder "$n" "$lead" \
       Voice="$in/voice.wav" Carrier="$in/carrier.wav" >>"$log-create.log" 2>&1 &&
     XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" \
       timeout 120 ardour7-lua "$checks/ardour/insert_plugin.lua" "$sess" vocoder "$uri" "${indices[@]}" </dev/null \
       >"$log-insert.log" 2>&1 &&
     grep -qx "PLUGIN Vocoder 2 2" "$log-insert.log" &&
     grep -qx "SIDECHAIN 1 1" "$log-insert.log" && grep -qx "CARRIER_TO_MASTER 0" "$log-insert.log" &&
     grep -qx "VOICE_TO_MASTER 0" "$log-insert.log" && grep -qx "VOICE_TO_MASTER 1" "$log-insert.log" &&
     grep -qx "RANGE 0 $((lead + n))" "$log-insert.log"; then
    pass "ardour: at $rate Hz a session with the plug-in on the voice track (2 in, 2 out), the carrier track on its sidechain only"
  else
    fail "ardour: at $rate Hz the session with the plug-in and the carrier on its sidechain"
    tail -n 15 "$log-create.log" "$log-insert.log" 2>/dev/null | sed 's/^/    /'
    return
  fi

  if [ "$rate" = 44100 ]; then
    # Ardour's names for the 120 controls are the ports' names, in order.
    local expected got
    expected="$(awk '/^\tPort [0-9]+:/ { port = $2 + 0 } /^\t\tName:/ && port >= 4 { sub(/^\t\tName: +/, ""); print "PARAM " port - 4 " " $0 }' \
                "$work/lv2info.txt")"
    got="$(grep -E '^PARAM ' "$log-insert.log")"
    if grep -qx 'PARAMS 120' "$log-insert.log" && [ -n "$expected" ] && [ "$got" = "$expected" ]; then
      pass "ardour: lists the 120 controls by their port names (Band 1 On ... Band 24 Volume)"
    else
      fail "ardour: lists the 120 controls by their port names"
      diff <(echo "$expected") <(echo "$got") | head -n 10 | sed 's/^/    /'
    fi
    local bad=0 s
    for s in "${indices[@]}"; do
      grep -qE "^SET ${s%%=*} ${s#*=} ${s#*=}$" "$log-insert.log" || { bad=1; echo "    asked $s: $(grep -E "^SET ${s%%=*} " "$log-insert.log")"; }
    done
    if [ "$bad" -eq 0 ]; then
      pass "ardour: ${#indices[@]} controls set through Ardour read back as set"
    else
      fail "ardour: controls set through Ardour read back as set"
    fi
  fi

  # ardour7-export (7.3) now and then never starts (see scripts/test-hosts.sh),
  # and on a loaded machine now and then aborts as it tears the export down
  # (a double free in its PortExportChannel destructor; sessions without any
  # plug-in do the same). A run that has not finished in 90 s or did not exit
  # cleanly is repeated, up to five times.
  for attempt in 1 2 3 4 5; do
    rm -f "$dir/export-$rate.wav"
    if XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" \
         timeout 90 ardour7-export -b float -o "$dir/export-$rate.wav" "$sess" vocoder </dev/null \
         >"$log-export.log" 2>&1 && [ -s "$dir/export-$rate.wav" ]; then
      exported=1
      break
    fi
    echo "    ardour7-export at $rate Hz, attempt $attempt: no export ($(tail -n 1 "$log-export.log"))"
  done
  if [ "$exported" -eq 0 ]; then
    fail "ardour: at $rate Hz ardour7-export renders the session"
    return
  fi
  # From the region's start on, bit for bit; during the lead only the
  # plug-in's own settling residue (about 1e-21) may differ, as Ardour runs
  # the plug-in on silence from the session's load on.
  check "ardour: at $rate Hz the export equals vocoder-render bit for bit from the region's start (1e-20 before it)" \
    "$log-cmp-set.log" python3 "$hosts/compare.py" "$dir/export-$rate.wav" "$in/ref-lead-set.wav" \
    --exact-after "$lead" --tolerance 1e-20 --min-frames "$((lead + n))" --max-lag 0
  check "ardour: at $rate Hz the export differs from the render with default settings" \
    "$log-cmp-default.log" python3 "$hosts/compare.py" "$dir/export-$rate.wav" "$in/ref-lead-default.wav" \
    --tolerance 1e-3 --differ
}

[ "$run_jalv" -eq 1 ] && test_jalv
[ "$run_ardour" -eq 1 ] && test_ardour
finish
