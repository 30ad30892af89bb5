#!/usr/bin/env bash
# Starts the built program under Xvfb on an accessibility bus of the test's own (a session bus
# and the accessibility bus that at-spi-bus-launcher starts beside it, their sockets in the
# test's folder) and has accessibility_tree.py walk the program's windows as a screen reader does.
# Each process it starts ends with it.
# Usage: accessibility_bus.sh PATH_TO_LVANE
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
lvane="$(realpath "$1")"
work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The session bus writes its address once it listens; reading it waits for that.
exec 3< <(exec dbus-daemon --session --nofork --address="unix:path=$work/session-bus" --print-address=1 \
  2>"$work/dbus.log")
pids+=($!)
read -r DBUS_SESSION_BUS_ADDRESS <&3 || { echo "no session bus: $(cat "$work/dbus.log")" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS
exec 3<&-

export WATCHED="$work/watched.log" LVANE="$lvane" TREE="$here/accessibility_tree.py"
printf 'first line\r\nsecond line\r\n' > "$WATCHED"
# The toolkit serves the accessibility bus whether or not a screen reader said it runs.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$here/on_xvfb.sh" 1280x800x24 bash -euo pipefail -c '
  /usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$XDG_RUNTIME_DIR/launcher.log" &
  launcher=$!
  trap "kill $launcher 2>/dev/null || true" EXIT
  # The program and the walker find the accessibility bus through the name the launcher takes.
  gdbus wait --session --timeout 120 org.a11y.Bus
  "$LVANE" "$WATCHED" &
  program=$!
  /usr/bin/python3 "$TREE" "$WATCHED" || { kill $program 2>/dev/null || true; exit 1; }
  wait $program
'
