#!/usr/bin/env bash
# The whole-job benchmarks in one go: builds the bench preset, makes the
# fold's archives when they are missing, runs woundmap's and twinfold's
# benchmarks with their repetitions shuffled together, and ends with their
# summary lines (medians, ratios to the peers, peak memory).
#
# usage: bench/run.sh [REPETITIONS]     (default 5; data in build/bench-data)
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=${1:-5}
data=${BENCH_DATA:-build/bench-data}

cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
if [ ! -f "$data/a.pak" ] || [ ! -f "$data/b.pak" ] || [ ! -f "$data/d.pak" ]; then
  python3 tools/make_bench_pak.py "$data"
fi

flags=(--benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true
       --benchmark_report_aggregates_only=true)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
build/bench/bin/bench_woundmap "${flags[@]}" | tee -a "$log"
build/bench/bin/bench_fold --data="$data" "${flags[@]}" | tee -a "$log"
echo
echo "Summary:"
grep -E '^(256x256|2048x2048|4096x4096|[abd]\.pak) ' "$log"
