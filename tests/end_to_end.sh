#!/usr/bin/env bash
# Starts the built program under Xvfb with a file on its command line, finds its window by the
# caption, waits for the first tick to show the file in the title, and ends it with Esc.
# Usage: end_to_end.sh PATH_TO_LVANE
set -euo pipefail
export EXPECT_WINDOW="$(dirname "$0")/expect_window.sh"
lvane="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
export LVANE="$lvane" WATCHED="$work/watched log.txt"
printf 'first line\r\nsecond line\r\n' > "$WATCHED"

xvfb-run -a -s "-screen 0 1280x800x24" bash -euo pipefail -c '
  "$LVANE" "$WATCHED" &
  "$EXPECT_WINDOW" "(25byte) - $WATCHED"
  wait $!
'
if [ -e "$XDG_CONFIG_HOME/lvane.INI" ]; then
  echo "the settings file was written"
  exit 1
fi
echo "ended with Esc"
