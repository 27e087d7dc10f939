#!/usr/bin/env bash
# A fuzzing campaign: ./fuzz.sh TARGET [SECONDS] (60 by default), TARGET one
# of fuzz/CMakeLists.txt's (caf font hints json layout level plist rawtexture
# strings xml, and the feeds banner config episodes playlist promotion).
# The target is built with clang, libFuzzer and the sanitizers into
# build-fuzz/. It starts from its corpus in the repository and from seeds out
# of the generated resources and test samples, and keeps the inputs it finds
# in build-fuzz/corpus/TARGET. A crashing input is written to build-fuzz/crash-*:
# once fixed, add it to fuzz/corpus/TARGET, where the tests replay it.
set -euo pipefail
cd "$(dirname "$0")"
if [ $# -lt 1 ]; then
  echo "usage: ./fuzz.sh TARGET [SECONDS]" >&2
  exit 2
fi
target=$1
seconds=${2:-60}
if [ ! -d "fuzz/corpus/$target" ]; then
  echo "no fuzz target $target (see fuzz/corpus/)" >&2
  exit 2
fi
./scripts/setup.sh
clang=$(command -v clang++-16 || true)
if [ -z "$clang" ]; then
  echo "fuzzing needs clang++-16 with libFuzzer (scripts/setup.sh installs it)" >&2
  exit 1
fi

# Seeds: the generated resources and test samples of the target's kind.
./scripts/build.sh --target resources test-resources
seeds=build-fuzz/seeds/$target
rm -rf "$seeds" && mkdir -p "$seeds"
case $target in
  xml) cp build/resources/*.xml build/test-resources/*.xml "$seeds" ;;
  strings) cp build/resources/strings.xml build/test-resources/sample_strings.xml "$seeds" ;;
  font) grep -l '<chars>' build/resources/*.info.xml build/test-resources/*.info.xml | xargs -r cp -t "$seeds" ;;
  rawtexture) cp build/test-resources/*.raw "$seeds" ;;
  caf) cp build/test-resources/*.caf "$seeds" ;;
  level) cp content/levels/*.xml "$seeds" ;;
esac

if [ ! -f build-fuzz/build.ninja ]; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER="${clang%++-16}-16" \
    -DCMAKE_CXX_COMPILER="$clang" -DGULPO_FUZZ=ON
fi
# The generators the build runs (the level target needs the resources) are
# instrumented too, but they are not what is fuzzed: they run without the
# leak check, which stops them on the font library's own leaks.
ASAN_OPTIONS=detect_leaks=0 cmake --build build-fuzz --target "fuzz_$target"
mkdir -p "build-fuzz/corpus/$target"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
# The level target plays levels in the game, the feed targets run its feed
# clients: headless, silent.
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
cd build-fuzz
exec "fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -max_len=65536 "corpus/$target" "../fuzz/corpus/$target" "seeds/$target"
