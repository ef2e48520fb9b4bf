#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (-fsanitize=fuzzer,address,undefined)
# and runs each one for a bounded time, starting from the seed corpus that
# fuzz/make_seeds.py writes. Fails when any target reports a crash, a leak, a
# hang (-timeout), runaway memory (-rss_limit_mb) or a sanitizer finding.
#
#   fuzz/run_fuzz.sh                       every target, 60 s each, side by side
#   FUZZ_SECONDS=3600 fuzz/run_fuzz.sh     a longer local run
#   fuzz/run_fuzz.sh fuzz_fold             one target
#
# Build: build/fuzz/. Corpora grow in build/fuzz/corpus/<target>/ and are
# kept between runs; a failing input lands in build/fuzz/artifacts/<target>/
# (kept too) and can be replayed with: build/fuzz/fuzz/<target> <file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
timeout=${FUZZ_TIMEOUT:-10}          # one input taking longer is a hang
rss_limit=${FUZZ_RSS_LIMIT_MB:-2048}
build=build/fuzz
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_tga_decode fuzz_pak_reader fuzz_fold fuzz_command_line)

flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer -g"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DSKINTOOLS_BUILD_TESTS=OFF -DSKINTOOLS_BUILD_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --target "${targets[@]}"

python3 fuzz/make_seeds.py "$build/seeds"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# A target that hangs even after its time is up (a crash handler that never
# returns) is killed: its failure must not stall the run.
run_one() {
  local target=$1
  local corpus="$build/corpus/$target" artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  timeout --kill-after=10 $((seconds + 120)) "$build/fuzz/$target" "$corpus" "$build/seeds/$target" \
    -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb="$rss_limit" \
    -artifact_prefix="$artifacts/" \
    -print_final_stats=1 >"$build/$target.log" 2>&1
}

# Inputs kept for a target so far (none on a fresh clone, before the first run).
kept() {
  [ -d "$build/artifacts/$1" ] || { echo 0; return; }
  find "$build/artifacts/$1" -type f | wc -l
}

pids=()
before=()
for target in "${targets[@]}"; do
  before+=("$(kept "$target")")
  run_one "$target" &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  found=$(($(kept "$target") - ${before[$i]}))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.log" | tail -1)
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    echo "FAILED $target (status $status, $found input(s) kept in $build/artifacts/$target/)"
    tail -n 40 "$build/$target.log"
    failed=1
  else
    echo "ok     $target: ${runs:-?} inputs in ${seconds} s"
  fi
done
exit $failed
