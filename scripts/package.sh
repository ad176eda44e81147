#!/usr/bin/env bash
# Builds the Debian package of the program and its tools (Release), then checks
# what it holds: unpacked into a scratch folder, it must carry the program,
# the tools, the desktop entry and the icon, and the unpacked tools must run.
# Prints the package's path last. Install it with: apt install ./<that path>
set -euo pipefail
cd "$(dirname "$0")/.."
build=${AEC_PACKAGE_DIR:-build-package}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DAEC_BUILD_TESTS=OFF \
  -DAEC_BUILD_BENCH=OFF -DAEC_FUZZ=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/aec-controller_*.deb | head -n 1)
bash scripts/check-package.sh "$deb"
echo "$deb"
