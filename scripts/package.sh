#!/usr/bin/env bash
# Builds the Debian package of the suite into build/package/:
#   scripts/package.sh && sudo apt install ./build/package/varnel-suite_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
cpack -G DEB --config build/CPackConfig.cmake -B build/package
ls build/package/*.deb
