#!/usr/bin/env bash
# Builds everything (benchmarks included, so they keep compiling) with
# warnings as errors, checks that includes follow the layer order and that
# changed lines follow the format, and runs every test. Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
if ! grep -qs '^GULPO_WERROR:BOOL=ON$' build/CMakeCache.txt; then
  cmake -S . -B build -G Ninja -DGULPO_WERROR=ON
fi
./scripts/build.sh
./scripts/check-layers.py
./scripts/check-format.sh
cd build
ctest --output-on-failure -j "$(nproc)" "$@"
