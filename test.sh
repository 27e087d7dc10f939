#!/usr/bin/env bash
# Builds everything (benchmarks included, so they keep compiling) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
