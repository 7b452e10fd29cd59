#!/usr/bin/env bash
# A long headless run, stopped by a signal: it must exit by itself within a
# few seconds with 128 + the signal's number and leave a whole screenshot.
set -euo pipefail
host="$1" sig="$2"
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
"$host" --headless --frames 100000000 --data-dir "$d/data" --screenshot "$d/shot.png" 2>"$d/err" &
pid=$!
sleep 1
kill -"$sig" "$pid"
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid"
  echo "the host ignored SIG$sig"; exit 1
fi
status=0
wait "$pid" || status=$?
expected=$((128 + $(kill -l "$sig")))
[ "$status" -eq "$expected" ] || { echo "exit $status, expected $expected"; cat "$d/err"; exit 1; }
grep -q "stopped by SIG$sig" "$d/err"
head -c 8 "$d/shot.png" | od -An -c | grep -q 'P   N   G'
ls "$d" | grep -v -q 'shot.png.' || true
[ -z "$(ls "$d" | grep 'shot.png.')" ] || { echo "a temporary file was left"; exit 1; }
