#!/usr/bin/env bash
# Installs the build dependencies, runs short bounded passes of the receiver,
# preset-reader and EQ-text fuzzers, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs the whole test suite, then builds and checks
# the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

# libFuzzer needs clang; the long runs are done by hand with more -runs.
fuzz=${AEC_FUZZ_DIR:-build-fuzz}
CXX=clang++ cmake -S . -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAEC_FUZZ=ON -DAEC_BUILD_TESTS=OFF
cmake --build "$fuzz" --parallel "$(nproc)" --target fuzz-receiver fuzz-preset fuzz-eqtext
"$fuzz/fuzz/fuzz-receiver" -runs=200000 -seed=1 -max_len=1024 -print_final_stats=1 2>&1 | tail -n 8
# The preset reader starts from the seed files; what it finds goes to a scratch folder.
scratch=$(mktemp -d)
"$fuzz/fuzz/fuzz-preset" -runs=200000 -seed=1 -max_len=8192 -print_final_stats=1 \
  "$scratch" fuzz/corpus/preset 2>&1 | tail -n 5
rm -rf "$scratch"
# The EQ text reader, fit and writer, from their own seed files likewise.
scratch=$(mktemp -d)
"$fuzz/fuzz/fuzz-eqtext" -runs=200000 -seed=1 -max_len=4096 -print_final_stats=1 \
  "$scratch" fuzz/corpus/eqtext 2>&1 | tail -n 5
rm -rf "$scratch"

build=${AEC_BUILD_DIR:-build-asan}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DAEC_SANITIZE=ON
cmake --build "$build" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"

# The Debian package: a Release build of the program and its tools, packed
# and checked (it must hold the program, the tools, the desktop entry and the
# icon, and the unpacked tools must run).
bash scripts/package.sh
