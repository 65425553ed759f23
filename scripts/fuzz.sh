#!/usr/bin/env bash
# Builds the fuzz preset and runs each fuzz target for a bounded time from its
# committed seed corpus. Prints each target's executions and ends with one
# line: "fuzz: N passed, M failed" (a target fails when it finds a crash, a
# sanitizer report, an invariant broken, a leak or a timeout).
#
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
#   FUZZ_WORKERS=n   independent fuzzing processes per target (default 1)
#   FUZZ_KEEP=dir    keeps each target's grown corpus and logs in dir/<target>
# Crash inputs are kept in build/fuzz/artifacts/<target>/; replay one with
#   build/fuzz/<target> <file>
set -uo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
seconds="${1:-60}"
shift || true
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(host_interface_fuzz editor_events_fuzz clap_host_fuzz lv2_host_fuzz)
workers="${FUZZ_WORKERS:-1}"

if ! { cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "$(nproc)" >/tmp/fuzz-build.$$ 2>&1; }; then
  tail -n 40 /tmp/fuzz-build.$$
  rm -f /tmp/fuzz-build.$$
  echo "fuzz: 0 passed, ${#targets[@]} failed"
  exit 1
fi
rm -f /tmp/fuzz-build.$$

passed=0
failed=0
for target in "${targets[@]}"; do
  binary="$top/build/fuzz/$target"
  seeds="$top/fuzz/corpus/$target"
  if [ -n "${FUZZ_KEEP:-}" ]; then
    work="$FUZZ_KEEP/$target"
    mkdir -p "$work"
  else
    work="$(mktemp -d)"
  fi
  artifacts="$top/build/fuzz/artifacts/$target"
  mkdir -p "$work/corpus" "$artifacts"
  [ -d "$seeds" ] && cp -n "$seeds"/* "$work/corpus/" 2>/dev/null
  # Leaks are reported per input; a slow input (10 s) counts as a failure.
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1
           -artifact_prefix="$artifacts/" "$work/corpus")
  status=0
  if [ "$workers" -gt 1 ]; then
    (cd "$work" && "$binary" -jobs="$workers" -workers="$workers" "${options[@]}" >"$work/main.log" 2>&1) || status=$?
    logs=("$work"/fuzz-*.log)
  else
    "$binary" "${options[@]}" >"$work/fuzz-0.log" 2>&1 || status=$?
    logs=("$work/fuzz-0.log")
  fi
  executions=0
  for log in "${logs[@]}"; do
    n="$(grep -E '^stat::number_of_executed_units:' "$log" | tail -n 1 | awk '{print $2}')"
    executions=$((executions + ${n:-0}))
    if grep -qE '^(==[0-9]+==ERROR|SUMMARY: |invariant broken)' "$log"; then
      status=1
    fi
  done
  corpus_size="$(find "$work/corpus" -type f | wc -l)"
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    echo "$target: ok, $executions executions in ${seconds} s x $workers, corpus $corpus_size inputs"
  else
    failed=$((failed + 1))
    echo "$target: FAILED after $executions executions; inputs in $artifacts"
    grep -hE -A 12 '^(==[0-9]+==ERROR|invariant broken|.*runtime error)' "${logs[@]}" | head -n 40
  fi
  [ -n "${FUZZ_KEEP:-}" ] || rm -rf "$work"
done

echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
