#!/usr/bin/env bash
# The window's first drawn frame, timed from the game's start as a whole process: a preloaded
# shim (first-frame-shim.c) notes the time of the first SDL_RenderPresent and ends the game
# there. Each game first runs WARM seconds (default 15) without the shim, so that its sound cache
# holds every effect and track (a game ended at its first frame never finishes its music), then
# RUNS times, the games taking turns, after one uncounted round that warms the page cache.
# Prints the minimum and the median in milliseconds, and with two games the ratio of the first
# to the second (min / median of the per-round ratios).
#
#   [WARM=SECONDS] bench/first-frame.sh [RUNS] GAME [GAME2] [-- ARGS...]
#
# ARGS go to every game (say --scene=MineSweeper). Needs a display: run under Xvfb, e.g.
#   Xvfb :97 -screen 0 1280x800x24 & DISPLAY=:97 bench/first-frame.sh 8 build/release/quillavo
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-8}
shift || true
games=()
while [[ $# -gt 0 && $1 != -- ]]; do games+=("$1"); shift; done
[[ ${1:-} == -- ]] && shift
args=("$@")
[[ ${#games[@]} -gt 0 ]] || { echo "usage: $0 [RUNS] GAME [GAME2] [-- ARGS...]" >&2; exit 2; }
for g in "${games[@]}"; do [[ -x $g ]] || { echo "no game at $g" >&2; exit 2; }; done
[[ -n ${DISPLAY:-} ]] || { echo "no DISPLAY (start Xvfb first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/shim.so" "$here/first-frame-shim.c" -ldl

# Microseconds from the start of GAME (sound cache CACHE, save file SAVE) to its first present.
run_once() {
  local game=$1 cache=$2 save=$3 start end
  rm -f "$work/at"
  start=$(date +%s%N)
  FIRST_FRAME_OUT="$work/at" LD_PRELOAD="$work/shim.so" QUILLAVO_SOUND_CACHE=$cache \
    SDL_AUDIODRIVER=dummy "$game" --savePath="$save" "${args[@]}" >/dev/null 2>&1 || true
  [[ -s $work/at ]] || { echo "$game drew no frame" >&2; exit 1; }
  end=$(cat "$work/at")
  echo $(((end - start) / 1000))
}

min_median() {
  sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
    printf "%.1f %.1f", v[1] / 1000, m / 1000 }'
}

for i in "${!games[@]}"; do
  QUILLAVO_SOUND_CACHE="$work/cache-$i" SDL_AUDIODRIVER=dummy timeout "${WARM:-15}" "${games[$i]}" \
    --savePath="$work/save-$i.db" "${args[@]}" >/dev/null 2>&1 || true
  : >"$work/times-$i"
done
: >"$work/ratios"
for ((r = 0; r <= runs; r++)); do  # round 0 warms the caches, not counted
  row=()
  for i in "${!games[@]}"; do row+=("$(run_once "${games[$i]}" "$work/cache-$i" "$work/save-$i.db")"); done
  ((r == 0)) && continue
  for i in "${!games[@]}"; do echo "${row[$i]}" >>"$work/times-$i"; done
  [[ ${#games[@]} -eq 2 ]] && awk -v a="${row[0]}" -v b="${row[1]}" 'BEGIN { print int(a / b * 1000000) }' >>"$work/ratios"
done
for i in "${!games[@]}"; do
  printf 'game %d (%s): first frame min / median %s ms\n' "$((i + 1))" "${games[$i]}" \
    "$(min_median <"$work/times-$i" | sed 's| | / |')"
done
[[ ${#games[@]} -eq 2 ]] && printf 'ratio 1/2 min / median: %s\n' \
  "$(min_median <"$work/ratios" | awk '{ printf "%.3f / %.3f", $1 / 1000, $2 / 1000 }')"
exit 0
