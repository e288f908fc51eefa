#!/usr/bin/env bash
# Sets up and runs every test: the release build, the sanitizer build, and a
# bounded run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
fuzz_seconds=${KORVA_FUZZ_SECONDS:-60}

echo "== release build and tests"
cmake --preset default >/dev/null
cmake --build --preset default -j"$jobs"
ctest --preset default -j"$jobs"

echo "== address and undefined-behaviour sanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"

echo "== fuzzing (${fuzz_seconds}s per target)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
for fuzzer in build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$fuzzer" _fuzz)
  work=$(mktemp -d)
  cp -r "fuzz/corpus/$name/." "$work/" 2>/dev/null || true
  # The in-memory targets run thousands of inputs a second and take files up
  # to 1 MiB; the whole repair goes through the file system and stays smaller.
  max_len=1048576
  case "$name" in ini | repair) max_len=65536 ;; esac
  echo "-- $name"
  "$fuzzer" -max_total_time="$fuzz_seconds" -max_len="$max_len" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/$name-" "$work" 2>&1 | tail -n 12
  rm -rf "$work"
done
echo "All tests passed."
