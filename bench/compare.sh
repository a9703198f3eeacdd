#!/usr/bin/env bash
# Runs every benchmark program of a build, pinned to one core, with five
# repetitions of each benchmark (the median counts), then prints one table
# of the project against what a user would take instead: per measure the
# project's time, the peer's, the unit and the ratio (project / peer; above
# 1 the project is slower).  A measure whose peer was not found at build
# time shows as not built.
#
#   bench/compare.sh BUILD_DIR        (ZOV_BENCH_CPU picks the core)
set -uo pipefail

build=${1:?usage: bench/compare.sh BUILD_DIR}
[[ -d $build/bench ]] || { echo "no benchmarks in $build/bench" >&2; exit 2; }

# The measures, as the programs label their ratio lines, in table order.
measures=(
  "field read U1 / by hand"
  "field read U3 / by hand"
  "field read Enum / by hand"
  "field write U1 / by hand"
  "field write U3 / by hand"
  "field write Enum / by hand"
  "word to text / to_chars"
  "word from text / from_chars"
  "map from text / RapidJSON"
  "map from text / nlohmann (info)"
  "map to text / RapidJSON"
  "read by id / RTTR"
  "read by name / RTTR"
  "write by name / RTTR"
  "write by id / RTTR"
  "type by name / RTTR"
  "box a value / RTTR variant"
  "box a value / new+delete floor"
  "box a value / counted floor"
  "read by id / new+delete floor"
  "read by id / counted floor"
  "read by id / its result boxed alone"
  "load / trivial shared object"
  "load / framework floor"
  "framework floor / trivial"
  "floor / floor without bindings"
  "load memory / trivial shared object"
  "load with 15 readers / idle load"
  "load with 15 readers / spinners"
  "phyreg dump vs split"
  "phyreg dump --json vs text"
  "decode().as_dict() / by hand"
  "dump.read / phyreg dump"
)

pin=()
if command -v taskset >/dev/null; then
  cpus=$(nproc)
  pin=(taskset -c "${ZOV_BENCH_CPU:-$(( cpus > 2 ? 2 : cpus - 1 ))}")
fi

out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
while IFS= read -r program; do
  echo "=== $program"
  # Repetitions interleaved at random, so that a drift of the machine falls
  # on both sides of a pair alike.
  if ! "${pin[@]}" "$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
      --benchmark_enable_random_interleaving=true \
      --benchmark_color=false | tee -a "$out"; then
    echo "=== $program failed" >&2
    status=1
  fi
done < <(find "$build/bench" -maxdepth 2 -type f -executable -name 'bench_*' | sort)

echo
printf '%-34s %12s %12s %5s %8s\n' measure project peer unit ratio
for m in "${measures[@]}"; do
  # A ratio line: the label, then measured, baseline, difference, unit, ratio.
  row=$(awk -v m="$m" 'index($0, m) == 1 && substr($0, length(m) + 1, 1) == " " {
          print $(NF - 4), $(NF - 3), $(NF - 1), $NF; exit }' "$out")
  if [[ -n $row ]]; then
    read -r project peer unit ratio <<<"$row"
    printf '%-34s %12s %12s %5s %8s\n' "$m" "$project" "$peer" "$unit" "$ratio"
  else
    printf '%-34s %12s\n' "$m" "(not built)"
  fi
done
exit $status
