#!/usr/bin/env bash
# The board behind Debian's nginx with the site file it ships: the page and
# the API through the proxy, the players' addresses reaching the board, and
# ten slow clients cut by the proxy while everyone else is answered.
# Usage: NginxTest.sh NINEFOLD-BOARD BOARD-FIXTURES
set -euo pipefail
board=$1 fixtures=$2
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
export NINEFOLD_BOARD_TEST_VERIFIER=1
bash "$root/scripts/install-packages.sh" curl jq nginx-light python3

work=$(mktemp -d)
chmod 711 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do { kill "$pid" && wait "$pid"; } 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # what, then a command that must succeed
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

"$fixtures" "$work"
source "$root/board/tests/LaunchBoard.sh"
launch_board "$board" "$work/board.log" --db "sqlite:$work/board.sqlite" --workers 1 --proxy 127.0.0.1 \
  --runs-per-minute 2 --requests-per-minute 0 || exit 1
pids+=("$board_pid")

# The shipped site, on a port picked by the system and with the header
# deadline shortened for the test; nginx's own files in the work folder.
mkdir -p "$work/nginx/logs"
started=
for _ in $(seq 10); do
  proxy_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  sed -e "s/server 127.0.0.1:8390;/server 127.0.0.1:$port;/" -e "s/listen 80;/listen 127.0.0.1:$proxy_port;/" \
    -e '/listen \[::\]:80;/d' -e 's/client_header_timeout 10s;/client_header_timeout 4s;/' \
    "$root/packaging/ninefold-board.nginx" >"$work/nginx/site.conf"
  cat >"$work/nginx/nginx.conf" <<CONF
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
events { worker_connections 256; }
http {
  access_log $work/nginx/logs/access.log;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  include $work/nginx/site.conf;
}
CONF
  /usr/sbin/nginx -c "$work/nginx/nginx.conf" -p "$work/nginx" -g 'daemon off;' 2>>"$work/nginx/logs/start.log" &
  nginx_pid=$!
  for _ in $(seq 50); do
    curl -s -o /dev/null "http://127.0.0.1:$proxy_port/" && { started=1; break; }
    kill -0 "$nginx_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$started" ] && break
  # Most likely the port was taken between the probe and nginx: another.
  wait "$nginx_pid" 2>/dev/null || true
done
[ -n "$started" ] || { echo "nginx did not start:"; cat "$work/nginx/logs/"*; exit 1; }
pids+=("$nginx_pid")
proxy="http://127.0.0.1:$proxy_port"

token=$(printf 'n%.0s' $(seq 32))
# Runs are counted per clock minute: not across the turn of one.
while [ "$(date +%S)" -gt 45 ]; do sleep 1; done
reply=$(curl -s -w '\n%{http_code}' -F "replay=@$work/arcade.nfr" --form-string "name=Nia" --form-string "token=$token" \
  "$proxy/api/runs")
check "a run is taken through the proxy" test "${reply##*$'\n'}" = 202
id=$(jq -r .id <<<"${reply%$'\n'*}")
for _ in $(seq 100); do
  [ "$(curl -s "$proxy/api/runs/$id" | jq -r .status)" = verified ] && break
  sleep 0.1
done
check "verified and listed through the proxy" \
  test "$(curl -s "$proxy/api/boards" | jq -c '.apart.arcade[0] | [.id, .name]')" = "[$id,\"Nia\"]"
check "the page comes through" grep -q "<td class=\"name\">Nia</td>" <(curl -s "$proxy/")
check "a ticket comes through" \
  grep -Eq '^[0-9a-f]{32}\.' <(curl -s -d "name=Nia" -d "token=$token" "$proxy/api/tickets" | jq -r .ticket)
# Two runs a minute from one player's address: the board counts the
# player's address, not the proxy's.
for variant in stage2 stage2-b; do
  last=$(curl -s -o /dev/null -w '%{http_code}' -F "replay=@$work/$variant.nfr" --form-string "name=Nia" \
    --form-string "token=$token" "$proxy/api/runs")
done
check "the third run in a minute from one address is refused (got $last)" test "$last" = 429
check "while another address is not" test "$(curl -s -o /dev/null -w '%{http_code}' -F "replay=@$work/stage2-c.nfr" \
  --form-string "name=Ola" --form-string "token=$token$token" --interface 127.0.0.3 "$proxy/api/runs")" = 202

python3 "$root/board/tests/SlowClients.py" 127.0.0.1 "$proxy_port" >"$work/slow"
read -r _ shortest longest <"$work/slow"
read -r _ asked slowest < <(sed -n 2p "$work/slow")
echo "ten slow clients at the proxy: held $shortest to $longest s each; GET /api/boards asked $asked times, slowest $slowest ms"
check "each slow client is cut by the proxy at its 4 s header deadline" \
  awk -v a="$shortest" -v b="$longest" 'BEGIN { exit !(a >= 3.5 && b < 8) }'
check "and GET /api/boards answers within a second all along" \
  awk -v n="$asked" -v t="$slowest" 'BEGIN { exit !(n >= 2 && t < 1000) }'
check "nothing failed meanwhile" grep -qx "failed 0" "$work/slow"

[ "$failures" -eq 0 ] || { echo "--- board log"; tail -n 20 "$work/board.log"; tail -n 20 "$work/nginx/logs/error.log"; }
exit $((failures > 0))
