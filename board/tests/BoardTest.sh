#!/usr/bin/env bash
# The board end to end: `sqlite` and `postgresql` submit honest and hostile
# runs and kill a worker in the middle of a job; `page` reads the page in
# Chromium; `scale` runs two fronts and two workers over one PostgreSQL,
# then re-verifies. The stand-in verifier believes the verdicts the
# fixtures plant.
# Usage: BoardTest.sh sqlite|postgresql|page|scale NINEFOLD-BOARD BOARD-FIXTURES
set -euo pipefail
mode=$1 board=$2 fixtures=$3
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export NINEFOLD_BOARD_TEST_VERIFIER=1

work=$(mktemp -d)
chmod 711 "$work"
pids=()
pg=/usr/lib/postgresql/15/bin
as_postgres=()
[ "$(id -u)" -eq 0 ] && as_postgres=(runuser -u postgres --)
cleanup() {
  for pid in "${pids[@]}"; do { kill -9 "$pid" && wait "$pid"; } 2>/dev/null || true; done
  if [ -f "$work/pg/data/postmaster.pid" ]; then
    "${as_postgres[@]}" "$pg/pg_ctl" -D "$work/pg/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
not() { ! "$@"; }
check() {  # what, then a command that must succeed
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

bash "$root/scripts/install-packages.sh" curl jq sqlite3 postgresql
"$fixtures" "$work"
head -c 3000000 /dev/urandom >"$work/oversize.nfr"
head -c 4096 /dev/urandom >"$work/junk.nfr"

case $mode in
  sqlite|page) db="sqlite:$work/board.sqlite" ;;
  postgresql|scale)
    mkdir -p "$work/pg"
    [ "$(id -u)" -eq 0 ] && chown postgres "$work/pg"
    "${as_postgres[@]}" "$pg/initdb" -D "$work/pg/data" -U board --auth=trust >"$work/initdb.log"
    "${as_postgres[@]}" "$pg/pg_ctl" -D "$work/pg/data" -l "$work/pg/log" -w \
      -o "-c listen_addresses= -k $work/pg -p 5432" start >/dev/null
    db="postgresql://board@/postgres?host=$work/pg&port=5432"
    ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac

source "$root/board/tests/LaunchBoard.sh"
# The ticket key: beside a SQLite database by itself, given for PostgreSQL.
head -c 32 /dev/urandom | od -An -tx1 | tr -d ' \n' >"$work/secret"
secret=()
[ "$mode" = sqlite ] || [ "$mode" = page ] || secret=(--secret-file "$work/secret")
start_board() {  # extra options
  launch_board "$board" "$work/board.log" --db "$db" "${secret[@]}" --cpu-seconds 2 --memory-mb 256 --max-body 1048576 \
    --runs-per-minute 0 --requests-per-minute 0 --ticket-tolerance-seconds 1 "$@" || exit 1
  pids+=("$board_pid")
}
stop_board() {  # as systemd stops it
  kill "$board_pid"
  wait "$board_pid"
}

# Submits FILE as NAME with TOKEN; sets `code` and `reply`.
submit() {
  reply=$(curl -s -o - -w '\n%{http_code}' -F "replay=@$1" --form-string "name=$2" --form-string "token=$3" \
    "$base/api/runs")
  code=${reply##*$'\n'}
  reply=${reply%$'\n'*}
}
# Waits until run ID is verified or rejected; prints its JSON.
settled() {
  local json
  for _ in $(seq 300); do
    json=$(curl -s "$base/api/runs/$1")
    [ "$(jq -r .status <<<"$json")" != pending ] && { echo "$json"; return 0; }
    sleep 0.1
  done
  echo "$json"
}
token_a=$(printf 'a%.0s' $(seq 32))
token_b=$(printf 'b%.0s' $(seq 40))
token_c=$(printf 'c%.0s' $(seq 40))

replay_kept() {  # id: the database still holds its replay
  case $mode in
    postgresql) [ "$(psql -At "$db" -c "SELECT replay IS NOT NULL FROM runs WHERE id = $1")" = t ] ;;
    *) [ "$(sqlite3 "$work/board.sqlite" "SELECT replay IS NOT NULL FROM runs WHERE id = $1")" = 1 ] ;;
  esac
}

if [ "$mode" = scale ]; then
  # Two fronts and two workers, each its own process, sharing the database
  # and the ticket key.
  fronts=()
  for front in a b; do
    launch_board "$board" "$work/board.log" --db "$db" --workers 0 --secret-file "$work/secret" \
      --runs-per-minute 0 --requests-per-minute 0 || exit 1
    pids+=("$board_pid")
    fronts+=("$base")
  done
  workers=()
  for _ in 1 2; do
    "$board" --worker --db "$db" --lease-seconds 3 2>>"$work/board.log" &
    workers+=($!)
    pids+=($!)
  done
  # Twelve runs, each a second to verify, sent through both fronts in turn.
  ids=()
  for n in $(seq 12); do
    "$fixtures" ticketed "$work/run$n.nfr" "" 1 100 "sleep 1 $((n * 100)) 1" $((n * 100)) 0 >/dev/null
    base=${fronts[$((n % 2))]}
    submit "$work/run$n.nfr" "P$n" "$token_a$n"
    ids+=("$(jq -r .id <<<"$reply")")
  done
  check "every run is taken, with ids unique across the fronts" \
    test "$(printf '%s\n' "${ids[@]}" | grep -E '^[0-9]+$' | sort -u | wc -l)" = 12
  # A ticket from one front, its end told to the other, the run sent through the first.
  base=${fronts[0]}
  json=$(curl -s -d "name=Tix" -d "token=$token_b" "$base/api/tickets")
  ticket=$(jq -r .ticket <<<"$json")
  read -r length digest < <("$fixtures" ticketed "$work/ticketed.nfr" "$ticket" "$(jq -r .seed <<<"$json")" 100 \
    "ok 5555 1" 5555 0)
  sleep "$(printf '%d.%03d' $((length / 1000)) $((length % 1000)))"
  check "the other front stamps the ticket's end" \
    test "$(curl -s -o /dev/null -w '%{http_code}' -d "ticket=$ticket" -d "digest=$digest" "${fronts[1]}/api/tickets/end")" = 200
  submit "$work/ticketed.nfr" "Tix" "$token_b"
  ticketed=$(jq -r .id <<<"$reply")
  check "and the first front takes the run (said: $reply)" test "$code" = 202
  # One worker killed while it verifies: its run goes to the other when its lease runs out.
  verifying=
  for _ in $(seq 100); do
    verifying=$(pgrep -P "${workers[0]}" || true)
    [ -n "$verifying" ] && break
    sleep 0.05
  done
  check "the first worker was verifying when killed" test -n "$verifying"
  kill -9 "${workers[0]}"
  base=${fronts[1]}
  for id in "${ids[@]}" "$ticketed"; do settled "$id" >/dev/null; done
  counts=$(psql -At "$db" -c "SELECT COUNT(*) FILTER (WHERE status = 'verified'), COUNT(DISTINCT id), SUM(attempts) FROM runs")
  check "all 13 runs verified, each once: one run tried twice, by the killed worker and the next (found: $counts)" \
    test "$counts" = "13|13|14"
  boards_a=$(curl -s "${fronts[0]}/api/boards")
  check "both fronts show the same ranks" test "$boards_a" = "$(curl -s "${fronts[1]}/api/boards")"
  check "the ticketed run ranks on the ticketed board, the others apart" \
    test "$(jq -c '[.arcade[0].id, (.apart.arcade | length), .apart.arcade[0].score]' <<<"$boards_a")" = "[$ticketed,12,1200]"

  # A new release re-verifies: here a verifier that takes nothing.
  reverified=$(NINEFOLD_BOARD_TEST_VERIFIER= "$board" --reverify --db "$db" 2>>"$work/board.log")
  check "re-verification plays the 13 ranked runs and un-ranks them (said: $(tail -1 <<<"$reverified"))" \
    test "$(tail -1 <<<"$reverified")" = "13 ranked runs played again, 13 unranked"
  json=$(curl -s "$base/api/runs/$ticketed")
  check "an un-ranked run says why" test "$(jq -r '[.status, .reason] | join(": ")' <<<"$json")" = \
    "unranked: no longer verifies with ninefold $("$board" --version | cut -d' ' -f2): this board was built without the game's verifier"
  check "and leaves the boards" test "$(curl -s "$base/api/boards" | jq -c '[.arcade, .apart.arcade]')" = "[[],[]]"
  [ "$failures" -eq 0 ] || { echo "--- board log"; tail -n 30 "$work/board.log"; }
  exit $((failures > 0))
fi

if [ "$mode" = page ]; then
  bash "$root/scripts/install-packages.sh" chromium
  start_board
  submit "$work/arcade.nfr" "Ada" "$token_a"
  arcade=$(jq -r .id <<<"$reply")
  submit "$work/stage2.nfr" "<script>alert(1)" "$token_b"
  script=$(jq -r .id <<<"$reply")
  settled "$arcade" >/dev/null
  settled "$script" >/dev/null
  dump() { chromium --headless --no-sandbox --disable-gpu --user-data-dir="$work/chromium" --dump-dom "$1" 2>/dev/null; }
  page=$(dump "$base/")
  player=$(dump "$base/?player=%3Cscript%3Ealert(1)")
  check "the arcade run shows in its table" \
    grep -q "<td>1</td><td class=\"name\">Ada</td><td>123450</td><td>3</td>" <<<"$page"
  check "a name like <script> shows as text" \
    grep -q "<td class=\"name\">&lt;script&gt;alert(1)</td><td>5000</td>" <<<"$page"
  check "no script element reaches the page" bash -c '! grep -qi "<script" <<<"$1$2"' _ "$page" "$player"
  check "the player's runs show, named as text" grep -q "<h2>Runs of &lt;script&gt;alert(1)</h2>" <<<"$player"
  check "the replay of a ranked run downloads intact" \
    cmp -s "$work/arcade.nfr" <(curl -s "$base/api/runs/$arcade/replay")
  exit $((failures > 0))
fi

start_board --workers 1

if [ "$mode" = sqlite ]; then
  # A second board on a port in use would split the runs between two databases.
  second=$(timeout 10 "$board" --db "sqlite:$work/second.sqlite" --listen "127.0.0.1:$port" 2>&1 >/dev/null; echo "exit $?")
  check "a second board on the same port exits 1 with the reason (said: $second)" \
    grep -q "cannot listen on 127.0.0.1:$port: Address already in use" <<<"$second"
  check "and never says it listens" not grep -q "listening" <<<"$second"
  check "and exits 1" test "${second##*$'\n'}" = "exit 1"
fi

# An honest run: pending, then verified and ranked.
submit "$work/arcade.nfr" "Ada" "$token_a"
check "a run is taken as pending" test "$code $(jq -r .status <<<"$reply")" = "202 pending"
arcade=$(jq -r .id <<<"$reply")
json=$(settled "$arcade")
check "it is verified with its score and rank" \
  test "$(jq -c '[.status, .score, .stage_reached, .rank, .reason]' <<<"$json")" = '["verified",123450,3,1,null]'
check "the arcade board of runs without a ticket lists it" \
  test "$(curl -s "$base/api/boards" | jq -c '[(.arcade | length), .apart.arcade[0].id, .apart.arcade[0].name, .apart.arcade[0].rank]')" \
  = "[0,$arcade,\"Ada\",1]"
submit "$work/stage2.nfr" "Ada" "$token_b"
check "another token cannot submit under a taken name" \
  test "$code $(jq -r .error <<<"$reply")" = "400 this name belongs to another player"

# The hostile table: file, name, the answer, then the run's status and a
# piece of its reason (for runs taken into the queue).
while IFS='|' read -r file name answer status reason; do
  submit "$work/$file" "$name" "$token_b"
  if [ "$answer" != 202 ]; then
    check "$file is refused with $answer: $reason" \
      test "$code" = "$answer" -a "$(jq -r .error <<<"$reply" | grep -c -F -- "$reason")" = 1
    continue
  fi
  id=$(jq -r .id <<<"$reply")
  json=$(settled "$id")
  check "$file ($name) is $status: $reason (found: $(jq -r '[.status, .reason] | join(": ")' <<<"$json"))" \
    test "$code $(jq -r .status <<<"$json")" = "202 $status" -a "$(jq -r '.reason // ""' <<<"$json" | grep -c -F -- "$reason")" = 1
  if [ "$status" = rejected ]; then
    check "$file keeps no replay" not replay_kept "$id"
    check "$file's replay is not served" test "$(curl -s -o /dev/null -w '%{http_code}' "$base/api/runs/$id/replay")" = 404
  else
    check "$file's name is stored literally" test "$(jq -r .name <<<"$json")" = "$name"
  fi
done <<'TABLE'
edited-score.nfr|Bea|202|rejected|re-played, the run scores 1200, not the 99999 it claims
flipped-byte.nfr|Bea|400||the recording is corrupted
changed-checkpoint.nfr|Bea|202|rejected|diverged at frame 1040
bomb-understated.nfr|Bea|400||the recording is corrupted
spin.nfr|Bea|202|rejected|ran out of its 2 s of CPU time
crash.nfr|Bea|202|rejected|verification stopped
eat.nfr|Bea|202|rejected|verification needed more than the 256 MB of memory it may use
other-version.nfr|Bea|400||recorded by ninefold 0.9.0
oversize.nfr|Bea|413||larger than 1048576 bytes
bomb.nfr|Bea|413||unpacks to more than
too-many-frames.nfr|Bea|413||longer than 200000 frames
junk.nfr|Bea|400||not a Ninefold replay
stage2.nfr|'; DROP TABLE r;|202|verified|
stage2-b.nfr|<script>alert(1)|202|verified|
stage2-c.nfr|Robert"); --|202|verified|
stage2.nfr|seventeen chars!!|400||a name is 1 to 16 printable characters
stage2.nfr| Bea|400||a name is 1 to 16 printable characters
TABLE
submit "$work/stage2.nfr" "Bea" "short"
check "a short token is refused" test "$code" = 400
reply=$(curl -s -w '\n%{http_code}' -F "replay=@$work/stage2.nfr" -F "name=Bea" "$base/api/runs")
check "a submission without its token is refused" test "${reply##*$'\n'}" = 400
check "the stage 2 board ranks the three names" \
  test "$(curl -s "$base/api/boards" | jq -c '[.apart.stages["2"][] | .rank]')" = "[1,1,1]"

# One rank per run, whoever sends it.
submit "$work/arcade.nfr" "Ada" "$token_a"
check "the same run sent again is refused (said: $reply)" \
  test "$code $(jq -r .error <<<"$reply")" = "409 this run was sent already, as run $arcade"
curl -s -o "$work/stolen.nfr" "$base/api/runs/$arcade/replay"
submit "$work/stolen.nfr" "Thief" "$token_c"
check "a ranked run downloaded and sent under another name is refused (said: $reply)" \
  test "$code $(jq -r .error <<<"$reply")" = "409 this run was sent already, as run $arcade"

# Tickets. ticket NAME TOKEN: sets `ticket` and `seed`.
ticket() {
  local json
  json=$(curl -s -d "name=$1" -d "token=$2" "$base/api/tickets")
  ticket=$(jq -r .ticket <<<"$json")
  seed=$(jq -r .seed <<<"$json")
}
# played FILE FRAMES VERDICT SCORE: writes the run played under `ticket`;
# sets `length` (ms) and `digest`.
played() {
  read -r length digest < <("$fixtures" ticketed "$work/$1" "$ticket" "$seed" "$2" "$3" "$4" 0)
}
end_ticket() {  # the game telling the run ended; sets `code`
  code=$(curl -s -o /dev/null -w '%{http_code}' -d "ticket=$1" -d "digest=$2" "$base/api/tickets/end")
}
wait_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }

ticket "Ada" "$token_a"
check "a ticket is signed and carries a seed" grep -Eq '^[0-9a-f]{32}\.[0-9]+\.[0-9]+\.[0-9a-f]{64}$' <<<"$ticket"
honest_ticket=$ticket
played honest-ticketed.nfr 100 "ok 4321 1" 4321
wait_ms "$length"
end_ticket "$ticket" "$digest"
check "the run's end is stamped" test "$code" = 200
end_ticket "$ticket" "$digest"
check "and only once" test "$code" = 409
submit "$work/honest-ticketed.nfr" "Ada" "$token_a"
honest=$(jq -r .id <<<"$reply")
check "a ticketed run is verified (said: $reply)" test "$(settled "$honest" | jq -c '[.status, .ticketed]')" = '["verified",true]'
check "and ranked on the ticketed arcade board" \
  test "$(curl -s "$base/api/boards" | jq -c '.arcade[0] | [.id, .rank]')" = "[$honest,1]"

# The hostile table of tickets: how the ticket and run are made, then the
# answer and a piece of its reason.
ticket "Bea" "$token_b"
bea_ticket=$ticket bea_seed=$seed
while IFS='|' read -r what answer reason; do
  ticket "Ada" "$token_a"
  frames=100 name=Ada token=$token_a
  case $what in
    stolen) cp "$work/honest-ticketed.nfr" "$work/t.nfr"; name=Thief token=$token_c ;;
    reused) ticket=$honest_ticket ;;
    forged) ticket="${ticket%.*}.$(printf '0%.0s' $(seq 64))" ;;
    foreign) ticket=$bea_ticket seed=$bea_seed ;;
  esac
  [ "$what" = stolen ] || played t.nfr "$frames" "ok 777 1" 777
  case $what in
    too-fast) end_ticket "$ticket" "$digest" ;;
    too-slow) wait_ms $((length + 2500)); end_ticket "$ticket" "$digest" ;;
    unended|stolen) ;;
    *) wait_ms "$length"; end_ticket "$ticket" "$digest" ;;
  esac
  submit "$work/t.nfr" "$name" "$token"
  check "a $what ticketed run is refused with $answer: $reason (said: $code $reply)" \
    test "$code" = "$answer" -a "$(jq -r .error <<<"$reply" | grep -c -F -- "$reason")" = 1
done <<'TABLE'
stolen|403|the ticket was given to another player
reused|409|the ticket was used by run
forged|403|the ticket is not one this board gave
foreign|403|the ticket was given to another player
too-fast|403|too fast: the run lasts
too-slow|403|too slow: the run lasts
unended|403|the board never heard this ticket's run end
TABLE
stop_board

# A worker killed in the middle of a job: the run goes back to the queue
# when its lease runs out and the next worker verifies it.
start_board --workers 0
NINEFOLD_BOARD_TEST_VERIFIER=1 "$board" --worker --db "$db" --lease-seconds 2 2>>"$work/board.log" &
worker=$!
pids+=("$worker")
submit "$work/slow.nfr" "Cy" "$token_a$token_a"
slow=$(jq -r .id <<<"$reply")
# Killed once it verifies: when its child is there.
verifying=
for _ in $(seq 100); do
  verifying=$(pgrep -P "$worker" || true)
  [ -n "$verifying" ] && break
  sleep 0.1
done
check "the worker took the run" test -n "$verifying"
{ kill -9 "$worker" && wait "$worker"; } 2>/dev/null || true
sleep 0.5
gone() { ! ps -o stat= -p "$1" | grep -qv Z; }
check "the killed worker's verification died with it" gone "$verifying"
check "the run is still pending" test "$(curl -s "$base/api/runs/$slow" | jq -r .status)" = pending
"$board" --worker --db "$db" 2>>"$work/board.log" &
pids+=($!)
check "the next worker verifies it" test "$(settled "$slow" | jq -r .status)" = verified
stop_board

if [ "$mode" = sqlite ]; then
  # Caps on one address and on slow clients; counted per clock minute, so
  # not across the turn of one.
  while [ "$(date +%S)" -gt 50 ]; do sleep 1; done
  launch_board "$board" "$work/board.log" --db "$db" --requests-per-minute 3 --runs-per-minute 1 \
    --timeout-seconds 1 || exit 1
  pids+=("$board_pid")
  submit "$work/stage2.nfr" "Ada" "$token_a"
  submit "$work/stage2.nfr" "Ada" "$token_a"
  check "a second run in a minute is refused with 429" test "$code" = 429
  check "a third request in a minute is answered" test "$(curl -s -o /dev/null -w '%{http_code}' "$base/")" = 200
  check "a fourth request in a minute is refused with 429" \
    test "$(curl -s -o /dev/null -w '%{http_code}' "$base/")" = 429
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf 'POST /api/runs HTTP/1.1\r\nHost: x\r\n' >&3
  check "a client that stops half-way is answered 400 after the timeout" \
    test "$(timeout 4 head -c 12 <&3)" = "HTTP/1.1 400"
  exec 3<&-
  stop_board

  # Ten clients sending a byte every 3 s, each from its own address: each is
  # cut at the request's deadline, and the board answers everyone else.
  launch_board "$board" "$work/board.log" --db "$db" --requests-per-minute 0 --runs-per-minute 0 \
    --timeout-seconds 4 --connections-per-address 8 --threads 32 || exit 1
  pids+=("$board_pid")
  bash "$root/scripts/install-packages.sh" python3
  read -r _ shortest longest < <(python3 "$root/board/tests/SlowClients.py" 127.0.0.1 "$port" | tee "$work/slow" | head -1)
  read -r _ asked slowest < <(sed -n 2p "$work/slow")
  echo "ten slow clients: held $shortest to $longest s each; GET /api/boards asked $asked times meanwhile, slowest $slowest ms"
  check "each slow client is cut at the 4 s deadline, not held for its pace" \
    awk -v a="$shortest" -v b="$longest" 'BEGIN { exit !(a >= 3.5 && b < 8) }'
  check "and GET /api/boards answers within a second all along" \
    awk -v n="$asked" -v t="$slowest" 'BEGIN { exit !(n >= 2 && t < 1000) }'
  check "nothing failed meanwhile" grep -qx "failed 0" "$work/slow"
  capped=$(python3 "$root/board/tests/SlowClients.py" 127.0.0.1 "$port" --cap 8)
  check "a ninth connection at once from one address is refused (got: $capped)" \
    grep -q "last: HTTP/1.1 503" <<<"$capped"
fi

[ "$failures" -eq 0 ] || { echo "--- board log"; tail -n 30 "$work/board.log"; }
exit $((failures > 0))
