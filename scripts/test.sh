#!/usr/bin/env bash
# Runs every test: the plain build, the address/undefined-behaviour sanitizer
# build and the thread-sanitizer build (the whole suite in each), a minute of
# each fuzz target, the Windows modules under Wine, and the plug-in in Ardour
# and LMMS. Ends with one line: "tests: N passed, M failed".
set -uo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
jobs="$(nproc)"

"$top/scripts/install-deps.sh" --with-wine || { echo "tests: 0 passed, 1 failed"; exit 1; }

passed=0
failed=0
# Adds the counts of a ctest run from its closing line.
count_ctest() {
  local log="$1" line total bad
  line="$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)"
  if [ -z "$line" ]; then
    failed=$((failed + 1))
    return
  fi
  total="$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")"
  bad="$(sed -E 's/.* ([0-9]+) tests failed.*/\1/' <<<"$line")"
  passed=$((passed + total - bad))
  failed=$((failed + bad))
}

run_preset() {
  local preset="$1" regex="${2:-}" log
  log="$(mktemp)"
  echo "== $preset =="
  if cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j "$jobs" >"$log.build" 2>&1; then
    if [ -n "$regex" ]; then
      ctest --preset "$preset" -j "$jobs" -R "$regex" >"$log" 2>&1
    else
      ctest --preset "$preset" -j "$jobs" >"$log" 2>&1
    fi
    grep -E 'tests passed, [0-9]+ tests failed|\((Skipped|Failed|Timeout|Not Run|SEGFAULT|Subprocess aborted)\)$' "$log" | sort -u
    count_ctest "$log"
  else
    tail -n 40 "$log.build"
    echo "$preset: build failed"
    failed=$((failed + 1))
  fi
  rm -f "$log" "$log.build"
}

run_preset linux
run_preset linux-asan
run_preset linux-tsan

# Runs a script that ends with "N passed, M failed" and adds its counts; a
# script that fails without saying so counts as one failure.
run_script() {
  local title="$1" log line status bad
  shift
  echo "== $title =="
  log="$(mktemp)"
  "$@" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  line="$(grep -E '^([A-Za-z]+: )?[0-9]+ passed, [0-9]+ failed' "$log" | tail -n 1)"
  bad=0
  if [ -n "$line" ]; then
    passed=$((passed + $(sed -E 's/^([A-Za-z]+: )?([0-9]+) passed.*/\2/' <<<"$line")))
    bad="$(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$line")"
    failed=$((failed + bad))
  fi
  if [ "$status" -ne 0 ] && [ "$bad" -eq 0 ]; then
    failed=$((failed + 1))
  fi
  rm -f "$log"
}

# Each fuzz target for a minute, from its committed corpus.
run_script "fuzz targets" "$top/scripts/fuzz.sh" 60
run_script "Windows modules under Wine" "$top/scripts/test-windows.sh"
# The VST 3 bundles: our host on all three (Windows under Wine), Ardour's scanner and sessions.
run_script "VST 3 face" "$top/scripts/test-vst3.sh"
run_script "CLAP modules (Qtractor's scanner, our host on Linux and under Wine)" "$top/scripts/test-clap.sh"
run_script "LV2 hosts" "$top/scripts/test-lv2.sh" --build "$top/build/linux"
# Third-party hosts last: LMMS comes as its i386 build, which replaces any other.
run_script "Ardour and LMMS" "$top/scripts/test-hosts.sh" --ardour --lmms \
  --build "$top/build/linux" --dll "$top/build/win32/vocoder.dll"

echo
echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
