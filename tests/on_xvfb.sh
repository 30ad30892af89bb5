#!/usr/bin/env bash
# Runs COMMAND with DISPLAY set to an Xvfb of its own, which takes a display number that is free
# (-displayfd: the server picks it and reports it once it is ready), so that any number of these
# can run side by side with other X servers. The server ends with the command; its exit status
# is the command's.
# Usage: on_xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGUMENT...]
set -euo pipefail
screen="$1"
shift
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# The server writes the number it took on its standard output; reading it waits
# for that (or for the end of a server that could not start). -noreset: by default the server
# resets when its last client leaves, and a client that connects meanwhile is turned away ("could
# not connect to display"); a probe such as xdotool leaving while the program starts did that.
exec 3< <(exec Xvfb -displayfd 1 -screen 0 "$screen" -nolisten tcp -noreset 2>"$work/xvfb.log")
xvfb_pid=$!
display=""
read -r display <&3 || true
[ -n "$display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$display"
status=0
"$@" 3<&- || status=$?
# What the server said, when the command failed: a server that ended early says why here.
if [ "$status" -ne 0 ]; then
  kill -0 "$xvfb_pid" 2>/dev/null && state="still runs" || state="has ended"
  { echo "Xvfb on $DISPLAY $state; it wrote:"; cat "$work/xvfb.log"; } >&2
fi
exit "$status"
