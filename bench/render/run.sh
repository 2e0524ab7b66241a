#!/usr/bin/env bash
# The race view benchmark as the figures are quoted: 1280x720 under Xvfb, Mesa's software
# renderer with two threads, pinned to two cores. Arguments go to race_view_frames
# (--tracks, --players, --quality, --frames, --warmup). RUNS=N repeats the whole table.
set -euo pipefail
build=${BUILD:-build}
bin="$build/bench/render/race_view_frames"
[ -x "$bin" ] || { echo "no $bin: configure with -DTARMAC_BUILD_BENCH=ON and build it" >&2; exit 1; }
cores=${CORES:-0,1}
for ((run = 1; run <= ${RUNS:-1}; run++)); do
  [ "${RUNS:-1}" -gt 1 ] && echo "run $run"
  # The X server is pinned with the game: it copies every frame to the screen.
  LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
    taskset -c "$cores" xvfb-run -a -s "-screen 0 1280x720x24" "$bin" "$@"
done
