#!/usr/bin/env bash
# Builds and runs the benchmarks. Arguments go to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh --target gulpo_bench
exec build/bench/gulpo_bench "$@"
