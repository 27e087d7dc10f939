#!/usr/bin/env bash
# Builds everything (benchmarks and fuzz targets included, so they keep
# compiling) with warnings as errors, checks that includes follow the layer
# order and that changed lines follow the format, and runs every test; the
# fuzz targets run over their corpus among them. Arguments go to ctest.
#
# ./test.sh --sanitize does the same in build-sanitize/ with AddressSanitizer
# and UndefinedBehaviorSanitizer: any finding fails its test. Leaks inside the
# system's graphics, sound and font libraries are not reported
# (scripts/lsan-suppressions.txt).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
build=build
option=GULPO_WERROR
if [ "${1:-}" = "--sanitize" ]; then
  # Warnings are the plain build's business: GCC warns falsely under the
  # sanitizers' instrumentation.
  shift
  build=build-sanitize
  option=GULPO_SANITIZE
  # Fast unwinding on allocations: the slow unwinder takes the unwinding
  # library's lock and deadlocks when the graphics driver's compiler registers
  # its code while allocating. The driver is kept loaded instead, so its leaks
  # carry its name (platform/gl/DriverResidency).
  test_asan_options=detect_stack_use_after_return=0:strict_string_checks=1
  # The runtime's own record of each thread's dynamic TLS blocks is off: it
  # takes a block that starts 16 bytes into a page for an older C library's
  # block and reads its start and size from the 16 bytes before it, so the
  # leak check at a program's exit sometimes scans a garbage range and crashes
  # ("Tracer caught signal 11"). Our code's thread-locals are in the
  # program's static TLS, which is still scanned; only the libraries loaded
  # later (the graphics driver) lose their dynamic TLS as roots.
  test_asan_options+=:intercept_tls_get_addr=0
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  # The generators the build runs are instrumented too, but they are not what
  # is under test: they run without the leak check.
  export ASAN_OPTIONS=detect_leaks=0
fi
if ! grep -qs "^$option:BOOL=ON\$" "$build/CMakeCache.txt"; then
  cmake -S . -B "$build" -G Ninja "-D$option=ON"
fi
cmake --build "$build"
if [ -n "${test_asan_options:-}" ]; then
  export ASAN_OPTIONS=$test_asan_options
fi
./scripts/check-layers.py
./scripts/check-format.sh
cd "$build"
# One test more than there are cores: with one a core, 2 cores stood idle
# for 7% of the tests' time, spread over the whole run (tests wait for the
# programs they start and for their servers' answers).
ctest --output-on-failure -j "$(($(nproc) + 1))" "$@"
