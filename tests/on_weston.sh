#!/usr/bin/env bash
# Starts the built program under a headless weston of its own, on a file named "--help" given as
# ./--help, and reads what the program tells the compositor (the Wayland protocol as the client
# library logs it): the window asks for a fixed size, its title shows the file's size, and again
# after a line is appended. Then the compositor ends, and with it the program.
# Each wait gives up after 30 s, which only a program that does not do the step takes.
# Usage: on_weston.sh PATH_TO_LVANE
set -euo pipefail
lvane="$(realpath "$1")"
work="$(mktemp -d)"
weston_pid=""
lvane_pid=""
cleanup() {
  [ -z "$lvane_pid" ] || kill "$lvane_pid" 2>/dev/null || true
  [ -z "$weston_pid" ] || kill "$weston_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "$1"
  echo "--- weston:"; cat "$work/weston.log" 2>/dev/null || true
  echo "--- the program's messages:"; grep -av '^\[' "$work/protocol.log" || true
  exit 1
}

# The compositor's socket lives in a runtime folder of the test's own, so that any number of these
# run side by side.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_CONFIG_HOME="$work/config"
weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 --no-config --log="$work/weston.log" &
weston_pid=$!
for _ in $(seq 300); do [ -S "$XDG_RUNTIME_DIR/wayland-test" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/wayland-test" ] || fail "weston did not start"

cd "$work"
printf 'first line\r\n' > ./--help
env -u DISPLAY WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client \
  "$lvane" ./--help 2>"$work/protocol.log" &
lvane_pid=$!

# expect_request TEXT: waits until the program has sent a request that holds TEXT.
expect_request() {
  for _ in $(seq 300); do
    grep -aqF -- "$1" "$work/protocol.log" && return 0
    kill -0 "$lvane_pid" 2>/dev/null || fail "the program ended before it sent: $1"
    sleep 0.1
  done
  fail "the program did not send: $1"
}
expect_request 'set_title("Lorvane  by ぬれほ - 0KB (12byte) - ./--help")'
size=$(grep -aoE 'xdg_toplevel@[0-9]+\.set_min_size\([0-9]+, [0-9]+\)' "$work/protocol.log" | head -n 1 | sed 's/.*(//')
grep -aqF "set_max_size($size" "$work/protocol.log" || fail "the window's largest size is not its smallest ($size)"
printf 'second line\r\n' >> ./--help
expect_request 'set_title("Lorvane  by ぬれほ - 0KB (25byte) - ./--help")'

kill "$weston_pid"
wait "$weston_pid" || true
weston_pid=""
for _ in $(seq 300); do kill -0 "$lvane_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$lvane_pid" 2>/dev/null && fail "the program did not end with the compositor"
lvane_pid=""
echo "followed ./--help under weston and ended with it"
