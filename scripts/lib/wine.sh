# Sourced by the test scripts that run Windows programs: a private virtual X
# display and a fresh Wine prefix for one run, and their end. Needs
# scripts/lib/checks.sh (for step, pass, fail, finish) and `work`, the run's
# scratch folder.
# shellcheck shell=bash

xvfb_pid=""

# start_wine FIRST LAST SCREEN: Xvfb on the first free display number from
# FIRST to LAST (no lock file, no socket) with a screen of SCREEN (WxHxD),
# then a fresh prefix in $work/prefix; each a check of its own. Ends the run
# if no display starts.
start_wine() {
  local first="$1" last="$2" screen="$3" number="" n
  export WINEPREFIX="$work/prefix"
  export WINEDEBUG=-all
  # No Mono or Gecko installers in a prefix that only runs console programs.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  for n in $(seq "$first" "$last"); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
      number="$n"
      break
    fi
  done
  if [ -n "$number" ]; then
    Xvfb ":$number" -screen 0 "$screen" -nolisten tcp >"$logs/xvfb.log" 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$number"
    for _ in $(seq 1 50); do
      [ -e "/tmp/.X11-unix/X$number" ] && break
      sleep 0.1
    done
  fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    pass "virtual X display $DISPLAY"
  else
    fail "virtual X display"
    finish
  fi
  # The first start of a prefix takes 30 to 60 s on a slow machine.
  if step "fresh Wine prefix (wineboot)" timeout 240 wineboot --init; then
    timeout 60 wineserver --wait >/dev/null 2>&1 || true
  fi
}

# stop_wine: the prefix's server and the display, if started (for EXIT traps).
stop_wine() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    timeout 20 wineserver -k >/dev/null 2>&1 || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
