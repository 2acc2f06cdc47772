#!/usr/bin/env bash
# The scoreboard on loopback: 200 stage-length runs sent by 20 clients at
# once (submit latency p50 and p99), then the queue verified by 1 and by 2
# `--worker` processes (verified runs per second, the worker's and its
# verifications' peak memory). Bounded: each phase gives up after 5 minutes.
# Every run is a real recording of stage 1 (made here by the tests' autopilot)
# that the game's own verifier plays again in a capped child process.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" ninefold-board board-recorded-runs >/dev/null
bash "$root/scripts/install-packages.sh" curl sqlite3 bc
board="$root/build/board/ninefold-board"
runs=200 clients=20
work=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done; rm -rf "$work"' EXIT
read -r score frames < <(cd "$root/build/run" && "$root/build/board/tests/board-recorded-runs" "$work")
source "$root/board/tests/LaunchBoard.sh"
echo "Run file: $(stat -c %s "$work/honest.nfr") bytes, stage 1, $frames frames, score $score"

for workers in 1 2; do
  db="$work/board-$workers.sqlite"
  launch_board "$board" "$work/log" --db "sqlite:$db" --workers 0 --game-data "$root/build/run" \
    --requests-per-minute 0 --runs-per-minute 0
  server=$board_pid
  pids+=("$server")

  # Each client sends its share in turn; all clients at once.
  seq 0 $((runs - 1)) | timeout 300 xargs -P "$clients" -I{} sh -c '
    client=$(( {} % '"$clients"' ))
    curl -s -o /dev/null -w "%{http_code} %{time_total}\n" -F "replay=@'"$work"'/honest.nfr" \
      --form-string "name=bench $client" --form-string "token=bench-token-$client-0123456789abcdefghijk" \
      http://127.0.0.1:'"$port"'/api/runs' >"$work/latency"
  accepted=$(grep -c '^202 ' "$work/latency" || true)
  sort -n -k2 "$work/latency" | awk -v n="$(wc -l <"$work/latency")" '
    { t[NR] = $2 }
    END { printf "Submit (round %d, %d clients): %d requests, p50 %.1f ms, p99 %.1f ms\n", '"$workers"', '"$clients"', n,
          1000 * t[int(n * 0.50 + 0.5)], 1000 * t[int(n * 0.99 + 0.5)] }'
  [ "$accepted" -eq "$runs" ] || { echo "only $accepted of $runs runs were accepted"; exit 1; }

  # The full queue, verified by the workers alone.
  start=$(date +%s.%N)
  worker_pids=()
  for _ in $(seq "$workers"); do
    "$board" --worker --db "sqlite:$db" --game-data "$root/build/run" 2>>"$work/log" &
    worker_pids+=($!)
    pids+=($!)
  done
  peak_child=0
  for _ in $(seq 6000); do
    for w in "${worker_pids[@]}"; do
      rss=$(ps -o rss= --ppid "$w" 2>/dev/null | sort -n | tail -1 || true)
      [ -n "$rss" ] && [ "$rss" -gt "$peak_child" ] && peak_child=$rss
    done
    left=$(sqlite3 "$db" "SELECT COUNT(*) FROM runs WHERE status = 'pending'")
    [ "$left" -eq 0 ] && break
    sleep 0.05
  done
  seconds=$(echo "$(date +%s.%N) - $start" | bc)
  verified=$(sqlite3 "$db" "SELECT COUNT(*) FROM runs WHERE status = 'verified'")
  peak_worker=0
  for w in "${worker_pids[@]}"; do
    hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$w/status")
    [ "$hwm" -gt "$peak_worker" ] && peak_worker=$hwm
  done
  printf 'Verify with %d worker(s): %d runs in %.2f s, %.1f verified runs/s; worker peak %d KiB, verification peak %d KiB\n' \
    "$workers" "$verified" "$seconds" "$(echo "$verified / $seconds" | bc -l)" "$peak_worker" "$peak_child"
  for pid in "${worker_pids[@]}" "$server"; do kill "$pid"; wait "$pid" 2>/dev/null || true; done
done
