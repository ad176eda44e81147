#!/usr/bin/env bash
# Checks a built Debian package: its control fields name Debian's Qt 6 runtime,
# Qt's Chinese texts and the CJK font, it holds the program, the tools, the
# desktop entry and the icon, and the unpacked program and tools answer --help
# and --version with the package's own version.
set -euo pipefail
deb=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch"
fail=0
for f in usr/bin/aec-controller usr/bin/aec-dump usr/bin/aec-preset usr/bin/aec-eq usr/bin/aec-eqcurve \
         usr/bin/aec-device-sim usr/share/applications/aec-controller.desktop \
         usr/share/icons/hicolor/scalable/apps/aec-controller.svg; do
  if [ ! -s "$scratch/$f" ]; then echo "package lacks $f" >&2; fail=1; fi
done
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets6 libqt6serialport6 libqt6network6 qt6-translations-l10n fonts-wqy-microhei; do
  case "$depends" in *"$p"*) ;; *) echo "package does not depend on $p" >&2; fail=1 ;; esac
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$scratch/usr/share/applications/aec-controller.desktop" || fail=1
fi
version=$(dpkg-deb -f "$deb" Version)
for tool in aec-controller aec-dump aec-preset aec-eq aec-eqcurve aec-device-sim; do
  if ! "$scratch/usr/bin/$tool" --help >/dev/null 2>&1; then
    echo "unpacked $tool --help failed" >&2
    fail=1
  fi
  said=$("$scratch/usr/bin/$tool" --version 2>&1 || true)
  if [ "$said" != "$tool $version" ]; then
    echo "unpacked $tool --version says '$said', the package is $version" >&2
    fail=1
  fi
done
[ "$fail" -eq 0 ] && echo "package ok: $(basename "$deb")"
exit "$fail"
