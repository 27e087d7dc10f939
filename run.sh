#!/usr/bin/env bash
# Builds the game and starts it. Arguments are passed to the game, for example:
#   ./run.sh --device tall
#   SDL_VIDEODRIVER=offscreen ./run.sh --frames 60 --fixed-step --screenshot out.png
#   ./run.sh --help
# The game runs in the caller's folder, so relative paths given to it
# (--screenshot, --data-dir, --resources) are the caller's.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

# The build's own lines go to standard error, so that what the game prints
# (its --help) stays alone on standard output.
if [ ! -x "$here/build/gulpo" ]; then
  echo "Building gulpo for the first time: this takes a few minutes." >&2
fi
"$here/scripts/build.sh" --target gulpo 2>&1 |
  { grep -v -e '^ninja: no work to do\.$' -e 'Re-checking globbed directories' || true; } >&2
# The allocator gives its large blocks (decoded pictures, the GL driver's
# texture storage) huge pages: a picture of 26 MB then costs a dozen page
# faults instead of thousands, which is most of a loading frame's time on a
# virtual machine.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
exec "$here/build/gulpo" "$@"
