#!/usr/bin/env bash
# Builds tarvel with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan "$@"
