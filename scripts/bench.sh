#!/usr/bin/env bash
# Builds the benchmarks optimised (no sanitizers) and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${AEC_BENCH_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAEC_BUILD_TESTS=OFF -DAEC_BUILD_BENCH=ON
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# Only regular executable files: the build also leaves folders named like the
# targets (bench-app_autogen) beside them.
ran=0
for b in "$build"/bench/*/bench-*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== ${b#"$build"/}" >&2
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
  ran=$((ran + 1))
done
if [ "$ran" -eq 0 ]; then
  echo "no benchmark programs found under $build/bench" >&2
  exit 1
fi
