#!/bin/sh
# Installs the official FIT JavaScript SDK into PREFIX/node_modules for the
# corpus cross-check. Never fails the build: without node, npm or the registry
# the cross-check skips itself and says why.
# Usage: install-fitsdk.sh PREFIX
set -u
prefix=${1:?usage: install-fitsdk.sh PREFIX}
version=21.222.0
manifest="$prefix/node_modules/@garmin/fitsdk/package.json"

if [ -f "$manifest" ] && grep -q "\"version\": \"$version\"" "$manifest"; then
  echo "FIT JavaScript SDK $version already installed in $prefix"
  exit 0
fi
if ! command -v npm >/dev/null 2>&1; then
  echo "warning: npm not found; the FIT SDK cross-check will be skipped"
  exit 0
fi
mkdir -p "$prefix"
if ! npm install --prefix "$prefix" --no-audit --no-fund --loglevel=error \
    "@garmin/fitsdk@$version"; then
  echo "warning: npm install of @garmin/fitsdk@$version failed; the cross-check will be skipped"
fi
exit 0
