#!/usr/bin/env bash
# The levels, made with the game's own export from the recipes beside this file.
#
#   content/levels/levels.sh make  [SALON]   writes the level files into resources/
#   content/levels/levels.sh check [SALON]   plays every recipe's solution, wants 3 stars
#
# A recipe "levelNN.script" (NN = 1..18, the number the player sees) holds host
# script steps (docs/host.md) that style the princess in the play view of that
# level, which is open on the screen when they start: the level select, the tip
# and the curtain are played before them. `make` then taps the author's Export
# button and writes the level as NN; `check` taps done instead and wants the
# rating's "matchCounts = M ,totalCounts = M" and three stored stars.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
what="${1:-}"
salon="${2:-$root/build/salon}"
[ "$what" = make ] || [ "$what" = check ] || { echo "usage: $0 make|check [SALON]" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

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

status=0
shopt -s nullglob
for recipe in "$here"/level[0-9][0-9].script; do
  number=$(basename "$recipe" .script); number=$(( 10#${number#level} ))
  level=$(( number - 1 ))
  data="$work/data-$number"; steps="$work/steps-$number.script"
  player "$data" "$level"
  { enter "$level"; cat "$recipe"; echo; } >"$steps"
  # The export, for both: `make` keeps its files, `check` compares them.
  export_steps="$work/export-$number.script"
  { cat "$steps"; echo "tap 384 1112"; echo "wait 0.5"; echo "tap 384 576"
    echo "type $number"; echo "tap 464 426"; echo "wait 0.5"; } >"$export_steps"
  out="$work/export-$number"; player "$out" "$level"
  "$salon" --headless --author --lang en --data "$out" --script "$export_steps" >"$work/log" 2>&1 ||
    { tail -20 "$work/log"; exit 1; }
  grep -q "MessageBox \[成功\]" "$work/log" || { echo "level $number: not exported" >&2; exit 1; }
  files=("datalist/check$level.plist" "image/hairPic$level.png" "image/ttv_tar_$level.png")
  if [ "$what" = make ]; then
    for f in "${files[@]}"; do cp "$out/$(basename "$f")" "$root/resources/$f"; done
    echo "level $number: written"
  else
    for f in "${files[@]}"; do
      cmp -s "$out/$(basename "$f")" "$root/resources/$f" ||
        { echo "level $number: resources/$f is not what the recipe makes" >&2; status=1; }
    done
    { echo "tap 648 1072"; echo "wait 2"; } >>"$steps"
    "$salon" --headless --lang en --data "$data" --script "$steps" >"$work/log" 2>&1 ||
      { tail -20 "$work/log"; exit 1; }
    counts=$(grep -o "matchCounts = [0-9]* ,totalCounts = [0-9]*" "$work/log" | tail -1)
    stored=$(grep -A1 "checkPointItem_${level}_starCount" "$data/UserDefault.xml" |
             grep -o "<integer>[0-9]*" | grep -o "[0-9]*$" || true)
    m=$(echo "$counts" | awk '{print $3}'); t=$(echo "$counts" | awk '{print $6}')
    if [ -n "$m" ] && [ "$m" = "$t" ] && [ "$stored" = 3 ]; then
      echo "level $number: 3 stars ($counts)"
    else
      echo "level $number: FAILED (${counts:-no rating}, stored ${stored:-nothing})" >&2
      status=1
    fi
  fi
done
exit $status
