#!/usr/bin/env bash
# Start-up of the headless driver as a whole process, from its start to its exit: booting Home
# and answering, and booting stage 15 of the dungeon and answering. Each case runs with an empty
# sound cache (a first start) and with the cache a previous start filled (a second start).
# Prints the minimum and the median wall time in milliseconds over RUNS runs.
#
#   bench/startup.sh [RUNS] [DRIVER ...]
#
# RUNS defaults to 11, DRIVER to build/release/src/main/quillavo-sim (build it with
# `cmake --preset release && cmake --build build/release --target quillavo-sim`). Given two
# drivers (say, before and after a change), their runs take turns, and the ratio of the first
# to the second is printed too, so that a machine that speeds up or slows down does not tilt it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-11}
shift || true
drivers=("$@")
[[ ${#drivers[@]} -gt 0 ]] || drivers=("$here/build/release/src/main/quillavo-sim")
for d in "${drivers[@]}"; do
  [[ -x $d ]] || { echo "no driver at $d" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy

home='{"cmd":"boot","seed":7}'
stage15='{"cmd":"boot","seed":7,"scene":"MineSweeper","level":15}'

# Milliseconds one run of DRIVER takes for BOOT, with the sound cache in CACHE.
run_once() {
  local driver=$1 boot=$2 cache=$3 start end
  start=$(date +%s%N)
  printf '%s\n{"cmd":"quit"}\n' "$boot" | QUILLAVO_SOUND_CACHE=$cache "$driver" >"$work/answer"
  end=$(date +%s%N)
  grep -q '"ok":true' "$work/answer" || { echo "the driver did not answer: $(cat "$work/answer")" >&2; exit 1; }
  echo $(((end - start) / 1000))
}

# "min median" of the numbers on standard input, in milliseconds.
min_median() {
  sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
    printf "%.1f %.1f", v[1] / 1000, m / 1000 }'
}

printf '%-22s' "case"
for i in "${!drivers[@]}"; do printf '  %-20s' "driver $((i + 1)) min / median ms"; done
[[ ${#drivers[@]} -eq 2 ]] && printf '  %s' "ratio 1/2 min / median"
echo
for name in home stage15; do
  boot=${!name}
  for start in first second; do
    for i in "${!drivers[@]}"; do : >"$work/times-$i"; done
    : >"$work/ratios"
    for ((r = 0; r < runs + 1; r++)); do  # the first round warms the page cache, not counted
      row=()
      for i in "${!drivers[@]}"; do
        cache="$work/cache-$i"
        [[ $start == first ]] && rm -rf "$cache"
        [[ $start == second && ! -d $cache ]] && run_once "${drivers[$i]}" "$boot" "$cache" >/dev/null
        row+=("$(run_once "${drivers[$i]}" "$boot" "$cache")")
      done
      ((r == 0)) && continue
      for i in "${!drivers[@]}"; do echo "${row[$i]}" >>"$work/times-$i"; done
      [[ ${#drivers[@]} -eq 2 ]] && awk -v a="${row[0]}" -v b="${row[1]}" 'BEGIN { print int(a / b * 1000000) }' >>"$work/ratios"
    done
    printf '%-22s' "$name, $start start"
    for i in "${!drivers[@]}"; do printf '  %-20s' "$(min_median <"$work/times-$i" | sed 's| | / |')"; done
    [[ ${#drivers[@]} -eq 2 ]] && printf '  %s' "$(min_median <"$work/ratios" | awk '{ printf "%.3f / %.3f", $1 / 1000, $2 / 1000 }')"
    echo
  done
done
