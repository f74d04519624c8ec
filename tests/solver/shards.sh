#!/usr/bin/env bash
# Four shards run as four processes and merged give the library of one run, byte for byte.
set -u
TOOL=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SOLITAIRE_DATA_DIR=$WORK/data SOLITAIRE_DOCUMENTS_DIR=$WORK/docs
fail=0
common=(--per-bucket 2 --runs 12 --max-step 300 --seed 77 --threads 2)
for draw in 1 3; do
  "$TOOL" generate --draw $draw "${common[@]}" --out "$WORK/one" 2>/dev/null || { echo "one run of draw $draw failed"; fail=1; }
  pids=()
  for k in 0 1 2 3; do
    "$TOOL" generate --draw $draw "${common[@]}" --shard $k/4 --out "$WORK/shard$k" 2>/dev/null &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p" || { echo "a shard of draw $draw failed"; fail=1; }; done
done
"$TOOL" merge "$WORK"/shard0 "$WORK"/shard1 "$WORK"/shard2 "$WORK"/shard3 "$WORK"/shard2 --out "$WORK/merged" 2>/dev/null \
  || { echo "merge failed"; fail=1; }
for tree in DeskData DeskData_DeskCode; do
  diff -r "$WORK/one/$tree" "$WORK/merged/$tree" >/dev/null || { echo "the merged $tree differs from one run's"; fail=1; }
done
[ "$(find "$WORK/merged/DeskData" -name '*.json' | wc -l)" = 40 ] || { echo "the merged library does not hold 2 x 10 x 2 deals"; fail=1; }

# Refused: a missing shard, shards of other settings, a whole run among shards.
"$TOOL" merge "$WORK"/shard0 "$WORK"/shard1 "$WORK"/shard2 --out "$WORK/m2" 2>/dev/null && { echo "merged with a shard missing"; fail=1; }
"$TOOL" generate --draw 1 --per-bucket 2 --runs 13 --max-step 300 --seed 77 --threads 2 --shard 3/4 --out "$WORK/other3" 2>/dev/null
"$TOOL" merge "$WORK"/shard0 "$WORK"/shard1 "$WORK"/shard2 "$WORK"/other3 --out "$WORK/m3" 2>/dev/null && { echo "merged shards of other settings"; fail=1; }
"$TOOL" merge "$WORK"/one --out "$WORK/m4" 2>/dev/null && { echo "merged a whole run as a shard"; fail=1; }
for m in m2 m3 m4; do [ -e "$WORK/$m/DeskData" ] && { echo "a refused merge wrote $m"; fail=1; }; done
exit $fail
