#!/usr/bin/env bash
# Builds a fuzz target with clang and fuzzes it for a bounded time.
# Usage: tests/fuzzing/run.sh [plot] [seconds] [processes] [libFuzzer flags...]   (defaults 90
# and 1; later flags win, e.g. -max_len=32768 -use_value_profile=1)
# Without "plot": the whole run of corvane on input files; seeds are every input file of the
# end-to-end cases and examples, and the kept regressions. With "plot": corvane-plot's readers of
# results files and CG files and its drawing; seeds are the files in plot_seeds/ (real runs:
# complete, stopped at each stage, not finite, both numberings; two CG files; a run's results
# file followed by its load-state tables) and the plot tests' fixture.
# With more than one process the fuzzer runs in fork mode and goes on after a finding, so
# that one session can find several faults. CORVANE_FUZZ_CORPUS names a folder that keeps
# the corpus from one session to the next (default: a temporary folder, removed after).
# A crash, sanitizer report, timeout or out-of-memory fails the script and leaves the input
# in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."
target=corvane_fuzz dict=tests/fuzzing/corvane.dict max_len=8192
if [ "${1:-}" = plot ]; then
  target=corvane_plot_fuzz dict=tests/fuzzing/plot.dict max_len=16384
  shift
fi
seconds=${1:-90}
procs=${2:-1}
shift $(( $# < 2 ? $# : 2 ))
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "$target"
if [ -n "${CORVANE_FUZZ_CORPUS:-}" ]; then
  corpus=$CORVANE_FUZZ_CORPUS
  mkdir -p "$corpus"
else
  corpus=$(mktemp -d)
  trap 'rm -rf "$corpus"' EXIT
fi
if [ "$target" = corvane_fuzz ]; then
  seeds=(tests/cases/*/corvane_inp.txt examples/*/corvane_inp.txt tests/fuzzing/regressions/*)
else
  seeds=(tests/fuzzing/plot_seeds/* tests/tools/plot/fixtures/*.json)
fi
i=0
for f in "${seeds[@]}"; do
  [ -f "$f" ] || continue
  [ "$(stat -c %s "$f")" -le "$max_len" ] || continue  # longer than the fuzzer's inputs
  cp "$f" "$corpus/seed$i"
  i=$((i + 1))
done
mkdir -p build-fuzz/artifacts
before=$(ls build-fuzz/artifacts | wc -l)
mode=()
if [ "$procs" -gt 1 ]; then
  mode=(-fork="$procs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
fi
echo "fuzzing $target for ${seconds}s from $i seeds with $procs process(es)"
# UndefinedBehaviorSanitizer reports count as findings, not as notes on the way.
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
build-fuzz/"$target" "${mode[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
  -max_len="$max_len" -dict="$dict" -print_final_stats=1 \
  -artifact_prefix=build-fuzz/artifacts/ "$@" "$corpus" 2>&1 | tail -n 25
after=$(ls build-fuzz/artifacts | wc -l)
if [ "$after" -ne "$before" ]; then
  echo "new findings in build-fuzz/artifacts/:"
  ls -t build-fuzz/artifacts | head -n $((after - before))
  exit 1
fi
