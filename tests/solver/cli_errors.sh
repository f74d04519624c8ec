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

# The game's commands are handed to solitaire-tool-game beside the tool: listed in its help,
# their own help under the tool's name, and a clear error when that program is missing.
"$TOOL" --help | grep -q "gui" || { echo "the tool's help does not list the game's commands"; fail=1; }
"$TOOL" gui --help | grep -q "solitaire-tool gui" || { echo "gui --help was not handed over under the tool's name"; fail=1; }
mkdir "$WORK/alone" && cp "$TOOL" "$WORK/alone/"
expect_fail "solitaire-tool-game" "$WORK/alone/$(basename "$TOOL")" rules

# Input it can trust: each bad input is refused with a clear error, at once (no hang, no crash,
# no unbounded memory), and writes nothing. One row: expected text in the error | command.
mkfifo "$WORK/fifo"
perm=$(seq -s, 0 51)
printf '{"list":[%s]}' "${perm/#0/4294967296}" > "$WORK/wrap.json"        # 2^32 would wrap to 0
python3 -c "print('['*100000 + ']'*100000)" > "$WORK/deep.json"
head -c 300000000 /dev/zero | xz -0 -T1 > "$WORK/bomb.jsonl.xz"            # 300 MB of zeros in a few kB
xz -dc "$DATA/../../../resources/DeskData_DeskCode/results_draw1.jsonl.xz" | head -2 > "$WORK/two.jsonl"
head -1 "$WORK/two.jsonl" | xz > "$WORK/two.jsonl.xz"; tail -1 "$WORK/two.jsonl" | xz >> "$WORK/two.jsonl.xz"
cp "$WORK/two.jsonl.xz" "$WORK/trailing.jsonl.xz"; printf 'garbage' >> "$WORK/trailing.jsonl.xz"
while IFS='|' read -r want cmd; do
  [ -z "$want" ] && continue
  eval "expect_fail \"$want\" timeout 20 \"$TOOL\" $cmd"
done <<ROWS
not a regular file|solve --deck /dev/zero --runs 2
not a regular file|solve --deck $WORK/fifo --runs 2
not a regular file|replay $WORK/fifo --draw 1
not a regular file|generate --draw 1 --layout /dev/zero --out $WORK/out
holds 4294967296, not a card|solve --deck $WORK/wrap.json --runs 2
not JSON|solve --deck $WORK/deep.json --runs 2
unpacks to more than|replay $WORK/bomb.jsonl.xz --draw 1
not whole xz streams|replay $WORK/trailing.jsonl.xz --draw 1
lies above the highest|generate --draw 1 --min-winrate 80 --max-winrate 20 --out $WORK/out
lies above its highest|generate --draw 1 --min-win-step 90 --max-win-step 10 --out $WORK/out
no deal could ever be kept|generate --draw 1 --runs 1 --max-winrate 50 --out $WORK/out
K must lie in 0|generate --draw 1 --shard 4/4 --out $WORK/out
N must lie in 1|generate --draw 1 --shard 1/99999999999 --out $WORK/out
whole numbers|generate --draw 1 --shard -1/4 --out $WORK/out
K/N|autogen --shard 3 --out $WORK/out
ROWS
# Both concatenated xz streams are read, not just the first.
out=$("$TOOL" replay "$WORK/two.jsonl.xz" --draw 1 2>&1) || { echo "replay of two xz streams failed: $out"; fail=1; }
case "$out" in *"2 of 2 winning lines"*) ;; *) echo "replay read only part of two xz streams: $out"; fail=1 ;; esac
# A dead process's scratch file is cleared; a solve leaves none of its own.
mkdir -p "$WORK/data/SolitaireTemp"; : > "$WORK/data/SolitaireTemp/tmp_solve_2147483646.data"
"$TOOL" solve --deck-json "[$perm]" --runs 2 --straightforward --seed 1 >/dev/null 2>&1 || { echo "straightforward solve failed"; fail=1; }
[ -z "$(ls -A "$WORK/data/SolitaireTemp")" ] || { echo "scratch files were left: $(ls "$WORK/data/SolitaireTemp")"; fail=1; }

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

# pack writes all or nothing: an interrupted tree (a write cut off by a kill) packs what is whole,
# and a tree with a bad record fails with the old library untouched.
"$TOOL" pack --from "$WORK/good" --library "$WORK/lib" 2>/dev/null || { echo "pack failed"; fail=1; }
first=$(find "$WORK/good/DeskData" -name '*.json' | head -1)
cp "$first" "$first.tmp"
"$TOOL" pack --from "$WORK/good" --library "$WORK/lib" 2>/dev/null || { echo "pack of a tree with a cut-off write failed"; fail=1; }
# The exact solver's verdicts move over only while their draw's deals stay the same.
"$TOOL" pack --from "$WORK/good" --library "$WORK/lib2" 2>/dev/null && echo verdicts > "$WORK/lib2/certify_draw1.jsonl.xz"
"$TOOL" pack --from "$WORK/good" --library "$WORK/lib2" 2>/dev/null
[ -e "$WORK/lib2/certify_draw1.jsonl.xz" ] || { echo "a re-pack of the same deals dropped their verdicts"; fail=1; }
cp -r "$WORK/good" "$WORK/fewer" && rm "$(find "$WORK/fewer/DeskData/1" -name '*.json' | head -1)"
"$TOOL" pack --from "$WORK/fewer" --library "$WORK/lib2" 2>/dev/null
[ -e "$WORK/lib2/certify_draw1.jsonl.xz" ] && { echo "verdicts of other deals survived a re-pack"; fail=1; }
before=$(cd "$WORK/lib" && find . -type f | sort | xargs md5sum)
echo '{"DeskCode":[1,2,3]}' > "$(dirname "$first")/desk3_9999999_0.json"
expect_fail "permutation" "$TOOL" pack --from "$WORK/good" --library "$WORK/lib"
[ "$(cd "$WORK/lib" && find . -type f | sort | xargs md5sum)" = "$before" ] || { echo "a failed pack changed the library"; fail=1; }
[ -e "$WORK/lib.packing" ] && { echo "a failed pack left its half-made library"; fail=1; }
exit $fail
