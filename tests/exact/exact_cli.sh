#!/usr/bin/env bash
# solitaire-tool exact: a library deal is WIN with a line; bad input fails with a message.
set -u
tool="$1"
fail() { echo "FAIL: $*"; exit 1; }
deck='[35,17,24,46,19,28,51,41,37,15,9,8,43,0,26,47,16,7,1,4,11,20,21,38,27,39,18,22,6,36,13,42,32,48,45,49,50,25,10,12,23,33,31,2,3,44,40,29,14,5,30,34]'
out=$("$tool" exact --deck-json "$deck" --draw 1 --budget-ms 5000) || fail "exact exited non-zero: $out"
echo "$out" | grep -q '"verdict":"WIN"' || fail "expected WIN: $out"
echo "$out" | grep -q '"line":\[' || fail "expected a line: $out"
out=$("$tool" exact --deck-json "$deck" --draw 3 --quiet --budget-ms 5000) || fail "draw 3 exited non-zero"
echo "$out" | grep -q '"verdict":"WIN"' || fail "draw 3: expected WIN: $out"
if "$tool" exact --deck-json '[1,2,3]' >/dev/null 2>&1; then fail "a short deck must fail"; fi
if "$tool" exact --draw 1 >/dev/null 2>&1; then fail "no deck must fail"; fi
if "$tool" certify --shard 3/2 >/dev/null 2>&1; then fail "a bad shard must fail"; fi
echo ok
