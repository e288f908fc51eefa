#!/usr/bin/env bash
# Sets up, builds, and repairs the bundled damaged sample ride.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)"
mkdir -p build/demo
cp samples/ride_damaged.fit build/demo/ride_damaged.fit
build/korva repair --force build/demo/ride_damaged.fit
echo "Repaired file: build/demo/ride_damaged_fixed.fit"
