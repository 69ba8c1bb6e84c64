#!/usr/bin/env bash
# The levels, made with the game's own export from the recipes beside this file.
#
#   content/levels/levels.sh make  [SALON] [N...]  writes the level files into resources/
#   content/levels/levels.sh check [SALON] [N...]  `files` and `stars` for each level
#   content/levels/levels.sh files [SALON] [N...]  the recipe exports what resources/ hold
#   content/levels/levels.sh stars [SALON] [N...]  the recipe's solution earns 3 stars
#   content/levels/levels.sh whole [SALON] [N...]  `stars`, reaching the level from the logo
#   content/levels/levels.sh steps N [direct]      prints the script of level N's play
#
# A recipe "levelNN.script" (NN = 1..18, the number the player sees) holds host
# script steps (docs/host.md) that style the princess in the play view of that
# level, which is open on the screen when they start. `make` reaches the play
# view as a player does (the logo, home, the level select, the tip and the
# curtain), at the full frame, taps the author's Export button and writes the
# level as NN. `files` exports again and wants those files byte for byte;
# `stars` taps done instead and wants the rating's "matchCounts = M ,totalCounts
# = M" and three stored stars. Both open the play view directly (the `level`
# step) and play at a small frame (LEVEL_SIZE, default 128x192), which costs a
# fraction of the full one; `whole` plays the way in too. Without N, every
# recipe. Levels run side by side, JOBS at a time (default: the cores this
# process may use); one run at a time when JOBS=1, as under ctest.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
what="${1:-}"
case "$what" in
  make | check | files | stars | whole) salon="${2:-$root/build/salon}"; shift $(( $# < 2 ? $# : 2 )) ;;
  steps) [ $# -ge 2 ] && [ $# -le 3 ] || { echo "usage: $0 steps N [direct]" >&2; exit 2; } ;;
  *) echo "usage: $0 make|check|files|stars|whole [SALON] [N...] | steps N [direct]" >&2; exit 2 ;;
esac

recipe_of() { printf '%s/level%02d.script' "$here" "$1"; }

# A player for whom every level but `level` (zero-based) has a star, so that
# level is the open frontier and a three-star result is stored anew.
player() {
  local dir="$1" level="$2" i
  mkdir -p "$dir"
  {
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo '<plist version="1.0"><dict>'
    for i in $(seq 0 17); do
      [ "$i" -eq "$level" ] || echo "<key>checkPointItem_${i}_starCount</key><integer>1</integer>"
      echo "<key>checkPointItem_${i}_isEnabled</key><true/>"
    done
    echo '</dict></plist>'
  } >"$dir/UserDefault.xml"
}

# From the logo through the home and start scenes, the level select, the tip
# and the curtain into the play view of `level` (zero-based), 3.85 s after it opened.
enter_whole() {
  local level="$1" page=$(( $1 / 6 )) slot=$(( $1 % 6 ))
  local x=$(( slot % 2 == 0 ? 269 : 502 )) y=$(( 821 - (slot / 2) * 266 ))
  echo "wait 7.5"; echo "tap 384 286"; echo "wait 4"; echo "tap 584 396"; echo "wait 1.3"
  for _ in $(seq 1 "$page"); do echo "drag 600 600 300 600 0.2"; echo "wait 0.4"; done
  echo "tap $x $y"; echo "wait 3.2"; echo "tap 640 1070"; echo "wait 6"
}

# Straight into the play view, in the same state the way in leaves it: the
# recipe starts as long after the view opened as it does there.
enter_direct() {
  echo "level $(( $1 + 1 ))"; echo "wait 3.85"
}

# The play of level `number` up to the end of its recipe, the way in `whole` or `direct`.
steps() {
  local number="$1" way="$2"
  "enter_$way" $(( number - 1 )); cat "$(recipe_of "$number")"; echo
}

if [ "$what" = steps ]; then
  [ -f "$(recipe_of "$2")" ] || { echo "no recipe for level $2" >&2; exit 2; }
  case "${3:-whole}" in direct | whole) ;; *) echo "usage: $0 steps N [direct]" >&2; exit 2 ;; esac
  steps "$2" "${3:-whole}"
  exit 0
fi

# The full frame makes the level files; the checks play smaller. The small
# frame was checked to give every level the same files and stars as the full
# one (and at 192x288); it must not be made smaller: at 96x144 level 18 takes
# another headdress out of its panel.
full_size=768x1152
check_size="${LEVEL_SIZE:-128x192}"
jobs_max="${JOBS:-$(nproc)}"
# The software GPU rasterises in the calling thread: at a small frame, threads
# of its own cost more than they draw, and each run keeps to one core.
export LP_NUM_THREADS="${LP_NUM_THREADS:-0}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Every run is given its data folder; the homes are fenced so that none writes
# into the real ones.
export HOME="$work/home" XDG_DATA_HOME="$work/xdg-data"
mkdir -p "$HOME" "$XDG_DATA_HOME"

# run DIR LEVEL SIZE [OPTION...]: plays DIR/run.script at the frame SIZE with a
# player for LEVEL in DIR/data, logging into DIR/run.log; fails with the log's tail.
run() {
  local dir="$1" level="$2" size="$3"
  shift 3
  player "$dir/data" "$level"
  "$salon" --headless --verbose --lang en --size "$size" --data "$dir/data" --script "$dir/run.script" \
    "$@" >"$dir/run.log" 2>&1 || { tail -20 "$dir/run.log"; return 1; }
}

level_files() { printf '%s\n' "datalist/check$1.plist" "image/hairPic$1.png" "image/ttv_tar_$1.png"; }

# The export of level `number` (`make` keeps the files, `files` compares them).
export_level() {
  local number="$1" level=$(( $1 - 1 )) dir="$work/export-$1" way=direct size="$check_size" f
  [ "$what" = make ] && { way=whole; size="$full_size"; }
  mkdir -p "$dir"
  { steps "$number" "$way"; echo "tap 384 1112"; echo "wait 0.5"; echo "tap 384 576"
    echo "type $number"; echo "tap 464 426"; echo "wait 0.5"; } >"$dir/run.script"
  run "$dir" "$level" "$size" --author || { echo "level $number: export run failed"; return 1; }
  grep -q "MessageBox \[成功\]" "$dir/run.log" || { echo "level $number: not exported"; return 1; }
  if [ "$what" = make ]; then
    while read -r f; do cp "$dir/data/$(basename "$f")" "$root/resources/$f"; done < <(level_files $level)
    echo "level $number: written"
    return 0
  fi
  local status=0
  while read -r f; do
    cmp -s "$dir/data/$(basename "$f")" "$root/resources/$f" ||
      { echo "level $number: resources/$f is not what the recipe makes"; status=1; }
  done < <(level_files $level)
  [ $status -eq 0 ] && echo "level $number: resources/ hold what the recipe makes"
  return $status
}

# The recipe played to done (`way`: direct or whole), wanting three stars.
rate_level() {
  local number="$1" way="$2" level=$(( $1 - 1 )) dir="$work/$2-$1"
  mkdir -p "$dir"
  { steps "$number" "$way"; echo "tap 648 1072"; echo "wait 2"; } >"$dir/run.script"
  run "$dir" "$level" "$check_size" || { echo "level $number: play run failed"; return 1; }
  local counts stored m t
  counts=$(grep -o "matchCounts = [0-9]* ,totalCounts = [0-9]*" "$dir/run.log" | tail -1 || true)
  stored=$(grep -A1 "checkPointItem_${level}_starCount" "$dir/data/UserDefault.xml" |
           grep -o "<integer>[0-9]*" | grep -o "[0-9]*$" || true)
  m=$(echo "$counts" | awk '{print $3}'); t=$(echo "$counts" | awk '{print $6}')
  local from=""
  [ "$way" = whole ] && from=", from the logo"
  if [ -n "$m" ] && [ "$m" = "$t" ] && [ "$stored" = 3 ]; then
    echo "level $number: 3 stars ($counts$from)"
    return 0
  fi
  echo "level $number: FAILED (${counts:-no rating}, stored ${stored:-nothing}$from)"
  return 1
}

numbers=("$@")
if [ ${#numbers[@]} -eq 0 ]; then
  shopt -s nullglob
  for recipe in "$here"/level[0-9][0-9].script; do
    n=$(basename "$recipe" .script); numbers+=($(( 10#${n#level} )))
  done
fi
for n in "${numbers[@]}"; do
  [[ "$n" =~ ^[0-9]+$ ]] && [ -f "$(recipe_of "$n")" ] || { echo "no recipe for level $n" >&2; exit 2; }
done

# The runs to do, longest recipes first so that the last to finish is short.
tasks=()
for n in "${numbers[@]}"; do
  case "$what" in
    make | files) tasks+=("export_level $n") ;;
    stars) tasks+=("rate_level $n direct") ;;
    whole) tasks+=("rate_level $n whole") ;;
    check) tasks+=("export_level $n" "rate_level $n direct") ;;
  esac
done
mapfile -t tasks < <(for t in "${tasks[@]}"; do
  set -- $t; echo "$(wc -l <"$(recipe_of "$2")") $t"; done | sort -rn -s -k1,1 | cut -d' ' -f2-)

# Side by side, each run into its own report; the reports in level order.
i=0
for t in "${tasks[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
  ( $t >"$work/report-$i" 2>&1; echo $? >"$work/status-$i" ) &
  i=$(( i + 1 ))
done
wait
status=0
for i in $(seq 0 $(( ${#tasks[@]} - 1 ))); do
  set -- ${tasks[$i]}
  echo "$2 $i"
done | sort -n -s -k1,1 | while read -r _ i; do cat "$work/report-$i"; done
for i in $(seq 0 $(( ${#tasks[@]} - 1 ))); do
  [ "$(cat "$work/status-$i" 2>/dev/null || echo 1)" = 0 ] || status=1
done
exit $status
