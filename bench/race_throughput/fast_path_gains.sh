#!/usr/bin/env bash
# Each physics fast path's share of the headless race's speed: race_throughput_bench with 4 and
# 20 CPU cars on every shipped track, on one core (taskset -c 0), with every path on, all off
# (TARMAC_PHYSICS_FAST=0) and each one off alone (TARMAC_PHYSICS_FAST_OFF). The settings take
# turns for ROUNDS rounds (so that a busy machine slows them alike) and the medians are printed,
# with each path's gain: how much longer the race takes without it, summed over the tracks.
# With --instructions the timed stretch is also counted under callgrind (valgrind), a figure
# that other work on the machine does not move.
#   bench/race_throughput/fast_path_gains.sh [ROUNDS] [--instructions]
# Build first with -DTARMAC_BUILD_BENCH=ON; the bench is taken from build/.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=7
instructions=0
for a in "$@"; do
  case $a in
    --instructions) instructions=1 ;;
    *) rounds=$a ;;
  esac
done
bench=build/bench/race_throughput/race_throughput_bench
[ -x "$bench" ] || { echo "fast_path_gains: build $bench first (-DTARMAC_BUILD_BENCH=ON)" >&2; exit 2; }
if [ $instructions = 1 ] && ! command -v valgrind >/dev/null; then
  echo "fast_path_gains: --instructions needs valgrind" >&2
  exit 2
fi
paths=$(sed -n 's/^ *{"\([a-z_]*\)", &PhysicsFastPaths::.*/\1/p' src/platform/physics/fast_paths.cpp)
settings="on off $paths"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() {  # SETTING COMMAND...
  local s=$1
  shift
  case $s in
    on) env -u TARMAC_PHYSICS_FAST -u TARMAC_PHYSICS_FAST_OFF "$@" ;;
    off) env -u TARMAC_PHYSICS_FAST_OFF TARMAC_PHYSICS_FAST=0 "$@" ;;
    *) env -u TARMAC_PHYSICS_FAST TARMAC_PHYSICS_FAST_OFF="$s" "$@" ;;
  esac
}
filter='BM_RaceThroughput/cars:(4|20)/'
for r in $(seq 1 "$rounds"); do
  for s in $settings; do
    run "$s" taskset -c 0 "$bench" --benchmark_filter="$filter" --benchmark_format=json > "$out/time-$s-$r.json"
  done
done
if [ $instructions = 1 ]; then
  for s in $settings; do
    for c in 4 20; do
      for t in 0 1 2 3; do
        run "$s" valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect='*Engine::runFrames*' \
          "$bench" --benchmark_filter="BM_RaceThroughput/cars:$c/track:$t/" 2>&1 >/dev/null |
          sed -n 's/.*Collected : \([0-9]*\).*/\1/p' > "$out/ir-$s-$c-$t"
      done
    done
  done
fi
python3 - "$out" $settings <<'EOF'
import collections, glob, json, os, statistics, sys
out, settings = sys.argv[1], sys.argv[2:]
tracks = ("Speedway", "Hairpins", "Hillside", "Dunes")
times = collections.defaultdict(list)
for f in glob.glob(os.path.join(out, "time-*.json")):
    setting = os.path.basename(f)[len("time-"):].rsplit("-", 1)[0]
    for b in json.load(open(f))["benchmarks"]:
        parts = b["name"].split("/")
        times[(setting, int(parts[1].split(":")[1]), int(parts[2].split(":")[1]))].append(b["x_real_time"])
def median(s, c, t): return statistics.median(times[(s, c, t)])
def ir(s, c, t):
    p = os.path.join(out, "ir-%s-%d-%d" % (s, c, t))
    return int(open(p).read()) if os.path.exists(p) else None
counted = ir("on", 4, 0) is not None
print("x real time (median), then each path's gain: the race with it off against all on")
print("%-18s" % "" + "".join("%10s" % ("%s %d" % (t[:5], c)) for c in (4, 20) for t in tracks))
for s in settings:
    print("%-18s" % s + "".join("%10.0f" % median(s, c, t) for c in (4, 20) for t in range(4)))
for c in (4, 20):
    on = sum(1 / median("on", c, t) for t in range(4))
    for s in settings[1:]:
        line = "%2d cars  %-18s time %+7.1f %%" % (c, s, 100 * (sum(1 / median(s, c, t) for t in range(4)) / on - 1))
        if counted:
            base = sum(ir("on", c, t) for t in range(4))
            line += "   instructions %+7.1f %%" % (100 * (sum(ir(s, c, t) for t in range(4)) / base - 1))
        print(line)
EOF
