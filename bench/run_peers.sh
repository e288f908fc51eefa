#!/usr/bin/env bash
# Peer benchmark: korva's repair beside plain reading, the FIT JavaScript SDK
# and gpsbabel on 10, 100 and 500 MB chained and damaged inputs made from the
# shared corpus. Builds korva and installs the SDK when they are missing.
#
# Usage: bench/run_peers.sh [--runs N] [--sizes 10,100,500] [--timeout S] [--keep]
# Environment: KORVA_BUILD_DIR (default: build), KORVA_CORPUS_DIR (default:
# ../shared/corpus beside the checkout).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVA_BUILD_DIR:-$repo/build}
corpus=${KORVA_CORPUS_DIR:-$repo/../shared/corpus}

for tool in python3 node gpsbabel; do
  command -v "$tool" >/dev/null || { echo "run_peers: $tool is needed (scripts/setup.sh installs it)" >&2; exit 1; }
done
[ -d "$corpus" ] || { echo "run_peers: no corpus at $corpus (set KORVA_CORPUS_DIR)" >&2; exit 1; }
if [ ! -x "$build/korva" ]; then
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
  cmake --build "$build" -j2 --target korva_cli
fi
"$repo/scripts/install-fitsdk.sh" "$build/node" >/dev/null
[ -f "$build/node/node_modules/@garmin/fitsdk/package.json" ] ||
  { echo "run_peers: the FIT JavaScript SDK could not be installed" >&2; exit 1; }

exec python3 "$repo/bench/peers.py" --build "$build" --corpus "$corpus" "$@"
