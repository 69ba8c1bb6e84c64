#!/usr/bin/env bash
# The levels, made with the game's own export from the recipes beside this file.
#
#   content/levels/levels.sh make  [SALON] [N...]  writes the level files into resources/
#   content/levels/levels.sh check [SALON] [N...]  plays every recipe's solution, wants 3 stars
#   content/levels/levels.sh steps N               prints the whole script of level N's play
#
# A recipe "levelNN.script" (NN = 1..18, the number the player sees) holds host
# script steps (docs/host.md) that style the princess in the play view of that
# level, which is open on the screen when they start: the level select, the tip
# and the curtain are played before them. `make` then taps the author's Export
# button and writes the level as NN; `check` taps done instead and wants the
# rating's "matchCounts = M ,totalCounts = M" and three stored stars. Without N,
# every recipe; levels run side by side (LEVEL_JOBS at a time, default 6).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
what="${1:-}"
case "$what" in
  make | check) salon="${2:-$root/build/salon}"; shift $(( $# < 2 ? $# : 2 )) ;;
  steps) [ $# -eq 2 ] || { echo "usage: $0 steps N" >&2; exit 2; } ;;
  *) echo "usage: $0 make|check [SALON] [N...] | steps N" >&2; exit 2 ;;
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

# From the logo through the home and start scenes into the play view of `level` (zero-based).
enter() {
  local level="$1" page=$(( $1 / 6 )) slot=$(( $1 % 6 ))
  local x=$(( slot % 2 == 0 ? 269 : 502 )) y=$(( 821 - (slot / 2) * 266 ))
  echo "wait 7.5"; echo "tap 384 286"; echo "wait 4"; echo "tap 584 396"; echo "wait 1.3"
  for _ in $(seq 1 "$page"); do echo "drag 600 600 300 600 0.2"; echo "wait 0.4"; done
  echo "tap $x $y"; echo "wait 3.2"; echo "tap 640 1070"; echo "wait 6"
}

# The play of level `number` up to the end of its recipe.
steps() {
  local number="$1"
  enter $(( number - 1 )); cat "$(recipe_of "$number")"; echo
}

if [ "$what" = steps ]; then
  [ -f "$(recipe_of "$2")" ] || { echo "no recipe for level $2" >&2; exit 2; }
  steps "$2"
  exit 0
fi

# The software GPU's threads: a few per run go further than one per core when
# several levels play at once.
export LP_NUM_THREADS="${LP_NUM_THREADS:-3}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Every run is given its data folder; the homes are fenced so that none writes
# into the real ones.
export HOME="$work/home" XDG_DATA_HOME="$work/xdg-data"
mkdir -p "$HOME" "$XDG_DATA_HOME"

# One level: its export (both verbs: `make` keeps the files, `check` compares them),
# then for `check` a play to done and its rating. Prints one line; fails on a fault.
one_level() {
  local number="$1" level=$(( $1 - 1 )) dir="$work/level-$1"
  mkdir -p "$dir"
  steps "$number" >"$dir/steps.script"
  { cat "$dir/steps.script"; echo "tap 384 1112"; echo "wait 0.5"; echo "tap 384 576"
    echo "type $number"; echo "tap 464 426"; echo "wait 0.5"; } >"$dir/export.script"
  player "$dir/export" "$level"
  "$salon" --headless --author --lang en --data "$dir/export" --script "$dir/export.script" \
    >"$dir/export.log" 2>&1 || { tail -20 "$dir/export.log"; echo "level $number: export run failed"; return 1; }
  grep -q "MessageBox \[成功\]" "$dir/export.log" || { echo "level $number: not exported"; return 1; }
  local files=("datalist/check$level.plist" "image/hairPic$level.png" "image/ttv_tar_$level.png") f
  if [ "$what" = make ]; then
    for f in "${files[@]}"; do cp "$dir/export/$(basename "$f")" "$root/resources/$f"; done
    echo "level $number: written"
    return 0
  fi
  local status=0
  for f in "${files[@]}"; do
    cmp -s "$dir/export/$(basename "$f")" "$root/resources/$f" ||
      { echo "level $number: resources/$f is not what the recipe makes"; status=1; }
  done
  { cat "$dir/steps.script"; echo "tap 648 1072"; echo "wait 2"; } >"$dir/play.script"
  player "$dir/play" "$level"
  "$salon" --headless --verbose --lang en --data "$dir/play" --script "$dir/play.script" \
    >"$dir/play.log" 2>&1 || { tail -20 "$dir/play.log"; echo "level $number: play run failed"; return 1; }
  local counts stored m t
  counts=$(grep -o "matchCounts = [0-9]* ,totalCounts = [0-9]*" "$dir/play.log" | tail -1 || true)
  stored=$(grep -A1 "checkPointItem_${level}_starCount" "$dir/play/UserDefault.xml" |
           grep -o "<integer>[0-9]*" | grep -o "[0-9]*$" || true)
  m=$(echo "$counts" | awk '{print $3}'); t=$(echo "$counts" | awk '{print $6}')
  if [ -n "$m" ] && [ "$m" = "$t" ] && [ "$stored" = 3 ]; then
    echo "level $number: 3 stars ($counts)"
  else
    echo "level $number: FAILED (${counts:-no rating}, stored ${stored:-nothing})"
    status=1
  fi
  return $status
}

numbers=("$@")
if [ ${#numbers[@]} -eq 0 ]; then
  shopt -s nullglob
  for recipe in "$here"/level[0-9][0-9].script; do
    n=$(basename "$recipe" .script); numbers+=($(( 10#${n#level} )))
  done
fi
for n in "${numbers[@]}"; do
  [ -f "$(recipe_of "$n")" ] || { echo "no recipe for level $n" >&2; exit 2; }
done

# Side by side, each level into its own report; the reports in level order.
jobs_max="${LEVEL_JOBS:-6}"
for n in "${numbers[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do wait -n || true; done
  ( one_level "$n" >"$work/report-$n" 2>&1; echo $? >"$work/status-$n" ) &
done
wait
status=0
for n in "${numbers[@]}"; do
  cat "$work/report-$n"
  [ "$(cat "$work/status-$n" 2>/dev/null || echo 1)" = 0 ] || status=1
done
exit $status
