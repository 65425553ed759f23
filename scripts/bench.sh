#!/usr/bin/env bash
# Builds and runs the benchmarks in one run: the product's band loop on every
# path this processor runs beside the plain scalar reference, then prints the
# table of nanoseconds per frame and ratios, and the CPU it ran on.
#   scripts/bench.sh [build folder] [extra benchmark options]
set -euo pipefail
invocation="scripts/bench.sh $*"
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$top/build/bench}"
shift || true
cd "$top"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset linux -B "$build" -DVOCODER_TOOLS=OFF -DVOCODER_TESTS=OFF -DVOCODER_BENCH=ON >/dev/null
fi
cmake --build "$build" --target vocoder_bench >/dev/null
program="$build/bench/vocoder_bench"
if [ ! -x "$program" ]; then
  echo "vocoder_bench was not built: is Google Benchmark (libbenchmark-dev) installed?" >&2
  exit 1
fi
# One core, so the scheduler does not move the run between caches.
pin=()
if command -v taskset >/dev/null 2>&1; then
  pin=(taskset -c "$(( $(nproc) - 1 ))")
fi
cpu="$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
flags="$(grep -m1 '^flags' /proc/cpuinfo | tr ' ' '\n' | grep -E '^(sse2|avx2|avx512f|fma)$' | tr '\n' ' ')"
echo "CPU: $cpu (${flags% })"
echo "command: ${invocation% }"
# Repetitions run in random order across all cases, and each case counts its
# fastest: a busy spell on the machine then touches no case more than another.
"${pin[@]}" "$program" --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.05 "$@" 2>/dev/null |
  sed -n '/^== /,$p'
