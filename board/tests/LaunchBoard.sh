# Sourced by the board's tests and bench. launch_board BOARD LOG OPTION...
# starts BOARD in the background on a port the system picks, waits until it
# has written that port, and sets `board_pid`, `port` and `base`. Guessing a
# free port instead races every outgoing connection on the machine.
launch_board() {
  local board=$1 log=$2
  shift 2
  local port_file
  port_file=$(mktemp -u "${TMPDIR:-/tmp}/ninefold-board-port.XXXXXX")
  "$board" --listen 127.0.0.1:0 --port-file "$port_file" "$@" 2>>"$log" &
  board_pid=$!
  for _ in $(seq 300); do
    if [ -s "$port_file" ]; then
      port=$(<"$port_file")
      rm -f "$port_file"
      base="http://127.0.0.1:$port"
      return 0
    fi
    kill -0 "$board_pid" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$port_file"
  echo "the board did not start:"
  cat "$log"
  return 1
}
