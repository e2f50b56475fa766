#!/usr/bin/env bash
# Builds the fuzz target with clang and fuzzes the whole run for a bounded time.
# Usage: tests/fuzzing/run.sh [seconds]   (default 90)
# Seeds: every input file of the end-to-end cases and examples, and the kept regressions.
# A crash or sanitizer report fails the script and leaves the input in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-90}
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target corvane_fuzz
corpus=$(mktemp -d)
i=0
for f in tests/cases/*/corvane_inp.txt examples/*/corvane_inp.txt tests/fuzzing/regressions/*; do
  [ -f "$f" ] || continue
  cp "$f" "$corpus/seed$i"
  i=$((i + 1))
done
mkdir -p build-fuzz/artifacts
echo "fuzzing for ${seconds}s from $i seeds"
build-fuzz/corvane_fuzz -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
  -max_len=8192 -dict=tests/fuzzing/corvane.dict -print_final_stats=1 \
  -artifact_prefix=build-fuzz/artifacts/ "$corpus" 2>&1 | tail -n 25
rm -rf "$corpus"
