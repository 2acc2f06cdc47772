#!/usr/bin/env bash
# The scoreboard on loopback over a throwaway PostgreSQL. A front's requests
# per second (GET /api/boards, 8 clients at once, a new connection each, as
# ab makes them) with and without ten slow clients holding connections; then
# a queue of runs verified by 1, 2 and 4 `--worker` processes (verified runs
# per second, the workers' and their verifications' peak memory). Every run
# is a real recording of stage 1 (made here by the tests' autopilot) that the
# game's own verifier plays again, each in a fresh capped process. Bounded:
# each phase gives up after 5 minutes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" ninefold-board board-recorded-runs >/dev/null
bash "$root/scripts/install-packages.sh" curl postgresql apache2-utils python3 bc
board="$root/build/board/ninefold-board"
queued=30
work=$(mktemp -d)
chmod 711 "$work"
pids=()
pg=/usr/lib/postgresql/15/bin
as_postgres=()
[ "$(id -u)" -eq 0 ] && as_postgres=(runuser -u postgres --)
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  [ -f "$work/pg/data/postmaster.pid" ] && "${as_postgres[@]}" "$pg/pg_ctl" -D "$work/pg/data" -m immediate stop >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
read -r score frames < <(cd "$root/build/run" && "$root/build/board/tests/board-recorded-runs" "$work")
echo "Run file: $(stat -c %s "$work/honest.nfr") bytes, stage 1, $frames frames, score $score"

mkdir -p "$work/pg"
[ "$(id -u)" -eq 0 ] && chown postgres "$work/pg"
"${as_postgres[@]}" "$pg/initdb" -D "$work/pg/data" -U board --auth=trust >/dev/null
"${as_postgres[@]}" "$pg/pg_ctl" -D "$work/pg/data" -l "$work/pg/log" -w -o "-c listen_addresses= -k $work/pg -p 5432" \
  start >/dev/null
db="postgresql://board@/postgres?host=$work/pg&port=5432"
head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$work/secret"
source "$root/board/tests/LaunchBoard.sh"
launch_board "$board" "$work/log" --db "$db" --workers 0 --secret-file "$work/secret" --game-data "$root/build/run" \
  --connections-per-address 0 \
  --requests-per-minute 0 --runs-per-minute 0
pids+=("$board_pid")
curl -s -o /dev/null -F "replay=@$work/honest.nfr" --form-string "name=bench" \
  --form-string "token=bench-token-0123456789abcdefghijklmn" "$base/api/runs"
sql() { psql -At "$db" -c "$1"; }
# Copies of the run under other names and digests: the workers do not care.
copies() {  # status count
  sql "INSERT INTO runs (name, submitted, status, mode, start_stage, claimed_score, score, replay, digest)
       SELECT 'bench ' || g, submitted, '$1', mode, start_stage, claimed_score, claimed_score, replay, '$1-' || g || '-' || random()
       FROM runs, generate_series(1, $2) g WHERE id = 1" >/dev/null
}

# A front: the boards page's JSON, full of ranked runs.
copies verified 200
rate() { ab -q -n 3000 -c 8 "$base/api/boards" 2>/dev/null | awk '/Requests per second/ { print $4 } /Failed requests/ { f = $3 } END { print "failed " f }'; }
read -r plain < <(rate | head -1)
python3 "$root/board/tests/SlowClients.py" 127.0.0.1 "$port" --every 3 >"$work/slow" &
slow=$!
pids+=("$slow")
sleep 1
read -r loaded < <(rate | head -1)
wait "$slow" || true
printf 'Front, GET /api/boards (200 ranked runs), 8 clients: %s requests/s; with ten slow clients: %s requests/s (%s)\n' \
  "$plain" "$loaded" "$(tr '\n' ' ' <"$work/slow")"
sql "DELETE FROM runs WHERE status = 'verified'" >/dev/null

for workers in 1 2 4; do
  sql "DELETE FROM runs WHERE id <> 1" >/dev/null
  sql "UPDATE runs SET status = 'done' WHERE id = 1" >/dev/null
  copies pending "$queued"
  start=$(date +%s.%N)
  worker_pids=()
  for _ in $(seq "$workers"); do
    "$board" --worker --db "$db" --game-data "$root/build/run" 2>>"$work/log" &
    worker_pids+=($!)
    pids+=($!)
  done
  peak_child=0
  for _ in $(seq 6000); do
    for w in "${worker_pids[@]}"; do
      rss=$(ps -o rss= --ppid "$w" 2>/dev/null | sort -n | tail -1 || true)
      [ -n "$rss" ] && [ "$rss" -gt "$peak_child" ] && peak_child=$rss
    done
    [ "$(sql "SELECT COUNT(*) FROM runs WHERE status = 'pending'")" -eq 0 ] && break
    sleep 0.05
  done
  seconds=$(echo "$(date +%s.%N) - $start" | bc)
  verified=$(sql "SELECT COUNT(*) FROM runs WHERE status = 'verified'")
  peak_worker=0
  for w in "${worker_pids[@]}"; do
    hwm=$(awk '/VmHWM/ { print $2 }' "/proc/$w/status")
    [ "$hwm" -gt "$peak_worker" ] && peak_worker=$hwm
  done
  printf 'Verify with %d worker(s) on PostgreSQL: %d runs in %.2f s, %.1f verified runs/s; worker peak %d KiB, verification peak %d KiB\n' \
    "$workers" "$verified" "$seconds" "$(echo "$verified / $seconds" | bc -l)" "$peak_worker" "$peak_child"
  for pid in "${worker_pids[@]}"; do kill "$pid"; wait "$pid" 2>/dev/null || true; done
done
