#!/bin/sh
# The benchmark: builds Release, writes the models with make_model.py and prints one line per
# model and processor count: the whole run of the program (wall time and peak memory, from
# /usr/bin/time), and from the in-process perftest the decomposition time, the profile size
# and the rate of the decomposition (two multiplications and one subtraction a product term).
# The 30 x 30 frame is also decomposed on the full-height store with the plain loops in the
# same process, for the ratio of the two and a bit-for-bit comparison of the results.
#
#   tools/bench/run.sh [cores ...]      default: 1 2 all
#
# BUILD (default build-bench) is the build folder, REPEAT (default 3) the number of runs of
# each measurement, of which the fastest is shown. Each "cores" value runs the program under
# taskset on the first that many processors ("all": every processor).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD:-$root/build-bench}
repeat=${REPEAT:-3}
cores_list=${*:-1 2 all}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 8 --target corvane ldlt_perftest >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
models="frame:10:10 frame:30:30 frame:58:58 frame:100:100 frame:183:183 truss:223:223"
for m in $models; do
  IFS=: read -r kind b s <<EOF
$m
EOF
  mkdir -p "$work/$kind-${b}x$s"
  python3 "$here/make_model.py" "$kind" "$b" "$s" "$work/$kind-${b}x$s/corvane_inp.txt"
done

# The fastest of $repeat runs of the program in folder $1 on $2 processors: "seconds kilobytes".
whole_run() {
  dir=$1
  cpus=$2
  best=""
  i=0
  while [ "$i" -lt "$repeat" ]; do
    rm -f "$dir/corvane_out.txt"
    if [ "$cpus" = all ]; then pin=""; else pin="taskset -c 0-$((cpus - 1))"; fi
    (cd "$dir" && yes '' | head -n 100 |
      /usr/bin/time -f "%e %M" -o "$dir/time.txt" $pin "$build/corvane" >/dev/null 2>"$dir/stderr.txt")
    line=$(cat "$dir/time.txt")
    if [ -z "$best" ] || [ "$(echo "$line $best" | awk '{print ($1 < $3)}')" = 1 ]; then best=$line; fi
    i=$((i + 1))
  done
  echo "$best"
}

# The fastest decomposition of $repeat perftest runs: the perftest's line for the model.
perftest() {
  input=$1
  cpus=$2
  shift 2
  if [ "$cpus" = all ]; then pin=""; else pin="taskset -c 0-$((cpus - 1))"; fi
  i=0
  best=""
  while [ "$i" -lt "$repeat" ]; do
    line=$($pin "$build/tests/ldlt_perftest" "$@" "$input" 2>/dev/null | sed -n 2p)
    if [ -z "$best" ] || [ "$(echo "$line" "$best" | awk '{n = NF / 2; print ($8 < $(n + 8))}')" = 1 ]; then
      best=$line
    fi
    i=$((i + 1))
  done
  echo "$best"
}

echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) processors, $(free -g | awk '/^Mem:/ {print $2}') GB"
printf "%-14s %5s %8s %11s %8s %8s %9s %8s %9s %s\n" model cores eqs profile run_s peak_MB decomp_s GFLOP/s ref_s ratio
for cpus in $cores_list; do
  for m in $models; do
    IFS=: read -r kind b s <<EOF
$m
EOF
    dir="$work/$kind-${b}x$s"
    set -- $(whole_run "$dir" "$cpus")
    run_s=$1
    peak=$(echo "$2" | awk '{printf "%.1f", $1 / 1024}')
    extra=""
    if [ "$b" = 30 ]; then extra="--reference"; fi
    set -- $(perftest "$dir/corvane_inp.txt" "$cpus" $extra)
    ref="-"
    ratio="-"
    if [ -n "$extra" ]; then ref=${13}; ratio="${14} (${15})"; fi
    printf "%-14s %5s %8s %11s %8s %8s %9s %8s %9s %s\n" "$kind-${b}x$s" "$cpus" "$2" "$3" \
      "$run_s" "$peak" "$8" "${12}" "$ref" "$ratio"
  done
done
