#!/usr/bin/env bash
# Builds everything (benchmarks included, so they keep compiling), checks that
# includes follow the layer order, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh
./scripts/check-layers.py
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
