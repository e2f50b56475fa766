#!/bin/sh
# The benchmark: builds Release, writes the models with make_model.py and prints one line per
# model and processor count: the whole run of the program (wall time and peak memory, from
# /usr/bin/time), and from the in-process perftest the decomposition time, the profile size
# and the rate of the decomposition (two multiplications and one subtraction a product term).
# The 30 x 30 frame is also decomposed on the full-height store with the plain loops in the
# same process, for the ratio of the two and a bit-for-bit comparison of the results.
#
# When the peer program of the benchmark is installed (Debian's calculix-ccx, a general
# finite-element program: apt-get install calculix-ccx), the braced trusses of 100 x 100 and
# 223 x 223 panels are also solved by it, each bar a two-node axial spring of stiffness EA/L
# (the same equations), side by side with the program on the same processors, and the ratio of
# the whole runs (corvane / peer) is printed, with the displacement of the top right node from
# both as a check that they solved the same model. PEER=0 leaves the peer out.
#
#   tools/bench/run.sh [cores ...]      default: 1 2 all
#
# Then the numberings: the frames of NUMBERED (default 100 183 300 bays and storeys) numbered
# floor by floor, at random, and shuffled within every two floors (make_model.py
# --numbering), each run with --reorder, the locally shuffled one also without it, and beside
# each the ratio of its time and memory to the floor-by-floor frame's plain run, and the time
# of forming the order (ldlt_perftest --reorder) against that run. Randomly numbered frames
# without --reorder take minutes (the 100 x 100 frame 205 s and 2.4 GB; the 183 x 183 frame
# does not fit in memory): RANDOM_PLAIN=1 adds the 100 x 100 one; NUMBERED=none leaves the
# numberings out. They run on the first count of processors given.
#
# BUILD (default build-bench) is the build folder, REPEAT (default 3) the number of runs of
# each measurement, of which the fastest is shown. Each "cores" value runs the program under
# taskset on that many processors from FIRST on (default 0; "all": every processor). MODELS
# (words kind:B:S, as make_model.py takes them) replaces the list of models.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD:-$root/build-bench}
repeat=${REPEAT:-3}
first=${FIRST:-0}
cores_list=${*:-1 2 all}

# The taskset prefix for $1 processors.
pin_for() {
  if [ "$1" = all ]; then echo ""; else echo "taskset -c $first-$((first + $1 - 1))"; fi
}

# The fastest of $repeat runs of the command $1 (with its redirections) in folder $2, each
# after the command $3, which clears what a run leaves: "seconds kilobytes".
fastest() {
  best=""
  i=0
  while [ "$i" -lt "$repeat" ]; do
    (cd "$2" && eval "$3" && eval "/usr/bin/time -f '%e %M' -o time.txt $1")
    line=$(cat "$2/time.txt")
    if [ -z "$best" ] || [ "$(echo "$line $best" | awk '{print ($1 < $3)}')" = 1 ]; then best=$line; fi
    i=$((i + 1))
  done
  echo "$best"
}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 8 --target corvane ldlt_perftest >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
models=${MODELS:-frame:10:10 frame:30:30 frame:58:58 frame:100:100 frame:183:183 frame:300:300 truss:100:100 truss:223:223}
for m in $models; do
  IFS=: read -r kind b s <<EOF
$m
EOF
  mkdir -p "$work/$kind-${b}x$s"
  python3 "$here/make_model.py" "$kind" "$b" "$s" "$work/$kind-${b}x$s/corvane_inp.txt"
  # The operator's Enter at every pause; the console goes to a file.
  yes '' | head -n 100 >"$work/$kind-${b}x$s/keyboard.txt"
done

# The fastest of $repeat runs of the program in folder $1 on $2 processors: "seconds kilobytes".
whole_run() {
  fastest "$(pin_for "$2") '$build/corvane' <keyboard.txt >console.txt 2>stderr.txt" "$1" \
    "rm -f corvane_out.txt"
}

# The fastest decomposition of $repeat perftest runs: the perftest's line for the model.
perftest() {
  input=$1
  cpus=$2
  shift 2
  pin=$(pin_for "$cpus")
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

# The numberings, on the first count of processors given.
numbered=${NUMBERED:-100 183 300}
if [ "$numbered" != none ]; then
  set -- $cores_list
  cpus=$1
  echo
  echo "numberings on $cpus processor(s): whole runs, and their ratio to the floor-by-floor frame's plain run"
  printf "%-14s %-9s %-8s %11s %8s %8s %7s %7s %8s %6s\n" model numbering option profile run_s peak_MB t_ratio m_ratio order_s share
  for bs in $numbered; do
    base=""
    for variant in rows:plain rows:reorder random:reorder shuffled:reorder shuffled:plain random:plain; do
      numbering=${variant%%:*}
      option=${variant#*:}
      if [ "$variant" = random:plain ] && { [ "${RANDOM_PLAIN:-0}" != 1 ] || [ "$bs" != 100 ]; }; then
        continue
      fi
      dir="$work/frame-${bs}x$bs-$numbering"
      if [ ! -d "$dir" ]; then
        mkdir -p "$dir"
        python3 "$here/make_model.py" frame "$bs" "$bs" --numbering="$numbering" "$dir/corvane_inp.txt"
        yes '' | head -n 100 >"$dir/keyboard.txt"
      fi
      flag=""
      if [ "$option" = reorder ]; then flag=--reorder; fi
      set -- $(fastest "$(pin_for "$cpus") '$build/corvane' $flag <keyboard.txt >console.txt 2>stderr.txt" \
        "$dir" "rm -f corvane_out.txt")
      run_s=$1
      peak=$(echo "$2" | awk '{printf "%.1f", $1 / 1024}')
      if [ -z "$base" ]; then base="$run_s $peak"; fi
      line=$($(pin_for "$cpus") "$build/tests/ldlt_perftest" $flag "$dir/corvane_inp.txt" 2>/dev/null |
        sed -n 2p)
      profile=$(echo "$line" | awk '{print $3}')
      order="-"
      share="-"
      if [ "$option" = reorder ]; then
        order=$(echo "$line" | awk '{print $NF}')
        share=$(echo "$order $run_s" | awk '{printf "%.1f%%", 100 * $1 / $2}')
      fi
      printf "%-14s %-9s %-8s %11s %8s %8s %7s %7s %8s %6s\n" "frame-${bs}x$bs" "$numbering" "$option" \
        "$profile" "$run_s" "$peak" "$(echo "$run_s $base" | awk '{printf "%.2f", $1 / $2}')" \
        "$(echo "$peak $base" | awk '{printf "%.2f", $1 / $3}')" "$order" "$share"
    done
  done
fi

# The peer: the same trusses as springs, on the same processors as the program.
if [ "${PEER:-1}" = 0 ] || ! command -v ccx >/dev/null; then
  echo "peer: calculix-ccx not installed (apt-get install calculix-ccx), or PEER=0: left out"
  exit 0
fi
# The displacement (x y) of the last node: from the last member force block of the report,
# and from the peer's result file.
corvane_top() {
  grep ' dof:' "$1/corvane_out.txt" | tail -n 2 | sed 's/.* dof:\(.\{11\}\).*/\1/' | tr -d '\r' |
    awk '{printf "%.4g ", $1}'
}
peer_top() {
  awk -v n="$2" '/DISP/ {d = 1} d && substr($0, 1, 3) == " -1" && substr($0, 4, 10) + 0 == n {
    printf "%.4g %.4g", substr($0, 14, 12), substr($0, 26, 12); exit }' "$1/truss.frd"
}
echo
echo "peer: $(ccx -v 2>/dev/null | grep -i version | head -n 1), the trusses as two-node axial springs"
printf "%-14s %5s %9s %9s %7s  %s\n" model cores corvane_s peer_s ratio "top right node (corvane | peer)"
for cpus in $cores_list; do
  threads=$cpus
  if [ "$cpus" = all ]; then threads=$(nproc); fi
  for bs in 100 223; do
    dir="$work/truss-${bs}x$bs"
    if [ ! -d "$dir" ]; then
      mkdir -p "$dir"
      python3 "$here/make_model.py" truss "$bs" "$bs" "$dir/corvane_inp.txt"
      yes '' | head -n 100 >"$dir/keyboard.txt"
    fi
    mkdir -p "$dir/peer"
    python3 "$here/make_model.py" springs "$bs" "$bs" "$dir/peer/truss.inp"
    set -- $(whole_run "$dir" "$cpus")
    ours=$1
    set -- $(fastest "$(pin_for "$cpus") ccx -i truss </dev/null >log.txt 2>&1" "$dir/peer" \
      "rm -f truss.frd truss.dat; export OMP_NUM_THREADS=$threads")
    peer=$1
    top=$(corvane_top "$dir")
    ptop=$(peer_top "$dir/peer" $(((bs + 1) * (bs + 1))))
    printf "%-14s %5s %9s %9s %7s  %s| %s\n" "truss-${bs}x$bs" "$cpus" "$ours" "$peer" \
      "$(echo "$ours $peer" | awk '{printf "%.2f", $1 / $2}')" "$top" "$ptop"
  done
done
