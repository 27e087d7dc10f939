#!/usr/bin/env bash
# Builds the game and starts it. Arguments are passed to the game, for example:
#   ./run.sh --device tall
#   SDL_VIDEODRIVER=offscreen ./run.sh --frames 60 --fixed-step --screenshot out.png
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh --target gulpo >/dev/null
exec build/gulpo "$@"
