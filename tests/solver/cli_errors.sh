#!/usr/bin/env bash
# Bad input to solitaire-tool: a clear error, a non-zero exit, and no partial files.
set -u
TOOL=$1
DATA=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SOLITAIRE_DATA_DIR=$WORK/data SOLITAIRE_DOCUMENTS_DIR=$WORK/docs
fail=0
expect_fail() {  # expect_fail "text in the error" command...
  local want=$1; shift
  local out
  out=$("$@" 2>&1) && { echo "expected failure: $*"; fail=1; return; }
  case "$out" in *"$want"*) ;; *) echo "error of '$*' does not say '$want': $out"; fail=1 ;; esac
}
expect_fail "52" "$TOOL" solve --deck-json '[1,2,3]' --runs 2
expect_fail "position 1 repeats card 0" "$TOOL" solve --deck-json "[0,0$(for i in $(seq 2 51); do printf ',%d' $i; done)]" --runs 2
expect_fail "draw" "$TOOL" solve --deck-json '[0]' --draw 2
expect_fail "layout cell 7: the offset field" "$TOOL" generate --draw 1 --per-bucket 1 --runs 2 --layout "$DATA/bad_layout.txt" --out "$WORK/out"
printf '13;B;2\n' > "$WORK/never.txt"; for i in $(seq 51); do echo >> "$WORK/never.txt"; done
expect_fail "Wrong Input Data" "$TOOL" generate --draw 1 --per-bucket 1 --runs 2 --layout "$WORK/never.txt" --threads 2 --out "$WORK/out"
expect_fail "patterns" "$TOOL" generate --draw 1 --patterns 0,13 --out "$WORK/out"
expect_fail "runs" "$TOOL" generate --draw 1 --runs -5 --out "$WORK/out"
expect_fail "layout cell 7" "$TOOL" layout "$DATA/bad_layout.txt" --out "$WORK/out"
expect_fail "replay" "$TOOL" replay "$DATA/bad_layout.txt" --draw 1
if [ -e "$WORK/out/DeskData" ] || [ -e "$WORK/out/DeskData_DeskCode" ]; then echo "a refused run wrote deal files"; fail=1; fi

saved=$("$TOOL" layout "$DATA/layout.txt" --out "$WORK/good" 2>/dev/null) || { echo "layout failed"; fail=1; }
[ -s "$saved" ] || { echo "layout saved nothing"; fail=1; }

# A good run: a shaped layout, a few deals, then collect, export, index, daily and replay on it.
"$TOOL" generate --draw 3 --per-bucket 1 --runs 10 --max-step 200 --seed 5 --threads 2 --layout "$saved" \
  --max-deals 400 --out "$WORK/good" 2>/dev/null || { echo "generate failed"; fail=1; }
"$TOOL" generate --draw 1 --per-bucket 1 --runs 10 --max-step 200 --seed 5 --threads 2 --patterns 1,6 \
  --max-deals 100 --out "$WORK/good" 2>/dev/null || { echo "generate with patterns failed"; fail=1; }
files=$(find "$WORK/good/DeskData/3" -name '*.json' | sort)
[ -n "$files" ] || { echo "generate kept nothing"; fail=1; }
"$TOOL" collect $files --out "$WORK/good/lv3.json" --seed 1 2>/dev/null || { echo "collect failed"; fail=1; }
"$TOOL" export --draw3 "$WORK/good/lv3.json" --out "$WORK/good" 2>/dev/null || { echo "export failed"; fail=1; }
[ -s "$WORK/good/export/deskdraw3.data" ] || { echo "export wrote no list"; fail=1; }
for f in $files $(find "$WORK/good/DeskData/1" -name '*.json'); do "$TOOL" replay --quiet "$f" >/dev/null || { echo "replay of $f failed"; fail=1; }; done
"$TOOL" index --library "$WORK/good/DeskData_DeskCode" --index "$WORK/good/index.json" 2>/dev/null || { echo "index failed"; fail=1; }
"$TOOL" daily --library "$WORK/good/DeskData_DeskCode" --index "$WORK/good/index.json" --out "$WORK/good" --seed 2 2>/dev/null || { echo "daily failed"; fail=1; }
[ "$(wc -l < "$WORK/good/DailyData.data")" = 372 ] || { echo "daily table is not 372 lines"; fail=1; }
exit $fail
