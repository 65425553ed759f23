# Sourced by the test scripts that end with "N passed, M failed" (the line
# scripts/test.sh counts): the counts, a step that keeps a command's output in
# a log and shows its end on failure, timing, and installing missing Debian
# packages. The sourcing script sets `logs` (an existing folder) first.
# shellcheck shell=bash

passed=0
failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1"; failed=$((failed + 1)); }
finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

# step NAME COMMAND...: passes if the command does; its output goes to a log
# of its own, whose end is shown on failure.
step() {
  local name="$1" log
  log="$logs/$(tr -c 'A-Za-z0-9' '_' <<<"$1").log"
  shift
  if "$@" >"$log" 2>&1; then
    pass "$name"
    return 0
  fi
  fail "$name"
  tail -n 30 "$log" | sed 's/^/    /'
  return 1
}

now() { date +%s.%N; }
# elapsed START: seconds since START (a value of now), one decimal.
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# apt_install PACKAGE...: from Debian's archive, the index read once a run;
# the output goes to $logs/apt.log, whose end is shown on failure.
apt_updated=0
apt_install() {
  export DEBIAN_FRONTEND=noninteractive
  if [ "$apt_updated" -eq 0 ]; then
    as_root timeout 600 apt-get update -qq >>"$logs/apt.log" 2>&1 || { tail -n 5 "$logs/apt.log"; return 1; }
    apt_updated=1
  fi
  as_root timeout 1200 apt-get install -y -qq --no-install-recommends "$@" >>"$logs/apt.log" 2>&1 ||
    { tail -n 10 "$logs/apt.log"; return 1; }
}

# need PACKAGE...: installs those of the packages that are missing.
need() {
  local p missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] || apt_install "${missing[@]}"
}
