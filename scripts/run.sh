#!/usr/bin/env bash
# Installs the build dependencies, builds the program and runs it. A simulated
# processor waits at the end of the port list, so without a real device the
# program connects to the simulation. Pass --no-demo to search real ports only;
# other arguments (--port PATH ...) go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${AEC_RUN_DIR:-build-release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAEC_BUILD_TESTS=OFF
cmake --build "$build" --parallel "$(nproc)" --target aec-controller
# --no-demo is this script's own; every other argument goes to the program.
args=()
demo=(--demo)
for a in "$@"; do
  if [ "$a" = "--no-demo" ]; then demo=(); else args+=("$a"); fi
done
args+=("${demo[@]}")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: run it on a desktop, or under xvfb-run." >&2
fi
exec "$build/aec-controller" "${args[@]}"
