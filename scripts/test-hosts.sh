#!/usr/bin/env bash
# Loads, automates and renders the plug-in in third-party hosts and compares
# what they render with vocoder-render's output for the same input and
# settings.
#
#   scripts/test-hosts.sh [--ardour] [--lmms] [--build DIR] [--dll FILE]
#
# --ardour  Ardour 7 (Debian package ardour) with the Linux module: the
#           plug-in scanner, a session built headless with ardour7-lua on the
#           Dummy backend, ardour7-export. The default when no host is named.
# --lmms    LMMS 1.2 for i386 with its Wine VST server and the 32-bit Windows
#           module, rendered headless under Xvfb. It replaces any amd64 LMMS
#           and pulls in the i386 architecture, so it runs only when asked.
# --build   a configured build folder of the linux preset to use (default:
#           build/hosts, configured and built here).
# --dll     the 32-bit Windows module for LMMS (default: build/hosts-win32,
#           built here with the win32 preset).
#
# Installs the packages it needs (once; quickly when present). Prints one
# PASS/FAIL line per check and ends with "N passed, M failed"; exits
# non-zero if anything failed. Every host command runs under a timeout.
set -uo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
export DEBIAN_FRONTEND=noninteractive PYTHONDONTWRITEBYTECODE=1

run_ardour=0
run_lmms=0
build="$top/build/hosts"
dll=""
while [ $# -gt 0 ]; do
  case "$1" in
    --ardour) run_ardour=1 ;;
    --lmms) run_lmms=1 ;;
    --build) build="$(realpath -m "$2")"; shift ;;
    --dll) dll="$(realpath -m "$2")"; shift ;;
    -h|--help) awk 'NR > 1 && /^#/ { print; next } NR > 1 { exit }' "$0"; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done
[ "$run_ardour" -eq 0 ] && [ "$run_lmms" -eq 0 ] && run_ardour=1

hosts="$top/tests/hosts"
work="$(mktemp -d /tmp/vocoder-hosts.XXXXXX)"
logs="$work"
source "$top/scripts/lib/checks.sh"
# HOSTS_KEEP=1 keeps the scratch folder (logs, sessions, renders) for a look.
if [ -n "${HOSTS_KEEP:-}" ]; then echo "scratch: $work"; else trap 'rm -rf "$work"' EXIT; fi

# compare NAME LOG ARGS...: runs compare.py with ARGS and its output in LOG;
# prints the check's line and then the figures.
compare() {
  local name="$1" log="$2"
  shift 2
  if python3 "$hosts/compare.py" "$@" >"$log" 2>&1; then
    pass "$name"
  else
    fail "$name"
  fi
  sed 's/^/    /' "$log" | head -n 15
}


# The parameter settings every host sets, as host values 0..1:
# band 3 off, band 1's synthesis frequency to grid index 50, band 5's
# analysis frequency to 100, band 2 panned to -40, band 10's volume to 95 and
# band 24's to 60.
settings=(2=0 24=0.25 52=0.5 73=0.1 105=0.95 119=0.6)
set_args=()
for s in "${settings[@]}"; do set_args+=(--set "$s"); done

# --- the plug-in and vocoder-render ----------------------------------------

build_ok=1
if [ ! -x "$build/vocoder-render" ] || [ "$build" = "$top/build/hosts" ]; then
  command -v cmake >/dev/null || "$top/scripts/install-deps.sh" >/dev/null 2>&1
  if ! { cmake --preset linux -B "$build" >"$work/configure.log" 2>&1 &&
         cmake --build "$build" --target vocoder vocoder-render >"$work/build.log" 2>&1; }; then
    build_ok=0
  fi
fi
if [ "$build_ok" -eq 0 ] || [ ! -f "$build/vocoder.so" ] || [ ! -x "$build/vocoder-render" ]; then
  fail "build: vocoder.so and vocoder-render in $build"
  tail -n 20 "$work/build.log" "$work/configure.log" 2>/dev/null | sed 's/^/    /'
  finish
fi
command -v python3 >/dev/null || apt_install python3 || true

render_bin="$build/vocoder-render"
# vocoder-render, bounded like every other step.
render() { timeout 120 "$render_bin" "$@"; }

# --- Ardour -------------------------------------------------------------------

test_ardour() {
  local t0 t1 t2 dir="$work/ardour"
  t0=$(date +%s)
  if ! command -v ardour7-lua >/dev/null || ! command -v ardour7-export >/dev/null; then
    apt_install ardour || { fail "ardour: install the Debian package ardour"; return; }
  fi
  t1=$(date +%s)
  echo "ardour: $(dpkg-query -W -f '${Version}' ardour 2>/dev/null), install step $((t1 - t0)) s"

  # Ardour's caches and settings go to the scratch folder: every run scans
  # afresh and leaves the user's Ardour alone.
  mkdir -p "$dir/vst" "$dir/config" "$dir/cache"
  export XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache"
  export LXVST_PATH="$dir/vst"
  local module="$dir/vst/vocoder.so"
  cp "$build/vocoder.so" "$module"
  # Ardour trusts a scan cache only when it is strictly newer than the
  # module, to the second; its scanner dates the cache to the module's time
  # when both fall in the same second. A module from a minute ago avoids
  # that tie.
  touch -d '-1 minute' "$module"

  local scanner=/usr/lib/ardour7/ardour-vst-scanner
  if LD_LIBRARY_PATH="/usr/lib/ardour7${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
       timeout 60 "$scanner" -v -f "$module" >"$dir/scan.log" 2>&1 &&
     grep -q 'id="1266111074"' "$dir/scan.log" &&
     grep -q 'n_inputs="2" n_outputs="2"' "$dir/scan.log" &&
     grep -q 'can_process_replace="1"' "$dir/scan.log"; then
    pass "ardour: ardour-vst-scanner indexes vocoder.so (id 'KwRb', 2 in, 2 out, replacing)"
  else
    fail "ardour: ardour-vst-scanner indexes vocoder.so"
    tail -n 15 "$dir/scan.log" | sed 's/^/    /'
    return
  fi

  local rate
  for rate in 44100 48000; do
    ardour_session "$rate"
  done
  echo "ardour: total $(($(date +%s) - t0)) s"
}

# ardour_session RATE: a session at RATE Hz with the input at that rate
# (the plug-in gets its sample rate from Ardour), the settings, the export
# and the comparisons. The names and read-back checks run at 44100 Hz only.
ardour_session() {
  local rate="$1" dir="$work/ardour" in="$work/in-$1" n t1 t2
  local sess="$dir/session-$1" name=vocoder-test track=Vocoder log="$dir/$1"
  python3 "$hosts/make_input.py" "$top/demo/speech.wav" "$in" 4 "$rate" >"$log-input.log" 2>&1 &&
  render "$in/input-lead.wav" -o "$in/ref-settled.wav" "${set_args[@]}" >/dev/null 2>&1 &&
  render "$in/input-lead.wav" -o "$in/ref-default.wav" >/dev/null 2>&1 ||
    { fail "ardour: the $rate Hz input and its reference renders"; cat "$log-input.log"; return; }
  n="$(sed -E 's/^([0-9]+) frames.*/\1/' "$log-input.log")"
  local lead="$rate"

  if timeout 120 ardour7-lua "$hosts/ardour/create_session.lua" "$sess" "$name" "$track" "$rate" \
       </dev/null >"$log-create.log" 2>&1 &&
     timeout 60 python3 "$hosts/ardour/add_region.py" "$sess" "$name" "$track" \
       "$in/voice.wav" "$in/carrier.wav" "$n" "$lead" >>"$log-create.log" 2>&1 &&
     timeout 120 ardour7-lua "$hosts/ardour/insert_plugin.lua" "$sess" "$name" "$track" "$dir/vst/vocoder.so" \
       "${settings[@]}" </dev/null >"$log-insert.log" 2>&1 &&
     grep -qx "REGION $lead $n" "$log-insert.log" &&
     grep -qx "CONNECTED 0" "$log-insert.log" && grep -qx "CONNECTED 1" "$log-insert.log" &&
     grep -qx "RANGE 0 $((lead + n))" "$log-insert.log"; then
    pass "ardour: at $rate Hz ardour7-lua builds the session: stereo track, region of $n frames at 1 s, vocoder inserted, track to master"
  else
    fail "ardour: at $rate Hz ardour7-lua builds the session"
    tail -n 15 "$log-create.log" "$log-insert.log" 2>/dev/null | sed 's/^/    /'
    return
  fi

  if [ "$rate" = 44100 ]; then
    # 120 parameters, named by group of 24 bands.
    local names=(active SynFreq AnaFreq Panning Volume) expected got
    expected="$(for i in $(seq 0 119); do echo "PARAM $i ${names[$((i / 24))]}"; done)"
    got="$(grep -E '^PARAM ' "$log-insert.log")"
    if grep -qx 'PARAMS 120' "$log-insert.log" && [ "$got" = "$expected" ]; then
      pass "ardour: lists 120 parameters named active, SynFreq, AnaFreq, Panning, Volume"
    else
      fail "ardour: lists 120 parameters with our names"
      grep -E '^PARAMS ' "$log-insert.log" | sed 's/^/    /'
      diff <(echo "$expected") <(echo "$got") | head -n 10 | sed 's/^/    /'
    fi

    # Every setting went through Ardour's control, and the plug-in inside
    # Ardour reports the value vocoder-render's plug-in reports for it.
    local bad=0 s index line listed
    render --list-params "${set_args[@]}" >"$dir/list-params.txt" 2>&1
    for s in "${settings[@]}"; do
      index="${s%%=*}"
      line="$(grep -E "^SET $index " "$log-insert.log")"
      listed="$(awk -v i="$index" '$1 == i { print $4 }' "$dir/list-params.txt")"
      if [ -z "$line" ] || [ -z "$listed" ] ||
         [ "$(awk '{ printf "%.6f", $4 }' <<<"$line")" != "$listed" ]; then
        bad=1
        echo "    asked $s; Ardour read back: ${line:-nothing}; vocoder-render: ${listed:-nothing}"
      fi
    done
    if [ "$bad" -eq 0 ]; then
      pass "ardour: ${#settings[@]} parameters set through Ardour's controls read back as in vocoder-render"
    else
      fail "ardour: parameters set through Ardour's controls read back as in vocoder-render"
    fi
  fi

  # ardour7-export (7.3) now and then never starts: its main thread waits
  # for the butler in Session::start_audio_export while the butler waits
  # in its transport work, with no plug-in code on any thread's stack. An
  # export takes a few seconds; one that has not finished in 90 s is
  # stopped and started again, up to three times.
  local attempt exported=0
  t1=$(date +%s)
  for attempt in 1 2 3; do
    rm -f "$dir/export-$rate.wav"
    if timeout 90 ardour7-export -b float -o "$dir/export-$rate.wav" "$sess" "$name" \
         </dev/null >"$log-export.log" 2>&1 && [ -s "$dir/export-$rate.wav" ]; then
      exported=1
      break
    fi
    echo "    ardour7-export at $rate Hz, attempt $attempt: no export ($(tail -n 1 "$log-export.log"))"
  done
  if [ "$exported" -eq 0 ]; then
    fail "ardour: at $rate Hz ardour7-export renders the session"
    tail -n 15 "$log-export.log" | sed 's/^/    /'
    return
  fi
  t2=$(date +%s)
  echo "ardour: export at $rate Hz $((t2 - t1)) s"

  # Ardour runs the plug-in on silence from the moment the session is
  # loaded and does not reset it when the export starts, so its state at
  # the export's first frame is not a fresh plug-in's. The session gives it
  # a second of silence before the region, as the reference does: after that
  # the two must agree bit for bit; during the silence only the plug-in's
  # own settling residue (about 1e-21) may differ.
  compare "ardour: at $rate Hz the export equals vocoder-render bit for bit from the region's start (1e-20 before it)" \
    "$log-cmp-settled.log" "$dir/export-$rate.wav" "$in/ref-settled.wav" \
    --exact-after "$lead" --tolerance 1e-20 --min-frames "$((lead + n))" --max-lag 0
  # The settings were heard: the default settings give another result.
  compare "ardour: at $rate Hz the export differs from the render with default settings" \
    "$log-cmp-default.log" "$dir/export-$rate.wav" "$in/ref-default.wav" --tolerance 1e-3 --differ
}

# --- LMMS ---------------------------------------------------------------------

test_lmms() {
  local t0 t1 dir="$work/lmms" dll="$dll" version
  t0=$(date +%s)
  mkdir -p "$dir/home"
  if ! dpkg-query -W -f '${Status}\n' lmms:i386 lmms-vst-server:i386 2>/dev/null |
       grep -c 'install ok installed' | grep -qx 2 ||
     ! command -v xvfb-run >/dev/null || ! command -v xauth >/dev/null; then
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
      dpkg --add-architecture i386
      apt_updated=0
    fi
    apt_install lmms:i386 lmms-vst-server:i386 xvfb xauth ||
      { fail "lmms: install lmms:i386 and lmms-vst-server:i386"; return; }
  fi
  version="$(dpkg-query -W -f '${Version}' lmms:i386 2>/dev/null)"
  t1=$(date +%s)
  echo "lmms: $version (i386), install step $((t1 - t0)) s"

  if [ -z "$dll" ]; then
    dll="$top/build/hosts-win32/vocoder.dll"
    if ! { cmake --preset win32 -B "$top/build/hosts-win32" >"$dir/configure.log" 2>&1 &&
           cmake --build "$top/build/hosts-win32" --target vocoder >"$dir/build.log" 2>&1; }; then
      fail "lmms: build the 32-bit Windows module (preset win32)"
      tail -n 15 "$dir/build.log" "$dir/configure.log" 2>/dev/null | sed 's/^/    /'
      return
    fi
  fi
  cp "$dll" "$dir/vocoder.dll" 2>/dev/null || { fail "lmms: the 32-bit module $dll"; return; }

  # LMMS, its settings and its Wine prefix live in the scratch folder. Its
  # effects stop being processed shortly after their input falls silent
  # ("auto-quit"); the settings switch that off, so the plug-in's tail is
  # rendered too.
  cat >"$dir/home/.lmmsrc.xml" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE lmms-config-file>
<lmms version="1.2.2">
  <ui disableautoquit="1"/>
</lmms>
XML
  local env=(env HOME="$dir/home" WINEPREFIX="$dir/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=")
  timeout 300 "${env[@]}" xvfb-run -a wineboot -i >"$dir/wineboot.log" 2>&1
  t1=$(date +%s)
  echo "lmms: Wine prefix $((t1 - t0)) s since start"

  local frames
  python3 "$hosts/make_input.py" "$top/demo/speech.wav" "$work/in" 4 >"$dir/input.log" 2>&1 &&
  frames="$(sed -E 's/^([0-9]+) frames.*/\1/' "$dir/input.log")" &&
  render --list-params "${set_args[@]}" >"$dir/params.txt" 2>&1 &&
  python3 "$hosts/lmms/make_project.py" "$dir/wet.mmp" "$work/in/input.wav" \
    --effect "$dir/vocoder.dll" "$dir/params.txt" >"$dir/project.log" 2>&1 &&
  python3 "$hosts/lmms/make_project.py" "$dir/dry.mmp" "$work/in/input.wav" >>"$dir/project.log" 2>&1 ||
    { fail "lmms: write the input and the projects"; cat "$dir/input.log" "$dir/project.log"; return; }

  # lmms_render NAME RATE: renders NAME.mmp at RATE Hz, 32-bit float, without
  # oversampling, into NAME-RATE.wav. LMMS 1.2 now and then aborts while it
  # shuts down after a render ("QThread: Destroyed while thread is still
  # running"); such a run is repeated, up to five times.
  lmms_render() {
    local attempt
    for attempt in 1 2 3 4 5; do
      rm -f "$dir/$1-$2.wav"
      if timeout 300 "${env[@]}" xvfb-run -a lmms --allowroot render "$dir/$1.mmp" \
           -f wav -a -x 1 -s "$2" -i sincbest -o "$dir/$1-$2.wav" </dev/null >"$dir/$1-$2.log" 2>&1 &&
         [ -s "$dir/$1-$2.wav" ]; then
        return 0
      fi
      echo "    lmms render of $1 at $2 Hz, attempt $attempt: $(tail -n 1 "$dir/$1-$2.log")"
    done
    return 1
  }

  local rate
  for rate in 44100 48000; do
    t1=$(date +%s)
    if ! lmms_render dry "$rate" || ! lmms_render wet "$rate"; then
      fail "lmms: render the projects at $rate Hz"
      tail -n 15 "$dir/dry-$rate.log" "$dir/wet-$rate.log" 2>/dev/null | sed 's/^/    /'
      continue
    fi
    echo "lmms: two renders at $rate Hz $(($(date +%s) - t1)) s"
    if [ "$rate" = 44100 ]; then
      if grep -q 'unique ID: KwRb' "$dir/wet-$rate.log" && grep -q 'inputs: 2  output: 2' "$dir/wet-$rate.log"; then
        pass "lmms: its Wine VST server loads vocoder.dll (id 'KwRb', 2 in, 2 out)"
      else
        fail "lmms: its Wine VST server loads vocoder.dll"
        tail -n 15 "$dir/wet-$rate.log" | sed 's/^/    /'
      fi
      # At its own rate LMMS plays the file unchanged, except that it stops
      # the sample 16 frames before its end.
      compare "lmms: the sample track hands the effect the file's samples unchanged (all but the last 16 frames)" \
        "$dir/cmp-dry.log" "$dir/dry-$rate.wav" "$work/in/input.wav" \
        --max-lag 0 --exact-after 0 --min-frames "$((frames - 16))" --ignore-last 16
    fi
    # What the effect got is the dry render (at 48000 Hz, LMMS's resampling
    # of the file); vocoder-render vocodes the same with the same settings.
    render "$dir/dry-$rate.wav" -o "$dir/ref-$rate.wav" "${set_args[@]}" >/dev/null 2>&1
    compare "lmms: at $rate Hz the render equals vocoder-render's bit for bit, tail included" \
      "$dir/cmp-$rate.log" "$dir/wet-$rate.wav" "$dir/ref-$rate.wav" \
      --max-lag 0 --min-frames "$frames"
    if [ "$rate" = 44100 ]; then
      render "$dir/dry-$rate.wav" -o "$dir/ref-default.wav" >/dev/null 2>&1
      compare "lmms: the render differs from the render with default settings" \
        "$dir/cmp-default.log" "$dir/wet-$rate.wav" "$dir/ref-default.wav" \
        --tolerance 1e-3 --differ
    fi
  done
  # The prefix's server outlives LMMS for a few seconds; stop it so the
  # scratch folder can go.
  "${env[@]}" timeout 30 wineserver -k >/dev/null 2>&1
  "${env[@]}" timeout 30 wineserver -w >/dev/null 2>&1
  echo "lmms: total $(($(date +%s) - t0)) s"
}

[ "$run_ardour" -eq 1 ] && test_ardour
[ "$run_lmms" -eq 1 ] && test_lmms
finish
