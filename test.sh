#!/usr/bin/env bash
# Builds everything (benchmarks included, so they keep compiling), checks that
# includes follow the layer order and that changed lines follow the format,
# and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh
./scripts/check-layers.py
./scripts/check-format.sh
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
