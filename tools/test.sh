#!/usr/bin/env bash
# Installs everything that is missing (the test and fuzz tools too), builds
# every target, and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/setup.sh" test
cd "$here/build"
# Every test names its own time limit; --timeout is the bound of any that
# would not.
ctest --output-on-failure --timeout 600 -j"$(nproc)"
