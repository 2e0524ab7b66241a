#!/usr/bin/env bash
# Start-up and menu figures on two cores under a virtual display, as a player's machine would
# see them with Mesa's software renderer.   bench/startup/run.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARMAC_BUILD_TESTS=OFF -DTARMAC_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_startup >/dev/null
export LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
for i in 1 2 3; do
  echo "run $i:"
  xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 0,1 "$build/bench/startup/bench_startup"
done
