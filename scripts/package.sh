#!/usr/bin/env bash
# Builds the Debian package of Vintrel from the build folder and prints its path on the last line.
set -euo pipefail

cd "$(dirname "$0")/.."

scripts/deps.sh --package
scripts/build.sh
cd build
cpack -G DEB -B "$PWD/package" >&2
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' CMakeCache.txt)
deb="$PWD/package/vintrel_${version}_amd64.deb"
test -f "$deb"
echo "$deb"
