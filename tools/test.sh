#!/usr/bin/env bash
# Installs everything that is missing (the test and fuzz tools too), builds
# every target, and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh" test
cd "$here/build"
ctest --output-on-failure -j"$(nproc)"
