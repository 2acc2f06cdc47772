#!/usr/bin/env bash
# A run of stage 1 recorded here, and its edits, submitted to the board, which
# verifies them with the game's own verifier: a changed input, a changed
# checkpoint, an edited score, another version and a practice run are
# rejected with their reasons; the honest run is verified with the score it
# made and ranked, and refused when sent again.
# Usage: RecordedRunTest.sh NINEFOLD-BOARD BOARD-RECORDED-RUNS GAME-DATA
set -euo pipefail
board=$1 recorder=$2 data=$3
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bash "$root/scripts/install-packages.sh" curl jq

work=$(mktemp -d)
board_pid=
cleanup() {
  [ -n "$board_pid" ] && { kill "$board_pid" && wait "$board_pid"; } 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # what, then a command that must succeed
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

read -r score frames < <(cd "$data" && "$recorder" "$work")
echo "recorded stage 1: score $score, $frames frames"

source "$root/board/tests/LaunchBoard.sh"
launch_board "$board" "$work/board.log" --db "sqlite:$work/board.sqlite" --workers 1 --game-data "$data" \
  --cpu-seconds 60 --runs-per-minute 0 --requests-per-minute 0

token=$(printf 'r%.0s' $(seq 32))
submit() {  # file; sets `code` and `reply`
  reply=$(curl -s -o - -w '\n%{http_code}' -F "replay=@$work/$1" --form-string "name=Rec" \
    --form-string "token=$token" "$base/api/runs")
  code=${reply##*$'\n'}
  reply=${reply%$'\n'*}
}
settled() {  # id: its JSON once verified or rejected
  local json
  for _ in $(seq 1200); do
    json=$(curl -s "$base/api/runs/$1")
    [ "$(jq -r .status <<<"$json")" != pending ] && break
    sleep 0.1
  done
  echo "$json"
}


while IFS='|' read -r file answer reason; do
  submit "$file"
  if [ "$answer" != 202 ]; then
    check "$file is refused: $reason (found: $reply)" \
      test "$code" = "$answer" -a "$(jq -r .error <<<"$reply" | grep -c -F -- "$reason")" = 1
    continue
  fi
  json=$(settled "$(jq -r .id <<<"$reply")")
  check "$file is rejected: $reason (found: $(jq -r '[.status, .reason] | join(": ")' <<<"$json"))" \
    test "$(jq -r .status <<<"$json")" = rejected -a "$(jq -r '.reason // ""' <<<"$json" | grep -c -F -- "$reason")" = 1
done <<'TABLE'
changed-input.nfr|202|diverged at frame
changed-checkpoint.nfr|202|diverged at frame
edited-score.nfr|202|the score is
other-version.nfr|400|recorded by ninefold 0.9.0
practice.nfr|400|a practice run is not ranked
TABLE

# Edits with the honest run's inputs were rejected above; the run itself
# ranks, once.
submit honest.nfr
honest=$(jq -r .id <<<"$reply")
json=$(settled "$honest")
check "the recorded run is verified with its own score and ranked first (found: $json)" \
  test "$(jq -c '[.status, .score, .rank]' <<<"$json")" = "[\"verified\",$score,1]"
for file in honest.nfr edited-score.nfr; do
  submit "$file"
  check "$file, the same inputs again, is refused (found: $reply)" \
    test "$code $(jq -r .error <<<"$reply")" = "409 this run was sent already, as run $honest"
done

[ "$failures" -eq 0 ] || { echo "--- board log"; tail -n 30 "$work/board.log"; }
exit $((failures > 0))
