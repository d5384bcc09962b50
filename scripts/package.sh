#!/usr/bin/env bash
# Sets up, builds the viewer and the converter and makes the Debian package from the
# install rules; prints its path. Install it with: sudo apt install ./PATH
# Usage: package.sh
set -euo pipefail
if [ "${1:-}" = --help ] || [ "${1:-}" = -h ]; then
  # The comment at the top of this script is its usage.
  sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"
  exit 0
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-package"
"$root/scripts/setup.sh" package
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKADROMIR_TESTS=OFF \
      -DKADROMIR_BENCH=OFF >/dev/null
cmake --build "$build"
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/kadromir_*.deb
